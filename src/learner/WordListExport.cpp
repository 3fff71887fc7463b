/*
 * Builds the exported form of a word list and writes it in two formats. notesOf reads each item's
 * dictionary rows and recordings into an ExportedNote whose fields follow wordListFields;
 * exportAnki and exportCsv only serialise those notes, so both formats carry the same fields.
 * recordingFileName gives the name used both in a note's sound field and for the file written,
 * which ties each tag to its file. exportAnki checks every target path before writing any, and
 * exportCsv guards its cells with spreadsheetSafe, which readWordListFile undoes on import.
 */
#include "learner/WordListExport.h"

#include "base/Text.h"
#include "platform/ReplacedFile.h"
#include "storage/CharacterRows.h"
#include "storage/ReadingTable.h"

#include <QDir>
#include <QSet>
#include <functional>

namespace tessaly {

namespace {

// An absent value reads as an empty string.
QString text(const NullableText& value) { return value.value_or(QString()); }

// Readings compare as the dictionary's keys do: ASCII letter case aside.
bool sameReading(const QString& a, const QString& b) { return asciiFolded(a) == asciiFolded(b); }

// A field quoted when it must be: holding the separator, a quote or a line break.
QString quoted(const QString& field, QChar separator)
{
    // A field with none of these characters is written bare; otherwise it is wrapped in quotes
    // with each quote doubled: say "hi" becomes "say ""hi""".
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// When `cell` is given it rewrites each field before quoting, so a guard like spreadsheetSafe sees
// the raw text.
QString row(const QStringList& fields, QChar separator, const std::function<QString(const QString&)>& cell = {})
{
    QStringList cells;
    for (const QString& field : fields)
        cells << quoted(cell ? cell(field) : field, separator);
    return cells.join(separator);
}

} // namespace

QString recordingFileName(const QString& reading)
{
    // ASCII letters lower-cased, as the dictionary compares readings; any
    // character outside [a-z0-9] written as _ and six hex digits, so no name means two readings.
    QString name = QStringLiteral("tessaly-");
    // Folding first gives readings that differ only in ASCII case one file, as sameReading treats
    // them as one; every other character is escaped, so a case-insensitive file system cannot
    // merge two names. "Ab1" gives "tessaly-ab1.wav"; "é" (U+00E9) gives "tessaly-_0000e9.wav".
    for (char32_t c : asciiFolded(reading).toStdU32String()) {
        if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'))
            name += QChar(char16_t(c));
        else
            name += QStringLiteral("_%1").arg(uint(c), 6, 16, QLatin1Char('0'));
    }
    return name + QStringLiteral(".wav");
}

std::vector<ExportedNote> notesOf(Database& dictionary, const std::vector<WordListItem>& items)
{
    std::vector<ExportedNote> notes;
    ReadingTable readings(dictionary);
    for (const WordListItem& item : items) {
        // Each item becomes exactly one note.
        const CharacterRows rows = readCharacterRows(dictionary, item.character);
        QStringList keys;
        const EntryRow* shown = nullptr;
        for (const EntryRow& entry : rows.entries) {
            const QString reading = text(entry.reading);
            // With a chosen reading only entries of that reading, case aside, count; with none,
            // every entry of the character counts.
            if (item.reading && !sameReading(reading, *item.reading))
                continue;
            // keys holds each reading once, spelled as its entries spell it, in entry order.
            if (!keys.contains(reading))
                keys << reading;
            // The shown meaning and examples come from the first entry with priority 1, or from
            // the first counted entry when none has it.
            if (!shown || (entry.priority == 1 && shown->priority != 1))
                shown = &entry;
        }
        // A chosen reading that matches no entry still fills the reading field and is looked up
        // for a recording.
        if (item.reading && keys.isEmpty())
            keys << *item.reading;
        const QHash<QString, QByteArray> recordings = readings.recordingsOf(keys);
        ExportedNote note;
        QStringList sounds;
        // Recordings follow the order of keys; a key with no recording adds neither a file nor a
        // sound tag.
        for (const QString& key : keys) {
            const auto recording = recordings.constFind(key);
            if (recording == recordings.cend())
                continue;
            note.recordings.append({recordingFileName(key), *recording});
            sounds << QStringLiteral("[sound:%1]").arg(recordingFileName(key));
        }
        // The order must match wordListFields, which heads both formats and by whose positions an
        // import reads the fields back.
        note.fields = QStringList{item.character,
                                  keys.join(QLatin1Char(' ')),
                                  shown ? text(shown->meaning) : QString(),
                                  shown ? text(shown->examples) : QString(),
                                  rows.han ? text(rows.han->definition) : QString(),
                                  item.note,
                                  sounds.join(QString())};
        notes.push_back(std::move(note));
    }
    return notes;
}

int exportAnki(const std::vector<ExportedNote>& notes, const QString& folder)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw WordListFileError(QStringLiteral("%1: the folder cannot be made").arg(folder));
    const QChar tab(QLatin1Char('\t'));
    // These header lines tell the notes importer the separator and the column names;
    // readWordListFile reads the separator line back.
    QString content = QStringLiteral("#separator:tab\n#html:false\n#columns:") + wordListFields().join(tab)
                      + QLatin1Char('\n');
    QList<std::pair<QString, QByteArray>> files; // path, bytes
    QSet<QString> named;
    for (const ExportedNote& note : notes) {
        content += row(note.fields, tab) + QLatin1Char('\n');
        // Notes that share a reading name the same file; it is queued once, with the bytes of the
        // first note naming it.
        for (const auto& [name, bytes] : note.recordings) {
            if (!named.contains(name))
                files.append({QDir(folder).filePath(name), bytes});
            named.insert(name);
        }
    }
    files.append({QDir(folder).filePath(QStringLiteral("notes.txt")), content.toUtf8()});
    // Refused before anything is written: a link or device among them leaves the folder as it was.
    for (const auto& file : files)
        checkReplaceable(file.first);
    for (const auto& [path, bytes] : files)
        writeReplacedFile(path, bytes);
    // The count is of distinct recording names, not of notes.
    return int(named.size());
}

void exportCsv(const std::vector<ExportedNote>& notes, const QString& path)
{
    const QChar comma(QLatin1Char(','));
    // CRLF line ends, as RFC 4180 asks; the header row is not passed through spreadsheetSafe.
    QString content = row(wordListFields(), comma) + QStringLiteral("\r\n");
    for (const ExportedNote& note : notes)
        content += row(note.fields, comma, spreadsheetSafe) + QStringLiteral("\r\n");
    writeReplacedFile(path, content.toUtf8());
}

} // namespace tessaly
