/*
 * Makes and removes throwaway dictionaries. TestServer reads the test server's host, port, user
 * and password from the environment. TestDictionary either creates zidian.mdb in its temporary
 * folder, or creates a uniquely named PostgreSQL database over a connection to the postgres
 * database. Either way it fills the new dictionary with the schema, and it drops the remote
 * database when it goes. open() and settings() both work from the kind and the stored database
 * name.
 */
#include "support/TestDictionary.h"

#include "storage/Schema.h"

#include <QDir>
#include <QTcpServer>
#include <QUuid>

namespace tessaly::test {

// Only the port variable decides; host and user fall back to defaults in settings().
bool TestServer::available() { return !qEnvironmentVariableIsEmpty("TESSALY_TEST_PG_PORT"); }

RemoteSettings TestServer::settings(const QString& database)
{
    RemoteSettings settings;
    settings.defaultHost = qEnvironmentVariable("TESSALY_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    settings.defaultPort = qEnvironmentVariable("TESSALY_TEST_PG_PORT").toInt();
    settings.user = qEnvironmentVariable("TESSALY_TEST_PG_USER", QStringLiteral("postgres"));
    settings.password = qEnvironmentVariable("TESSALY_TEST_PG_PASSWORD");
    settings.database = database;
    return settings;
}

// An empty database name does not matter here, since only host and port make up the address.
QString TestServer::address() { return settings(QString()).defaultAddress(); }

Settings unreachableRemote()
{
    QTcpServer server;
    // Listening with no port given lets the system pick a free one; closing the server right after
    // leaves that port with nothing listening.
    server.listen(QHostAddress::LocalHost);
    Settings settings;
    settings.remote.defaultHost = QStringLiteral("127.0.0.1");
    settings.remote.defaultPort = server.serverPort();
    server.close();
    return settings;
}

TestDictionary::TestDictionary(DatabaseKind kind) : kind_(kind)
{
    if (kind == DatabaseKind::Local) {
        Database database = Database::createLocal(QDir(dir_.path()).filePath(QStringLiteral("zidian.mdb")));
        createDictionary(database);
        return;
    }
    // The prefix plus 16 lowercase hex digits form a plain identifier that the statements below
    // use unquoted.
    databaseName_ = QStringLiteral("tessaly_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    {
        // Scoped so this administrative connection closes before the new database is opened.
        Database admin = Database::openRemote(TestServer::settings(QStringLiteral("postgres")), TestServer::address());
        // template0 lets the new database take UTF8 whatever encoding template1 has.
        admin.execute(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(databaseName_));
    }
    Database database = open();
    createDictionary(database);
}

TestDictionary::~TestDictionary()
{
    // Local dictionaries are removed along with dir_.
    if (databaseName_.isEmpty())
        return;
    try {
        Database admin = Database::openRemote(TestServer::settings(QStringLiteral("postgres")), TestServer::address());
        // "with (force)" ends any connection a test left open, which would otherwise block the
        // drop.
        admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(databaseName_));
    } catch (const DatabaseError&) {
        // A database left behind goes with the throwaway server.
    }
}

Settings TestDictionary::settings() const
{
    Settings settings;
    if (kind_ == DatabaseKind::Remote)
        settings.remote = TestServer::settings(databaseName_);
    return settings;
}

Database TestDictionary::open() const
{
    if (kind_ == DatabaseKind::Local)
        return Database::openLocal(QDir(dir_.path()).filePath(QStringLiteral("zidian.mdb")));
    return Database::openRemote(settings().remote, settings().remote.defaultAddress());
}

} // namespace tessaly::test
