#pragma once

#include "lookup/Romanisation.h"
#include "storage/Database.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly {

// What a search text is taken as.
enum class SearchKind {
    Auto,      // guessed from the text (see guessSearchKind)
    Character, // each character's entries, its variants' when it has none
    Reading,   // a reading; ? one letter, * any run; without a tone digit, every tone
    Meaning,   // a text anywhere in the meaning, examples, excerpts or English definition
    Radical,   // "氵", "85", "氵+9", "85+9", or "#12" for a total count of strokes
};

// "auto", "character", "reading", "meaning", "radical"; none for anything else.
std::optional<SearchKind> searchKindNamed(const QString& name);

// One entry found.
struct SearchHit {
    qint64 entryId = 0;
    QString character;
    QString reading;
    bool common = false;
    QString excerpt; // about 30 characters of the meaning, around the match for a meaning search
    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

struct SearchResults {
    SearchKind kind = SearchKind::Auto; // the kind the text was taken as
    QList<SearchHit> hits;              // the first ones, at most the limit
    qint64 total = 0;                   // every entry found
};

// The most lines a search shows.
inline constexpr int kSearchLimit = 200;

// The kind a text is taken as when none is given: "#…" and a radical with
// "+strokes" or a radical number are radicals, a Kangxi radical sign too;
// ASCII letters with ? and * and a final digit a reading; Chinese characters
// characters; anything else, and a text in double quotes, a meaning.
SearchKind guessSearchKind(const QString& text);

// Searches the entries. With the kind guessed, a reading or characters that
// find nothing are searched as a meaning. Nothing that can be typed is a
// database error: a text that cannot match finds nothing. Throws
// DatabaseError when the database fails.
SearchResults search(Database& database, const QString& text, SearchKind kind = SearchKind::Auto,
                     int limit = kSearchLimit);

// A result as a line: "行 [hang4] [常用]  excerpt", the reading as the learner sees it.
QString hitLine(const SearchHit& hit, Romanisation romanisation = Romanisation::Stored);

} // namespace tessaly
