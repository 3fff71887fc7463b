/*
 * Helpers for tests of server logins: TestLogin creates a uniquely named role through the owner
 * connection and drops it, and what it owns, on destruction; ScopedEnvironment sets or clears one
 * variable and restores it; two functions write a foreign certificate and a password file line.
 * MemoryPasswordStore and ScriptedPasswordPrompt keep passwords and answers in memory and record
 * what was asked of them.
 */
#include "support/ServerLogins.h"

#include "support/TestDictionary.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

namespace tessaly::test {

namespace {

Database ownerConnection() { return Database::openRemote(TestServer::settings(QStringLiteral("postgres")), TestServer::address()); }

// A text as an SQL string literal (the server keeps standard_conforming_strings on).
QString literal(const QString& text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

QByteArray pgpassEscaped(const QString& text)
{
    // Backslashes are doubled before colons get theirs, otherwise the colons' new backslashes
    // would be doubled too; e.g. a:b\c becomes a\:b\\c.
    return QString(text).replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:")).toUtf8();
}

} // namespace

TestLogin::TestLogin(const QString& password)
    : name_(QStringLiteral("tessaly_login_") + QUuid::createUuid().toString(QUuid::Id128).left(12)), password_(password)
{
    ownerConnection().execute(QStringLiteral("create role %1 login password %2").arg(name_, literal(password_)));
}

TestLogin::~TestLogin()
{
    try {
        Database owner = ownerConnection();
        // The role's objects and grants go first, since a role that still owns something cannot be
        // dropped.
        owner.execute(QStringLiteral("drop owned by %1").arg(name_));
        owner.execute(QStringLiteral("drop role %1").arg(name_));
    } catch (const DatabaseError&) {
        // A role left behind goes with the throwaway server.
    }
}

void TestLogin::grantTables(const QString& database) const
{
    RemoteSettings settings = TestServer::settings(database);
    Database owner = Database::openRemote(settings, TestServer::address());
    // Grants reach only the tables and sequences that exist now, so this runs after the test's
    // tables are made.
    owner.execute(QStringLiteral("grant all on all tables in schema public to %1").arg(name_));
    owner.execute(QStringLiteral("grant all on all sequences in schema public to %1").arg(name_));
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<QByteArray>& value) : name_(name)
{
    // before_ stays empty for an unset variable, so the destructor unsets it again instead of
    // setting it empty.
    if (qEnvironmentVariableIsSet(name))
        before_ = qgetenv(name);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (before_)
        qputenv(name_.constData(), *before_);
    else
        qunsetenv(name_.constData());
}

QString makeForeignAuthority(const QString& folder)
{
    const QString certificate = QDir(folder).filePath(QStringLiteral("foreign-ca.crt"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=not the test server's authority"), QStringLiteral("-keyout"),
                   QDir(folder).filePath(QStringLiteral("foreign-ca.key")), QStringLiteral("-out"), certificate});
    // Waits up to a minute; the certificate path is returned whether or not openssl succeeded.
    openssl.waitForFinished(60000);
    return certificate;
}

QByteArray passwordFileLine(const TestLogin& login)
{
    // Host and port come from the server settings; the database field is *, so the line matches
    // any database.
    const RemoteSettings server = TestServer::settings(QString());
    return pgpassEscaped(server.defaultHost) + ':' + QByteArray::number(server.defaultPort) + ":*:"
           + pgpassEscaped(login.name()) + ':' + pgpassEscaped(login.password()) + '\n';
}

std::optional<QString> MemoryPasswordStore::read(const PasswordAccount& account)
{
    // With isAvailable false the store acts as absent: reads find nothing and writes fail, though
    // remove still counts.
    if (!isAvailable || !kept.contains(account.key()))
        return std::nullopt;
    return kept.value(account.key());
}

bool MemoryPasswordStore::write(const PasswordAccount& account, const QString& password)
{
    if (!isAvailable)
        return false;
    writes << password;
    kept.insert(account.key(), password);
    return true;
}

void MemoryPasswordStore::remove(const PasswordAccount& account)
{
    ++removals;
    kept.remove(account.key());
}

std::optional<QString> ScriptedPasswordPrompt::askServerPassword(const PasswordAccount&, bool again)
{
    asked << again;
    // Answers are taken in order; once they run out the prompt is cancelled with nullopt.
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

void ScriptedPasswordPrompt::tellAboutPassword(const QString& text) { notices << text; }

} // namespace tessaly::test
