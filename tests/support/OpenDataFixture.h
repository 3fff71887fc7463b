#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace tessaly::test {

// A small stand-in for the open data a first start builds from: a Rime
// character and word dictionary, and Unicode's Han database compressed as
// Debian ships it. Points TESSALY_RIME_DIR and TESSALY_UNIHAN_DIR at them
// while it lives.
class OpenDataFixture {
public:
    explicit OpenDataFixture(bool withHanDatabase = true, bool withWords = true);
    ~OpenDataFixture();
    OpenDataFixture(const OpenDataFixture&) = delete;
    OpenDataFixture& operator=(const OpenDataFixture&) = delete;

    QString rimeFolder() const;
    QString hanFolder() const;
    // Replaces the Han database's readings file with `bytes`.
    void writeHanReadings(const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

} // namespace tessaly::test
