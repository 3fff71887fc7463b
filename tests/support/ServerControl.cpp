/*
 * Runs pg_ctl with the data folder and -w, both from environment variables, switching to the
 * postgres user via runuser when the tests run as root, and fails the current test if pg_ctl hangs
 * or exits non-zero.
 */
#include "support/ServerControl.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tessaly::test {

namespace {

// Runs the test server's pg_ctl as the owner of its data folder.
void serverControl(const QStringList& arguments)
{
    QStringList command{qEnvironmentVariable("TESSALY_TEST_PG_CTL"), QStringLiteral("-D"),
                        qEnvironmentVariable("TESSALY_TEST_PG_DATA"), QStringLiteral("-w")};
    command += arguments;
    if (::getuid() == 0) // the server refuses to run as root
        command = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command;
    QProcess process;
    process.start(::getuid() == 0 ? QStringLiteral("runuser") : command.takeFirst(), command);
    // ASSERT_ returns only from this void helper, so its caller carries on after a failure unless
    // it checks for fatal failures.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

} // namespace

bool serverControlKnown() { return !qEnvironmentVariableIsEmpty("TESSALY_TEST_PG_CTL"); }

void stopTestServer() { serverControl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")}); }

void startTestServer()
{
    serverControl({QStringLiteral("-l"), qEnvironmentVariable("TESSALY_TEST_PG_LOG"), QStringLiteral("-o"),
                   qEnvironmentVariable("TESSALY_TEST_PG_OPTIONS"), QStringLiteral("start")});
}

} // namespace tessaly::test
