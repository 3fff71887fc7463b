#pragma once

#include <QFile>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tessaly::test {

// Room beyond what the process already maps: a few hundred MB, far below what
// the hostile inputs of these tests claim (gigabytes).
inline constexpr rlim_t kHeadroomBytes = 384ull * 1024 * 1024;

// Limits the address space of this process, and of every program it starts
// from now on, so an input believed where it should not be ends the test
// instead of filling the machine. The limit holds for the whole process, which
// is why these tests have a program of their own.
inline void limitAddressSpace()
{
    static const bool limited = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return false;
        const rlim_t mapped = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        const rlimit limit{mapped + kHeadroomBytes, mapped + kHeadroomBytes};
        return setrlimit(RLIMIT_AS, &limit) == 0;
    }();
    ASSERT_TRUE(limited);
}

} // namespace tessaly::test
