/*
 * Creates and upgrades tables by running SQL scripts that are compiled into the program as Qt
 * resources under :/schema/. Each public function picks the scripts to run. createDictionary
 * refuses a database that already has zidian1, runs the scripts for that kind of database, and
 * then writes the config row.
 */
#include "storage/Schema.h"

#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"
#include "storage/Version.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a function here at file
// scope.
static void initSchemaResources() { Q_INIT_RESOURCE(core); }

namespace tessaly {

namespace {

void runSchemaScript(Database& database, const QString& name)
{
    // Runs before every script, so the resource is registered whichever function is called first.
    initSchemaResources();
    const QString path = QStringLiteral(":/schema/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("schema %1 is missing from the program").arg(path));
    // The script is read as UTF-8 and handed to executeScript whole.
    database.executeScript(QString::fromUtf8(file.readAll()));
}

} // namespace

void createDictionary(Database& database)
{
    // Told in the program's words rather than as the schema's first refused statement.
    if (database.hasTable(QStringLiteral("zidian1")))
        throw DictionaryExists(database.kind());
    // The local file takes a single script; a server takes its table script followed by its key
    // script.
    if (database.kind() == DatabaseKind::Local) {
        runSchemaScript(database, QStringLiteral("sqlite.sql"));
    } else {
        runSchemaScript(database, QStringLiteral("postgres.sql"));
        runSchemaScript(database, QStringLiteral("postgres-keys.sql"));
    }
    // Both kinds of database get the Han table.
    createHanCharacterTable(database);
    // The config values are the program version, a null text and the default gap as a 16-bit
    // integer.
    database.insert(sql::kInsertConfig,
                    {programVersion(), QString(), QVariant::fromValue<qint16>(kDefaultReadingGap)});
}

void createHanCharacterTable(Database& database)
{
    runSchemaScript(database, QStringLiteral("han-characters.sql"));
}

void createLocalEntryTextIndex(Database& database)
{
    runSchemaScript(database, QStringLiteral("sqlite-search.sql"));
}

void createLocalDefinitionIndex(Database& database)
{
    runSchemaScript(database, QStringLiteral("sqlite-definitions.sql"));
}

void createUserFileTables(Database& database)
{
    runSchemaScript(database, QStringLiteral("user.sql"));
}

void runServerRolesScript(Database& server)
{
    runSchemaScript(server, QStringLiteral("postgres-roles.sql"));
}

bool upgradeServerKeys(Database& server)
{
    ScopedTransaction transaction(server);
    // Returning here rolls the transaction back through its destructor, with nothing run.
    if (server.scalar(sql::kCountCitextKeyColumns).toLongLong() == 0)
        return false;
    // The upgrade script runs before the key script, both in the same transaction, so a failure in
    // either undoes both.
    runSchemaScript(server, QStringLiteral("postgres-upgrade.sql"));
    runSchemaScript(server, QStringLiteral("postgres-keys.sql"));
    transaction.commit();
    return true;
}

} // namespace tessaly
