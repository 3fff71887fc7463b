#pragma once

#include "base/Error.h"

#include <QStringList>
#include <vector>

namespace tessaly {

// The fields of an exported list, in order, as both formats name them.
inline const QStringList& wordListFields()
{
    static const QStringList fields{QStringLiteral("character"), QStringLiteral("reading"), QStringLiteral("meaning"),
                                    QStringLiteral("examples"),  QStringLiteral("definition"), QStringLiteral("note"),
                                    QStringLiteral("sound")};
    return fields;
}

// An export or import that could not be written or read; the message says why.
class WordListFileError : public Error {
public:
    using Error::Error;
};

// One row of a list file as written: the line it starts on, and its fields,
// or why the row cannot be read.
struct WordListFileRow {
    int line = 0;
    QStringList fields;
    QString fault; // empty when the row was read
    friend bool operator==(const WordListFileRow&, const WordListFileRow&) = default;
};

// The rows of a TSV or CSV list file, the header row and blank lines left
// out. The file must be UTF-8 text: invalid UTF-8, or a control character
// other than a tab or a line break, refuses it whole (WordListFileError).
// "#" lines at the top are a notes file's header, which may name the tab as
// the separator; otherwise fields are separated by commas. As in RFC 4180, a
// quote opens a quoted field only at the start of a field; a quoted field left
// open swallows the rest of the file, so that rest is one row with a fault.
std::vector<WordListFileRow> readWordListFile(const QString& path);

// A CSV cell as a spreadsheet reads it as text: one that would start a formula
// (=, +, -, @, a tab or CR, after any apostrophes) gets one apostrophe more.
QString spreadsheetSafe(const QString& cell);
// The cell as it was before spreadsheetSafe.
QString spreadsheetSafeUndone(const QString& cell);

} // namespace tessaly
