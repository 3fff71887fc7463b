#pragma once

#include "storage/EntryTable.h"

#include <optional>
#include <vector>

namespace tessaly {

// An entry a search found, with what the Han database says its character means.
struct FoundEntry {
    EntryRow entry;
    NullableText definition;
    bool meaningMatched = false; // the meaning or the definition holds the text, not only the other texts
};

// The first rows a search found and how many it found in all.
struct FoundEntries {
    std::vector<FoundEntry> rows;
    qint64 total = 0;
};

// Searches of the entries, one statement each, the count of all rows found
// coming with the first rows. Texts compare ignoring ASCII letter case only,
// as the keys do. Throws DatabaseError.
class EntrySearch {
public:
    explicit EntrySearch(Database& database) : database_(database) {}

    // Entries whose reading matches the LIKE `pattern` (escape '\'), and whose
    // reading ends in a digit when `toneDigit`; by reading, common first, then id.
    FoundEntries byReading(const QString& pattern, bool toneDigit, int limit);
    // Entries whose meaning, examples, excerpts or Han definition hold `text`
    // as typed; those whose meaning or definition holds it first, then
    // common ones, then by id.
    FoundEntries byMeaning(const QString& text, int limit);
    // Entries of the characters with a radical and, when given, a count of
    // additional strokes; by strokes, then common first, then id.
    FoundEntries byRadical(int radical, std::optional<int> additionalStrokes, int limit);
    // Entries of the characters with a total count of strokes.
    FoundEntries byTotalStrokes(int strokes, int limit);

    // The radical a character is a form of (水 and 氵 of 85): its own radical
    // when it has no additional strokes; none otherwise or without the Han database.
    std::optional<int> radicalOf(const QString& character);

    // Creates the indexes the searches use where they are missing (on the
    // local file full-text tables kept in step with the texts, on the server
    // trigram indexes). Where they cannot be made (a read-only file, a server
    // login without the right), the searches read every row instead.
    void prepareIndexes();

private:
    // Runs a search statement whose last value is the limit.
    FoundEntries found(const QString& statement, QVariantList params);
    bool hasHanTable();

    Database& database_;
};

} // namespace tessaly
