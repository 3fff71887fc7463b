#include "editing/RimeImport.h"

#include "editing/RimeImportPlan.h"
#include "storage/Database.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

#include <QSqlRecord>

namespace tessaly {

namespace {

// Small enough that another writer waits briefly, large enough that commits
// do not dominate.
constexpr qint64 kRowsPerTransaction = 2000;

ExistingRows readExisting(Database& database)
{
    ExistingRows existing;
    database.forEach(sql::kAllEntryKeys, {}, [&](const QSqlRecord& row) {
        const QString character = row.value(0).toString();
        const QString reading = row.value(1).toString();
        existing.entries.append({character, reading});
        if (row.value(2).toInt() == 1 && !existing.commonReadings.contains(character))
            existing.commonReadings.insert(character, reading);
    });
    database.forEach(sql::kAllReadingNames, {}, [&](const QSqlRecord& row) {
        existing.readings << row.value(0).toString();
    });
    database.forEach(sql::kAllPhraseRuleKeys, {}, [&](const QSqlRecord& row) {
        existing.phraseRules.append({row.value(0).toString(), row.value(1).toString()});
    });
    return existing;
}

// One row to add: the table and key it is locked under, and its statement.
struct PendingRow {
    QLatin1String table;
    QString key;
    QLatin1String statement;
    QVariantList params;
};

std::vector<PendingRow> rowsOf(const RimeImportPlan& plan)
{
    std::vector<PendingRow> rows;
    rows.reserve(plan.readings.size() + plan.entries.size() + plan.phraseRules.size());
    // Readings first, so an entry never names a reading that is not there yet.
    for (const QString& reading : plan.readings)
        rows.push_back({QLatin1String("zidian2"), reading, sql::kInsertReadingIfMissing, {reading, reading}});
    for (const PlannedEntry& entry : plan.entries) {
        rows.push_back({QLatin1String("zidian1"), entry.character, sql::kInsertEntryIfMissing,
                        {entry.character, entry.reading, entry.character, entry.priority, entry.character,
                         entry.reading}});
    }
    for (const PlannedPhraseRule& rule : plan.phraseRules) {
        rows.push_back({QLatin1String("zidian3"), rule.character, sql::kInsertPhraseRuleIfMissing,
                        {rule.character, rule.phrase, rule.reading, rule.character, rule.phrase}});
    }
    return rows;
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
    lines << QStringLiteral("added: %1 entries, %2 readings, %3 phrase rules")
                 .arg(entriesAdded)
                 .arg(readingsAdded)
                 .arg(phraseRulesAdded);
    return lines.join(QLatin1Char('\n'));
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

    const std::vector<PendingRow> rows = rowsOf(plan);
    const auto total = qint64(rows.size());
    for (qint64 start = 0; start < total; start += kRowsPerTransaction) {
        const qint64 end = std::min(total, start + kRowsPerTransaction);
        RimeImportReport batch;
        ScopedTransaction transaction(database, ScopedTransaction::Lock::Writing);
        for (qint64 i = start; i < end; ++i) {
            const PendingRow& row = rows[std::size_t(i)];
            if (database.kind() == DatabaseKind::Remote)
                database.scalar(sql::kLockKey, {row.table, row.key});
            if (database.execute(row.statement, row.params) == 0)
                continue;
            if (row.table == QLatin1String("zidian1"))
                ++batch.entriesAdded;
            else if (row.table == QLatin1String("zidian2"))
                ++batch.readingsAdded;
            else
                ++batch.phraseRulesAdded;
        }
        transaction.commit();
        // Counted once committed, so a failed batch is not reported as added.
        report.entriesAdded += batch.entriesAdded;
        report.readingsAdded += batch.readingsAdded;
        report.phraseRulesAdded += batch.phraseRulesAdded;
        if (progress)
            progress(end, total);
    }
    return report;
}

} // namespace tessaly
