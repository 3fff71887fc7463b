#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaly {

// One entry line of a Rime dictionary: `text<TAB>code[<TAB>weight]`.
struct RimeEntry {
    QString text;
    QStringList syllables;        // the code, split at its spaces, each reading cleaned as the windows clean one
    std::optional<double> weight; // a percentage as its fraction (5% -> 0.05); none when not written
    int line = 0;                 // from 1, counting the header's lines

    friend bool operator==(const RimeEntry&, const RimeEntry&) = default;
};

// A parsed dictionary file. Lines that cannot be read as an entry are counted
// and skipped, so one bad line never costs the rest of a large lexicon.
struct RimeDictionary {
    static constexpr int kMalformedLinesKept = 10;

    QString name;                 // the header's `name:`, empty when it has none
    std::vector<RimeEntry> entries;
    qint64 malformedCount = 0;
    QList<int> malformedLines;    // the first kMalformedLinesKept of them
};

// The file is not a Rime dictionary, or cannot be read.
class RimeDictionaryError : public Error {
public:
    using Error::Error;
};

// The longest line a dictionary file may hold, in bytes: far beyond any real
// entry, so that a file without line ends is refused rather than held in
// memory, while a line with a long, bad reading is still read and counted as
// malformed.
inline constexpr qsizetype kLongestRimeLine = 16 * 1024 * 1024;

// Parses the bytes of a dictionary file (UTF-8): a YAML header that starts with
// `---` or holds `name:` and ends at the line `...` (blanks around it and a
// comment after it allowed), then entry lines; lines
// starting with `#` are comments, blank lines are ignored. An entry line whose
// text or a reading holds a control character, or with a reading longer than
// kMaxReadingCharacters once cleaned (see storableKey), is malformed.
// `fileName` only names the file in messages. Throws RimeDictionaryError when
// there is no such header.
RimeDictionary parseRimeDictionary(const QByteArray& bytes, const QString& fileName);

// Reads and parses the regular file at `path` a line at a time, as above.
// Throws RimeDictionaryError when it is not a regular file, cannot be read or
// holds a line longer than kLongestRimeLine.
RimeDictionary readRimeDictionary(const QString& path);

} // namespace tessaly
