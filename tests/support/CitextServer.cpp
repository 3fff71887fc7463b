/*
 * Turns a remote test dictionary into one whose keys use citext. Over a connection opened to
 * accept citext keys, it drops the current tables and the ascii_lower function, runs the citext
 * schema script, and writes a settings row.
 */
#include "support/CitextServer.h"

#include "storage/Statements.h"
#include "storage/Version.h"
#include "support/TestDatabase.h"

namespace tessaly::test {

void remakeWithCitextKeys(const TestDictionary& dictionary)
{
    Database database = openAcceptingCitextKeys(dictionary);
    database.executeScript(QStringLiteral("drop table zidian1, zidian2, zidian3, config;\n"
                                          "drop function ascii_lower(text);\n"));
    database.executeScript(
        QString::fromUtf8(readFile(QStringLiteral(TESSALY_SOURCE_DIR "/tests/support/schema/postgres-citext.sql"))));
    // The bound values are the program version, an empty text and the default reading gap, stored
    // as a 16-bit value.
    database.insert(sql::kInsertConfig, {programVersion(), QString(), QVariant::fromValue<qint16>(kDefaultReadingGap)});
}

Database openAcceptingCitextKeys(const TestDictionary& dictionary)
{
    const RemoteSettings settings = dictionary.settings().remote;
    return Database::openRemote(settings, settings.defaultAddress(), Database::CitextKeys::Accepted);
}

} // namespace tessaly::test
