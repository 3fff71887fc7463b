/*
 * Holds the file helpers the tests share. kindName labels parameterised cases, and writeFile,
 * readFile and overwriteWithNoise create, read and damage files, the writers failing the current
 * test through gtest assertions.
 */
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QFileInfo>

namespace tessaly::test {

std::string kindName(const ::testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Local ? "SQLite" : "PostgreSQL";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders first, so a path in a new subfolder opens.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void overwriteWithNoise(const QString& path, qint64 offset, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    // Seeded by the offset, cut to 32 bits.
    QRandomGenerator random{quint32(offset)};
    QByteArray noise(size, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(noise), noise.size());
}

} // namespace tessaly::test
