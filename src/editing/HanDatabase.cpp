/*
 * Gathers the per-character fields of three Unihan files into one map keyed by code point, then
 * sorts that map into rows, which importHanDatabase puts in place of the table's rows.
 * readHanDatabase finds each file (plain text before bzip2) and hands its lines to
 * readHanDatabaseLines. That function counts the lines and sorts each through readLine. readLine
 * checks a line's shape on its raw bytes, decodes only the fields kept here and parses them
 * through takeField into the shared map. A file with no well-read line of its own fields throws,
 * so nothing is imported from a partial set.
 */
#include "editing/HanDatabase.h"

#include "platform/DataFileLines.h"

#include <QChar>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUtf8StringView>
#include <algorithm>
#include <optional>

namespace tessaly {

namespace {

// A code point a character of the database may have.
bool acceptedCodePoint(char32_t c)
{
    // Values past U+10FFFF and the surrogate range U+D800 to U+DFFF are not Unicode scalar values.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    // Noncharacters: the last two code points of every plane (U+FFFE, U+1FFFF and so on, all
    // matching the mask) and U+FDD0 to U+FDEF.
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
        return false;
    // Planes 2 and 3 are taken even when Qt's category says unassigned, so a character newer than
    // Qt's Unicode tables is not refused.
    const bool ideographicPlane = c >= 0x20000 && c <= 0x3FFFF;
    return ideographicPlane || QChar::category(c) != QChar::Other_NotAssigned;
}

// "U+4E00" or "U+20000": the code point, or 0 when it does not read as one.
char32_t codePointOf(QStringView text)
{
    // Six to eight characters leave four to six hex digits: "U+4E00" has six, "U+10FFFF" has
    // eight. Because 0 signals failure, "U+0000" is refused too.
    if (!text.startsWith(QLatin1String("U+")) || text.size() < 6 || text.size() > 8)
        return 0;
    bool ok = false;
    const uint value = text.mid(2).toUInt(&ok, 16);
    if (!ok || !acceptedCodePoint(value))
        return 0;
    return char32_t(value);
}

// One code point becomes one or two UTF-16 units.
QString characterOf(char32_t c) { return QString::fromUcs4(&c, 1); }

// "U+4E7E U+5E72" (a source after "<" aside): the characters, or nullopt.
std::optional<QString> variantsOf(const QString& value)
{
    QString characters;
    // Each space-separated token is read up to its "<", so "U+5E72<kMatthews" gives U+5E72; one
    // unreadable token refuses the whole value.
    for (const QString& token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const char32_t c = codePointOf(QStringView(token).left(token.indexOf(QLatin1Char('<')) < 0
                                                                 ? token.size()
                                                                 : token.indexOf(QLatin1Char('<'))));
        if (c == 0)
            return std::nullopt;
        characters += characterOf(c);
    }
    return characters;
}

// kRSUnicode "144.0 9.5" (a simplified radical marked with ' or ''): the first
// radical and its additional strokes, when every value reads as one.
std::optional<std::pair<qint16, qint16>> radicalOf(const QString& value)
{
    // Radical of one to three digits, up to three apostrophes, a dot, then additional strokes that
    // may be negative: "9.5" gives (9, 5).
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})'{0,3}\\.(-?[0-9]{1,2})$"));
    std::optional<std::pair<qint16, qint16>> first;
    for (const QString& token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = form.match(token);
        // A token that does not match gives 0 and is refused like a radical outside the 214 Kangxi
        // radicals.
        const int radical = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (radical < 1 || radical > 214)
            return std::nullopt;
        // Only the first token is stored; later ones are only checked, so "144.0 9.5" gives (144,
        // 0).
        if (!first)
            first = std::pair{qint16(radical), qint16(match.captured(2).toInt())};
    }
    return first;
}

// kTotalStrokes "6" or "7 8": the first count, when every value reads as one.
std::optional<qint16> strokesOf(const QString& value)
{
    std::optional<qint16> first;
    for (const QString& token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int strokes = token.toInt(&ok);
        // toInt would accept "+5", so a leading plus is refused explicitly; for "7 8" the stored
        // count is 7.
        if (!ok || strokes < 1 || strokes > 99 || token.startsWith(QLatin1Char('+')))
            return std::nullopt;
        if (!first)
            first = qint16(strokes);
    }
    return first;
}

