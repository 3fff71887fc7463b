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
    QStringList syllables;        // the code, split at its spaces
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

// Parses the bytes of a dictionary file (UTF-8): a YAML header that starts with
// `---` or holds `name:` and ends at the line `...`, then entry lines; lines
// starting with `#` are comments, blank lines are ignored. `fileName` only
// names the file in messages. Throws RimeDictionaryError when there is no such
// header.
RimeDictionary parseRimeDictionary(const QByteArray& bytes, const QString& fileName);

// Reads and parses the file at `path`. Throws RimeDictionaryError.
RimeDictionary readRimeDictionary(const QString& path);

} // namespace tessaly
