/*
 * Checks how opening fails: a local path that is missing or holds no database throws DatabaseError
 * without creating a file, a remote open throws on a refused connection or a bad port, and
 * RemoteAddress::parse turns "host,port" text into a host and a port in strict bounds.
 */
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
    // The file must still be absent after the failed open, so opening never creates it.
    EXPECT_THROW(Database::openLocal(path), DatabaseError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(LocalFile, AFileThatIsNotADatabaseIsAnError)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("zidian.mdb"));
    // The file is not empty, so the failure comes from what it holds.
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

// With no comma the port is 5432, spaces around either part are trimmed, and only plain decimal
// ports from 1 to 65535 are taken.
TEST(RemoteAddressParsing, HostAndPort)
{
    struct Case {
        const char* text;
        const char* host; // nullptr: the address is refused
        int port;
    };
    const Case cases[] = {
        {"db.example,17938", "db.example", 17938},
        {"127.0.0.1", "127.0.0.1", 5432},
        {" 10.0.0.5 , 6000 ", "10.0.0.5", 6000},
        {"host,1", "host", 1},
        {"host,65535", "host", 65535},
        {"host,0", nullptr, 0},
        {"host,65536", nullptr, 0},
        {"host,70000", nullptr, 0},
        {"host,notaport", nullptr, 0},
        {"host,", nullptr, 0},
        {"host,-5", nullptr, 0},
        {"host,+80", nullptr, 0},
        {"host,0x50", nullptr, 0},
        {"host,99999999999", nullptr, 0},
    };
    for (const Case& c : cases) {
        const std::optional<RemoteAddress> address = RemoteAddress::parse(QString::fromLatin1(c.text));
        // ASSERT stops this case before a missing address is dereferenced below.
        ASSERT_EQ(address.has_value(), c.host != nullptr) << c.text;
        if (!address)
            continue;
        EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}

TEST(RemoteServer, AddressWithABadPortIsNotConnected)
{
    // Falling back to the default port would reach a server the user did not name.
    EXPECT_THROW(Database::openRemote(RemoteSettings{}, QStringLiteral("127.0.0.1,notaport")), DatabaseError);
    // 65536 is one past the largest port.
    EXPECT_THROW(Database::openRemote(RemoteSettings{}, QStringLiteral("127.0.0.1,65536")), DatabaseError);
}

} // namespace
