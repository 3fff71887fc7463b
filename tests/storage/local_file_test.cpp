#include "storage/Database.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessaly;

namespace {

TEST(LocalFile, MissingFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("zidian.mdb"));
    EXPECT_THROW(Database::openLocal(path), DatabaseError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(LocalFile, AFileThatIsNotADatabaseIsAnError)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("zidian.mdb"));
    test::writeFile(path, QByteArray("this is a text file, not a dictionary\n").repeated(100));
    EXPECT_THROW(Database::openLocal(path), DatabaseError);
}

TEST(RemoteServer, UnreachableServerFailsWithinTheTimeout)
{
    RemoteSettings settings;
    settings.connectTimeoutSeconds = 2;
    // A closed port on this machine: refused at once.
    EXPECT_THROW(Database::openRemote(settings, QStringLiteral("127.0.0.1,1")), DatabaseError);
}

TEST(RemoteAddressParsing, HostAndPort)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"db.example,17938", "db.example", 17938},
        {"127.0.0.1", "127.0.0.1", 5432},
        {" 10.0.0.5 , 6000 ", "10.0.0.5", 6000},
        {"host,notaport", "host", 5432},
        {"host,70000", "host", 5432},
    };
    for (const Case& c : cases) {
        const RemoteAddress address = RemoteAddress::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(address.host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
}

} // namespace
