#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaly::test {

std::string kindName(const ::testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Local ? "SQLite" : "PostgreSQL";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tessaly::test
