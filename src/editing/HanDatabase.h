#pragma once

#include "base/Error.h"
#include "editing/MalformedLines.h"
#include "storage/HanCharacterTable.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly {

// A file of Unicode's Han database that is read, and the kept fields it is
// the file of.
struct HanDatabaseFileKind {
    QString name; // without ".txt"
    QStringList fields;
};

// One file of Unicode's Han database as it was read.
struct HanDatabaseFile {
    QString path;
    qint64 lines = 0; // field lines read, comments and blank lines aside
    qint64 linesOfItsKind = 0; // of them, well-read lines of its kind's fields
    MalformedLines malformed;
};

// The per-character data the dictionary keeps, from the files that hold it.
struct HanDatabase {
    std::vector<HanCharacterRow> rows; // in code point order
    QList<HanDatabaseFile> files;
};

// A file is missing, cannot be read, is not bzip2 or is cut short (its last
// line without its end too), holds a line too long or no line of its kind:
// the message names the file. Nothing is imported then.
class HanDatabaseError : public Error {
public:
    using Error::Error;
};

// The files read, each as its plain ".txt" when present, else as ".txt.bz2".
inline const QList<HanDatabaseFileKind>& hanDatabaseFiles()
{
    static const QList<HanDatabaseFileKind> files{
        {QStringLiteral("Unihan_Readings"), {QStringLiteral("kDefinition"), QStringLiteral("kMandarin")}},
        {QStringLiteral("Unihan_Variants"), {QStringLiteral("kSimplifiedVariant"), QStringLiteral("kTraditionalVariant")}},
        {QStringLiteral("Unihan_IRGSources"), {QStringLiteral("kRSUnicode"), QStringLiteral("kTotalStrokes")}}};
    return files;
}

// The longest line read, in bytes; real lines are far shorter.
inline constexpr qsizetype kLongestHanDatabaseLine = 1024 * 1024;

// Gathers the data of the files in `folder`. A line is `U+XXXX<TAB>field<TAB>value`;
// comments (#) and blank lines are skipped. A line is malformed, counted and
// skipped, when it has another shape, a code point past Unicode's range, a
// surrogate, a noncharacter or one not assigned (the ideographic planes 2 and
// 3 aside, which newer versions keep filling), a field name not of the
// database's form (k followed by letters, digits and _), an empty value, text
// that is not UTF-8, or a value of a field kept here that does not read as
// that field (kRSUnicode, kTotalStrokes, the variants). Fields not kept are
// passed over. Throws HanDatabaseError.
HanDatabase readHanDatabase(const QString& folder);

// Reads the lines `nextLine` gives (a FileReadError it throws becomes a
// HanDatabaseError naming the file and line) into `characters`; `file`
// counts them, those of `kind`'s fields apart.
void readHanDatabaseLines(const std::function<std::optional<QByteArrayView>()>& nextLine,
                          const HanDatabaseFileKind& kind, HanDatabaseFile& file,
                          QHash<char32_t, HanCharacterRow>& characters);

// What an import did: the files read and the rows now in the table.
struct HanImportReport {
    QList<HanDatabaseFile> files;
    qint64 rowsBefore = 0;
    qint64 rows = 0;

    QString text() const;
};

// Puts the rows of `han` in place of the table's (one transaction: a failure
// leaves the rows as they were). The dictionary's own tables are not touched.
// Throws DatabaseError.
HanImportReport importHanDatabase(Database& database, const HanDatabase& han, const HanCharacterProgress& progress = {});

} // namespace tessaly
