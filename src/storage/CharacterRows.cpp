/*
 * Gathers the reads for one character's lookup and runs them as one batch, each visitor filling
 * its own member of CharacterRows. The Han read is added only when that table exists.
 */
#include "storage/CharacterRows.h"

#include "storage/Statements.h"

namespace tessaly {

CharacterRows readCharacterRows(Database& database, const QString& character)
{
    CharacterRows rows;
    std::vector<Database::BatchRead> reads{
        {sql::kEntriesOfCharacter, {character}, [&](const StatementRow& r) { rows.entries.push_back(entryRowOf(r)); }},
        // ci, yin
        {sql::kLookupPhrasesOfCharacter, {character},
         [&](const StatementRow& r) { rows.phraseRules.push_back({0, {}, optionalText(r, 0), optionalText(r, 1)}); }},
    };
    if (database.hasTable(hanCharacterTableName()))
        reads.push_back({sql::kHanCharacter, {character}, [&](const StatementRow& r) { rows.han = hanCharacterRowOf(r); }});
    database.readBatch(reads);
    return rows;
}

} // namespace tessaly
