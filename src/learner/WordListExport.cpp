#include "learner/WordListExport.h"

#include "base/Text.h"
#include "platform/RegularFile.h"
#include "storage/CharacterRows.h"
#include "storage/ReadingTable.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

namespace tessaly {

namespace {

QString text(const NullableText& value) { return value.value_or(QString()); }

// Readings compare as the dictionary's keys do: ASCII letter case aside.
bool sameReading(const QString& a, const QString& b) { return asciiFolded(a) == asciiFolded(b); }

// A field quoted when it must be: holding the separator, a quote or a line break.
QString quoted(const QString& field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString row(const QStringList& fields, QChar separator)
{
    QStringList cells;
    for (const QString& field : fields)
        cells << quoted(field, separator);
    return cells.join(separator);
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw WordListFileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

// The rows of a file of quoted fields: a quote opens a field that runs to its
// closing quote, line breaks and separators included, "" standing for a quote.
QList<QStringList> parseRows(const QString& content, QChar separator)
{
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool any = false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < content.size() && content[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
            any = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < content.size() && content[i + 1] == QLatin1Char('\n'))
                ++i;
            if (any || !field.isEmpty()) {
                fields << field;
                rows << fields;
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        fields << field;
        rows << fields;
    }
    return rows;
}

// The largest file of a list read back: far beyond any list, short of memory trouble.
constexpr qint64 kLargestListFile = 256 * 1024 * 1024;

} // namespace

QString recordingFileName(const QString& reading)
{
    // ASCII letters lower-cased, as the dictionary compares readings; any
    // character outside [a-z0-9] written as _ and six hex digits, so no name means two readings.
    QString name = QStringLiteral("tessaly-");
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
        const CharacterRows rows = readCharacterRows(dictionary, item.character);
        QStringList keys;
        const EntryRow* shown = nullptr;
        for (const EntryRow& entry : rows.entries) {
            const QString reading = text(entry.reading);
            if (item.reading && !sameReading(reading, *item.reading))
                continue;
            if (!keys.contains(reading))
                keys << reading;
            if (!shown || (entry.priority == 1 && shown->priority != 1))
                shown = &entry;
        }
        if (item.reading && keys.isEmpty())
            keys << *item.reading;
        const QHash<QString, QByteArray> recordings = readings.recordingsOf(keys);
        ExportedNote note;
        QStringList sounds;
        for (const QString& key : keys) {
            const auto recording = recordings.constFind(key);
            if (recording == recordings.cend())
                continue;
            note.recordings.append({recordingFileName(key), *recording});
            sounds << QStringLiteral("[sound:%1]").arg(recordingFileName(key));
        }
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
    if (!QDir().mkpath(folder))
        throw WordListFileError(QStringLiteral("%1: the folder cannot be made").arg(folder));
    const QChar tab(QLatin1Char('\t'));
    QString content = QStringLiteral("#separator:tab\n#html:false\n#columns:") + wordListFields().join(tab)
                      + QLatin1Char('\n');
    QSet<QString> written;
    for (const ExportedNote& note : notes) {
        content += row(note.fields, tab) + QLatin1Char('\n');
        for (const auto& [name, bytes] : note.recordings) {
            if (written.contains(name))
                continue;
            writeWhole(QDir(folder).filePath(name), bytes);
            written.insert(name);
        }
    }
    writeWhole(QDir(folder).filePath(QStringLiteral("notes.txt")), content.toUtf8());
    return int(written.size());
}

void exportCsv(const std::vector<ExportedNote>& notes, const QString& path)
{
    const QChar comma(QLatin1Char(','));
    QString content = row(wordListFields(), comma) + QStringLiteral("\r\n");
    for (const ExportedNote& note : notes)
        content += row(note.fields, comma) + QStringLiteral("\r\n");
    writeWhole(path, content.toUtf8());
}

std::vector<WordListItem> readWordListFile(const QString& path)
{
    QString content;
    try {
        content = QString::fromUtf8(RegularFile(path, kLargestListFile).readAll());
    } catch (const FileReadError& error) {
        throw WordListFileError(QStringLiteral("%1: %2").arg(path, error.message()));
    }
    // Header lines of a notes file start with #; a tab separator is named there.
    QChar separator = QLatin1Char(',');
    QString body;
    qsizetype start = 0;
    while (start < content.size() && content[start] == QLatin1Char('#')) {
        const qsizetype end = content.indexOf(QLatin1Char('\n'), start);
        const QString line = content.mid(start, end < 0 ? -1 : end - start);
        if (line.startsWith(QLatin1String("#separator:tab")))
            separator = QLatin1Char('\t');
        start = end < 0 ? content.size() : end + 1;
    }
    std::vector<WordListItem> items;
    for (const QStringList& fields : parseRows(content.mid(start), separator)) {
        if (fields == wordListFields() || fields.value(0).isEmpty())
            continue;
        const QString reading = fields.value(1);
        const bool one = !reading.isEmpty() && !reading.contains(QLatin1Char(' '));
        items.push_back({fields.value(0), one ? NullableText(reading) : NullableText(), fields.value(5)});
    }
    return items;
}

} // namespace tessaly
