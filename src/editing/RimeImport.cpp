#include "editing/RimeImport.h"

#include "base/Text.h"
#include "editing/RimeImportPlan.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/RowKey.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

namespace tessaly {

namespace {

ExistingRows readExisting(Database& database)
{
    ExistingRows existing;
    database.forEachRow(sql::kAllEntryKeys, {}, [&](const StatementRow& row) {
        const QString character = row.text(0);
        const QString reading = row.text(1);
        existing.entries.append({character, reading});
        if (row.integer(2) == 1 && !existing.commonReadings.contains(character))
            existing.commonReadings.insert(character, reading);
    });
    database.forEachRow(sql::kAllReadingNames, {}, [&](const StatementRow& row) { existing.readings << row.text(0); });
    database.forEachRow(sql::kAllPhraseRuleKeys, {}, [&](const StatementRow& row) {
        existing.phraseRules.append({row.text(0), row.text(1)});
    });
    return existing;
}

// One table's rows of a batch: each row's lock key (as the editing commands
// lock the same rows) and values, written by one statement.
struct TableRows {
    QLatin1String table;
    QLatin1String row;       // one row of the statement's values
    QLatin1String statement; // "%1" for the rows
    QStringList keys;
    QVariantList values;
};

// Adds the rows still missing and gives how many were added.
qint64 writeRows(Database& database, const TableRows& rows)
{
    database.lockKeys(rows.table, rows.keys);
    return database.execute(sql::withRows(rows.statement, rows.row, rows.keys.size()), rows.values);
}

RimeImportReport::File fileReport(const RimeDictionary& dictionary, const QString& path)
{
    return {path, qint64(dictionary.entries.size()), dictionary.malformedCount, dictionary.malformedLines};
}

QString lineList(const QList<int>& lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    return numbers.join(QStringLiteral(", "));
}

QString fileText(const RimeImportReport::File& file)
{
    QString text = QStringLiteral("%1: %2 entry lines").arg(file.path).arg(file.lines);
    if (file.malformed > 0) {
        text += QStringLiteral(", %1 malformed lines skipped (%2 %3%4)")
                    .arg(file.malformed)
                    .arg(file.malformedLines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                    .arg(lineList(file.malformedLines))
                    .arg(file.malformed > file.malformedLines.size() ? QStringLiteral(", ...") : QString());
    }
    return text;
}

} // namespace

QString RimeImportReport::text() const
{
    QStringList lines;
    lines << fileText(characters);
    if (skippedCharacterLines > 0)
        lines << QStringLiteral("  %1 lines skipped: not one character with one syllable").arg(skippedCharacterLines);
    if (!words.path.isEmpty()) {
        lines << fileText(words);
        if (skippedWordLines > 0)
            lines << QStringLiteral("  %1 lines skipped: not 2 to 6 characters with one syllable each")
                         .arg(skippedWordLines);
    }
    lines << QStringLiteral("added: ") + addedText();
    return lines.join(QLatin1Char('\n'));
}

QString RimeImportReport::addedText() const
{
    return QStringLiteral("%1 entries, %2 readings, %3 phrase rules")
        .arg(entriesAdded)
        .arg(readingsAdded)
        .arg(phraseRulesAdded);
}

RimeImportReport importRime(Database& database, const RimeDictionary& characters, const QString& charactersPath,
                            const RimeDictionary& words, const QString& wordsPath,
                            const RimeImportProgress& progress)
{
    const RimeImportPlan plan = planRimeImport(characters, words, readExisting(database));
    RimeImportReport report;
    report.characters = fileReport(characters, charactersPath);
    if (!wordsPath.isEmpty())
        report.words = fileReport(words, wordsPath);
    report.skippedCharacterLines = plan.skippedCharacterLines;
    report.skippedWordLines = plan.skippedWordLines;

    // Readings first, so an entry never names a reading that is not there yet.
    const qint64 total = plan.readings.size() + qint64(plan.entries.size()) + qint64(plan.phraseRules.size());
    qint64 written = 0;
    // Each table's rows a batch at a time, each batch in its own transaction.
    const auto writeAll = [&](const auto& items, const TableRows& shape, qint64* added, const auto& addRow) {
        inBatches(database, std::size_t(items.size()), [&](std::size_t first, std::size_t count) {
            TableRows rows = shape;
            for (std::size_t i = first; i < first + count; ++i)
                addRow(rows, items[qsizetype(i)]);
            return writeRows(database, rows);
        }, [&](std::size_t, std::size_t count, qint64 touched) {
            // Counted once committed, so a failed batch is not reported as added.
            *added += touched;
            written += qint64(count);
            if (progress)
                progress(written, total);
        });
    };
    try {
        writeAll(plan.readings, {QLatin1String("zidian2"), sql::kImportReadingRow, sql::kInsertReadingsIfMissing, {}, {}},
                 &report.readingsAdded, [](TableRows& rows, const QString& reading) {
                     rows.keys << reading;
                     rows.values << reading;
                 });
        writeAll(plan.entries, {QLatin1String("zidian1"), sql::kImportEntryRow, sql::kInsertEntriesIfMissing, {}, {}},
                 &report.entriesAdded, [](TableRows& rows, const PlannedEntry& entry) {
                     rows.keys << rowKey({entry.character, entry.reading});
                     rows.values << entry.character << entry.reading << entry.priority;
                 });
        writeAll(plan.phraseRules,
                 {QLatin1String("zidian3"), sql::kImportPhraseRuleRow, sql::kInsertPhraseRulesIfMissing, {}, {}},
                 &report.phraseRulesAdded, [](TableRows& rows, const PlannedPhraseRule& rule) {
                     rows.keys << rowKey({rule.character, rule.phrase});
                     rows.values << rule.character << rule.phrase << rule.reading;
                 });
    } catch (const DatabaseError& error) {
        throw RimeImportError(error.message() + kLineBreak
                              + QStringLiteral("import stopped; added before it stopped: %1 (run it again to add the rest)")
                                    .arg(report.addedText()));
    }
    return report;
}

} // namespace tessaly
