#pragma once

#include "base/Script.h"
#include "editing/RimeDictionary.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessaly {

class Database;

// What an import of a character and a word dictionary did.
struct RimeImportReport {
    struct File {
        QString path;
        qint64 lines = 0;          // entry lines read
        qint64 malformed = 0;
        QList<int> malformedLines; // the first few
    };
    File characters;
    File words;
    qint64 entriesAdded = 0;
    qint64 readingsAdded = 0;
    qint64 phraseRulesAdded = 0;
    // Rules of an earlier import written again in reading order, and editors'
    // rules moved after them.
    qint64 phraseRulesRewritten = 0;
    qint64 skippedCharacterLines = 0; // not one character with one syllable
    qint64 skippedWordLines = 0;      // not 2 to 6 characters with one syllable each

    // A few lines for the person who ran it.
    QString text() const;
    // "N entries, N readings, N phrase rules": what was added.
    QString addedText() const;
};

// The import stopped on a database error; the message says what it had added
// before, which stays, and a re-run adds the rest.
class RimeImportError : public Error {
public:
    using Error::Error;
};

// Rows written so far out of all the rows the import adds.
using RimeImportProgress = std::function<void(qint64 written, qint64 total)>;

// Adds what `characters` and `words` give and `database` lacks, and puts the
// phrase rules in the order the reader needs (see planRimeImport, with
// `scriptSetting` as the reader's setting): reads the existing rows once, then
// writes in transactions of a batch of rows each, every row under its key's
// lock and only while it is still missing (or, removed, still as read), so
// re-running writes nothing and a concurrent editor's row is never doubled or
// lost. A failure keeps the batches written before it; a re-run writes the
// rest. Throws DatabaseError while reading the existing rows or when the
// login lacks a right the writes need (the server's rights are checked for
// every table first), before anything is written, and RimeImportError once
// writing has begun.
RimeImportReport importRime(Database& database, const RimeDictionary& characters, const QString& charactersPath,
                            const RimeDictionary& words, const QString& wordsPath,
                            const RimeImportProgress& progress = {}, std::optional<Script> scriptSetting = std::nullopt);

} // namespace tessaly