// Stores the value of one of the kept fields (keptField); false when it
// does not read as that field.
bool takeField(HanCharacterRow& row, QStringView field, const QString& value)
{
    // A field not named in any branch leaves the row as it is and still returns true.
    if (field == QLatin1String("kDefinition")) {
        row.definition = value;
    } else if (field == QLatin1String("kMandarin")) {
        row.mandarin = value;
    } else if (field == QLatin1String("kRSUnicode")) {
        const auto radical = radicalOf(value);
        if (!radical)
            return false;
        row.radical = radical->first;
        row.additionalStrokes = radical->second;
    } else if (field == QLatin1String("kTotalStrokes")) {
        const auto strokes = strokesOf(value);
        if (!strokes)
            return false;
        row.totalStrokes = strokes;
    } else if (field == QLatin1String("kSimplifiedVariant") || field == QLatin1String("kTraditionalVariant")) {
        const auto variants = variantsOf(value);
        if (!variants || variants->isEmpty())
            return false;
        (field == QLatin1String("kSimplifiedVariant") ? row.simplifiedVariants : row.traditionalVariants) = *variants;
    }
    return true;
}

bool fieldNameForm(QStringView field)
{
    // A bare "k" is refused by the size check.
    if (field.size() < 2 || field.front() != QLatin1Char('k'))
        return false;
    return std::all_of(field.begin() + 1, field.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    });
}

bool keptField(QStringView field)
{
    static const QStringList kept{QStringLiteral("kDefinition"), QStringLiteral("kMandarin"),
                                  QStringLiteral("kRSUnicode"),  QStringLiteral("kTotalStrokes"),
                                  QStringLiteral("kSimplifiedVariant"), QStringLiteral("kTraditionalVariant")};
    // The names here must be the ones takeField branches on; a name kept here but missing there
    // would be counted as read while storing nothing.
    return kept.contains(field);
}

// Malformed is refused and counted, Read is well formed but not one of this file's own fields,
// OfItsKind is a stored field of this file's kind.
enum class LineRead { Malformed, Read, OfItsKind };

// Reads one field line of a file of `kind`. Most lines hold fields not kept,
// so a line is checked on its bytes and only a kept value decoded.
LineRead readLine(QByteArrayView bytes, const HanDatabaseFileKind& kind, QHash<char32_t, HanCharacterRow>& characters)
{
    // Validity is checked on the whole line before any slice is decoded.
    if (!QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return LineRead::Malformed;
    const qsizetype first = bytes.indexOf('\t');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\t', first + 1);
    // Exactly two tabs: "U+4E00\tkMandarin\tyī" splits into code, field and value; a third tab
    // makes the line malformed.
    if (second < 0 || bytes.indexOf('\t', second + 1) >= 0)
        return LineRead::Malformed;
    const QString code = QString::fromUtf8(bytes.first(first));
    const QString field = QString::fromUtf8(bytes.sliced(first + 1, second - first - 1));
    // Only the value is trimmed, so a space around the code or field name makes the line
    // malformed.
    const QByteArrayView valueBytes = bytes.sliced(second + 1).trimmed();
    const char32_t c = codePointOf(code);
    if (c == 0 || !fieldNameForm(field) || valueBytes.isEmpty())
        return LineRead::Malformed;
    if (!keptField(field))
        return LineRead::Read;
    // A copy (a default row for a new character) is edited and written back only on success.
    HanCharacterRow row = characters.value(c);
    if (!takeField(row, field, QString::fromUtf8(valueBytes)))
        return LineRead::Malformed;
    // Set on every write, so a character first seen in a later file still gets its text.
    row.character = characterOf(c);
    characters.insert(c, row);
    // A kept field found in another kind's file, such as kMandarin among the variants, is stored
    // but not counted towards this file.
    return kind.fields.contains(field) ? LineRead::OfItsKind : LineRead::Read;
}

// The file of `name` in `folder`: the plain text when unpacked, else the compressed one.
QString pathOf(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString plain = dir.filePath(name + QStringLiteral(".txt"));
    if (QFileInfo::exists(plain))
        return plain;
    const QString compressed = plain + QStringLiteral(".bz2");
    if (QFileInfo::exists(compressed))
        return compressed;
    throw HanDatabaseError(QStringLiteral("%1: missing (neither %2.txt nor %2.txt.bz2 is there)").arg(folder, name));
}

} // namespace

