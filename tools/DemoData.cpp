/*
 * Reads the two tab-separated demo data files into DemoEntry and DemoPhrase lists. readRows does
 * the shared parsing: it skips blank lines and lines starting with '#', rejects rows with the
 * wrong field count, and turns each literal backslash-n into kLineBreak. readEntries and
 * readPhrases then map the fields by position. Empty optional fields become typed null QVariants,
 * which keeps them apart from empty text.
 */
#include "DemoData.h"

#include "base/Text.h"

#include <QFile>
#include <stdexcept>

namespace tessaly::demo {

namespace {

// The fields of every data line of a file, each line with exactly `columns` fields.
QList<QStringList> readRows(const QString& path, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    QList<QStringList> rows;
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Every physical line is counted, including skipped ones, so an error names the real line
        // of the file.
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
        // A line of only spaces or tabs counts as blank, but a comment must start with '#' in the
        // first column.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        // A stray trailing tab adds an empty field, so such a line fails here.
        if (fields.size() != columns) {
            throw std::runtime_error(QStringLiteral("%1:%2: %3 fields, expected %4")
                                         .arg(path).arg(lineNumber).arg(fields.size()).arg(columns)
                                         .toStdString());
        }
        for (QString& field : fields)
            field.replace(QStringLiteral("\\n"), kLineBreak);
        rows.append(fields);
    }
    return rows;
}

QVariant textOrNull(const QString& field)
{
    return field.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(field);
}

} // namespace

QList<DemoEntry> readEntries(const QString& path)
{
    QList<DemoEntry> entries;
    for (const QStringList& f : readRows(path, 7)) {
        // An empty priority becomes a null int; any other text goes through toInt, which gives 0
        // for text that is not a number.
        const QVariant priority = f[2].isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(f[2].toInt());
        entries.append({f[0], f[1], priority, textOrNull(f[3]), textOrNull(f[4]), textOrNull(f[5]), textOrNull(f[6])});
    }
    return entries;
}

QList<DemoPhrase> readPhrases(const QString& path)
{
    QList<DemoPhrase> phrases;
    for (const QStringList& f : readRows(path, 3))
        phrases.append({f[0], f[1], f[2]});
    return phrases;
}

} // namespace tessaly::demo
