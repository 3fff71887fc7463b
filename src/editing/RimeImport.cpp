#include "editing/RimeImport.h"

#include "base/Text.h"
#include "editing/MalformedLines.h"
#include "editing/RimeImportPlan.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/EntryTable.h"
#include "storage/PhraseRuleTable.h"
#include "storage/ReadingTable.h"
#include "storage/ScopedTransaction.h"

namespace tessaly {

namespace {

ExistingRows readExisting(Database& database)
{
    ExistingRows existing;
    for (const EntryRow& entry : EntryTable(database).keysAndPriorities()) {
        const QString character = entry.character.value_or(QString());
        const QString reading = entry.reading.value_or(QString());
        existing.entries.append({character, reading});
        if (entry.priority == 1 && !existing.commonReadings.contains(character))
            existing.commonReadings.insert(character, reading);
    }
    existing.readings = ReadingTable(database).allNames();
    for (const PhraseRuleRow& rule : PhraseRuleTable(database).allKeys())
        existing.phraseRules.append({rule.character.value_or(QString()), rule.phrase.value_or(QString())});
    return existing;
}

RimeImportReport::File fileReport(const RimeDictionary& dictionary, const QString& path)
{
    return {path, qint64(dictionary.entries.size()), dictionary.malformedCount, dictionary.malformedLines};
}

QString fileText(const RimeImportReport::File& file)
{
    return QStringLiteral("%1: %2 entry lines").arg(file.path).arg(file.lines)
           + malformedLinesText(file.malformed, file.malformedLines);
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
    // `addMissing` adds the rows still missing of the batch from `first`,
    // under the key locks the editing commands take, and gives how many it added.
    const auto writeAll = [&](std::size_t size, qint64* added, const auto& addMissing) {
        inBatches(database, size, addMissing, [&](std::size_t, std::size_t count, qint64 touched) {
            // Counted once committed, so a failed batch is not reported as added.
            *added += touched;
            written += qint64(count);
            if (progress)
                progress(written, total);
        });
    };
    try {
        writeAll(std::size_t(plan.readings.size()), &report.readingsAdded, [&](std::size_t first, std::size_t count) {
            return ReadingTable(database).addMissing(plan.readings.mid(qsizetype(first), qsizetype(count)));
        });
        writeAll(plan.entries.size(), &report.entriesAdded, [&](std::size_t first, std::size_t count) {
            std::vector<EntryRow> entries;
            for (std::size_t i = first; i < first + count; ++i) {
                const PlannedEntry& entry = plan.entries[i];
                EntryRow row;
                row.character = entry.character;
                row.reading = entry.reading;
                row.priority = qint16(entry.priority);
                entries.push_back(row);
            }
            return EntryTable(database).addMissing(entries);
        });
        writeAll(plan.phraseRules.size(), &report.phraseRulesAdded, [&](std::size_t first, std::size_t count) {
            std::vector<PhraseRuleRow> rules;
            for (std::size_t i = first; i < first + count; ++i) {
                const PlannedPhraseRule& rule = plan.phraseRules[i];
                rules.push_back({0, rule.character, rule.phrase, rule.reading});
            }
            return PhraseRuleTable(database).addMissing(rules);
        });
    } catch (const DatabaseError& error) {
        throw RimeImportError(error.message() + kLineBreak
                              + QStringLiteral("import stopped; added before it stopped: %1 (run it again to add the rest)")
                                    .arg(report.addedText()));
    }
    return report;
}

} // namespace tessaly