void readHanDatabaseLines(const std::function<std::optional<QByteArrayView>()>& nextLine,
                          const HanDatabaseFileKind& kind, HanDatabaseFile& file,
                          QHash<char32_t, HanCharacterRow>& characters)
{
    // number counts every line, comments and blanks included, so reported numbers match the file's
    // own lines; file.lines counts field lines only.
    int number = 0;
    for (;;) {
        std::optional<QByteArrayView> line;
        try {
            line = nextLine();
        } catch (const FileReadError& error) {
            // The failed read is the line after the last one counted.
            throw HanDatabaseError(QStringLiteral("%1: line %2: %3").arg(file.path).arg(number + 1).arg(error.message()));
        }
        if (!line)
            break;
        ++number;
        const QByteArrayView trimmed = line->trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        ++file.lines;
        // A field only some rows have must not leave a half-read one behind,
        // so a row is replaced only when its line reads whole.
        switch (readLine(*line, kind, characters)) {
        case LineRead::Malformed: file.malformed.add(number); break;
        case LineRead::Read: break;
        case LineRead::OfItsKind: ++file.linesOfItsKind; break;
        }
    }
    // An empty file, or one of another kind, would empty those fields of every character.
    if (file.linesOfItsKind == 0)
        throw HanDatabaseError(QStringLiteral("%1: not one line of %2: the file is empty or not %3")
                                   .arg(file.path, kind.fields.join(QStringLiteral(" or ")), kind.name));
}

HanDatabase readHanDatabase(const QString& folder)
{
    HanDatabase database;
    QHash<char32_t, HanCharacterRow> characters;
    // One map is shared by all files, so a character's fields from different files merge into one
    // row.
    for (const HanDatabaseFileKind& kind : hanDatabaseFiles()) {
        HanDatabaseFile file;
        file.path = pathOf(folder, kind.name);
        std::optional<DataFileLines> lines;
        try {
            // A file that cannot be opened, or is not bzip2, fails here and is reported with its
            // path.
            lines.emplace(file.path, kLongestHanDatabaseLine);
        } catch (const FileReadError& error) {
            throw HanDatabaseError(QStringLiteral("%1: %2").arg(file.path, error.message()));
        }
        readHanDatabaseLines([&lines] { return lines->next(); }, kind, file, characters);
        database.files << file;
    }
    // QHash keeps no order, so the keys are sorted: U+4E00 comes before U+20000.
    std::vector<char32_t> order(characters.keyBegin(), characters.keyEnd());
    std::sort(order.begin(), order.end());
    database.rows.reserve(order.size());
    for (char32_t c : order)
        database.rows.push_back(characters.value(c));
    return database;
}

QString HanImportReport::text() const
{
    QStringList lines;
    for (const HanDatabaseFile& file : files)
        lines << QStringLiteral("%1: %2 field lines").arg(file.path).arg(file.lines) + file.malformed.reportText();
    lines << QStringLiteral("characters: %1 (before: %2)").arg(rows).arg(rowsBefore);
    return lines.join(QLatin1Char('\n'));
}

HanImportReport importHanDatabase(Database& database, const HanDatabase& han, const HanCharacterProgress& progress)
{
    HanCharacterTable table(database);
    HanImportReport report;
    report.files = han.files;
    // Counted before the replacement; rows is the size of the new set, not a recount of the table.
    report.rowsBefore = table.count();
    table.replaceAll(han.rows, progress);
    report.rows = qint64(han.rows.size());
    return report;
}

} // namespace tessaly
