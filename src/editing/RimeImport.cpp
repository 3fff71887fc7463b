/*
 * Imports a parsed Rime character dictionary and word dictionary into the database. importRime
 * reads what the tables already hold into ExistingRows, has planRimeImport choose the rows to
 * write, checks that the server grants the writes the plan needs, and only then writes readings,
 * entries and phrase rules in batches, each committed in its own transaction with progress told
 * after it. When a batch fails, what earlier batches committed is put into the RimeImportError
 * message.
 */
#include "editing/RimeImport.h"

#include "base/Text.h"
#include "editing/MalformedLines.h"
#include "audio/ReadingChoice.h"
#include "editing/RimeImportPlan.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/EntryTable.h"
#include "storage/HanCharacterTable.h"
#include "storage/PhraseRuleTable.h"
#include "storage/ReadingTable.h"
#include "storage/ScopedTransaction.h"
#include "storage/ServerRights.h"

#include <QSet>

namespace tessaly {

namespace {

// Characters paired with each other: a character and its variants, and the
// traditional forms of one simplified character among themselves.
QHash<QString, QStringList> variantPairs(const std::vector<HanVariantRow>& rows)
{
    // Grouped under a simplified form: a row's simplified variants join it under each of them, and
    // its traditional variants join it under the row's own character. A row 发 with traditional
    // variants 發 and 髮 gives the group 发 {发, 發, 髮}; a row 發 whose simplified variant is 发 adds to
    // that same group.
    QHash<QString, QSet<QString>> groups; // by simplified form
    for (const HanVariantRow& row : rows) {
        for (const QString& simplified : distinctCharacters(row.simplifiedVariants))
            groups[simplified] << simplified << row.character;
        for (const QString& traditional : distinctCharacters(row.traditionalVariants))
            groups[row.character] << row.character << traditional;
    }
    // Each character takes the union of every group it is in, so one in two groups pairs with the
    // members of both.
    QHash<QString, QSet<QString>> pairs;
    for (const QSet<QString>& group : std::as_const(groups)) {
        for (const QString& character : group)
            pairs[character] += group;
    }
    QHash<QString, QStringList> variants;
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        // A character is not its own variant; the sort gives each list the same order whatever the
        // hash order was.
        it->remove(it.key());
        QStringList sorted(it->cbegin(), it->cend());
        sorted.sort();
        variants.insert(it.key(), sorted);
    }
    return variants;
}

ExistingRows readExisting(Database& database)
{
    ExistingRows existing;
    for (const EntryRow& entry : EntryTable(database).keysAndPriorities()) {
        const QString character = entry.character.value_or(QString());
        const QString reading = entry.reading.value_or(QString());
        existing.entries.append({character, reading});
        // Only the first priority-1 entry of a character, in the order keysAndPriorities returns
        // them, is taken as its common reading.
        if (entry.priority == 1 && !existing.commonReadings.contains(character))
            existing.commonReadings.insert(character, reading);
    }
    existing.readings = ReadingTable(database).allNames();
    for (const PhraseRuleRow& rule : PhraseRuleTable(database).all())
        existing.phraseRules.push_back(
            {rule.id, rule.character.value_or(QString()), rule.phrase.value_or(QString()), rule.reading});
    existing.variants = variantPairs(HanCharacterTable(database).variants());
    return existing;
}

// The rows as the database holds them.
std::vector<PhraseRuleRow> rowsOf(const std::vector<ExistingPhraseRule>& rules, std::size_t first, std::size_t count)
{
    // Rows [first, first + count) of `rules`; the batching keeps that range inside the vector.
    std::vector<PhraseRuleRow> rows;
    for (std::size_t i = first; i < first + count; ++i)
        rows.push_back({rules[i].id, rules[i].character, rules[i].phrase, rules[i].reading});
    return rows;
}

// The writes the plan makes, table by table: rules are rewritten or moved by
// taking them out and adding them again.
std::vector<TableRight> writesOf(const RimeImportPlan& plan)
{
    // A move takes a rule out and adds it again, so moved rules ask for both insert and delete on
    // zidian3, which can then be listed twice, once per kind of write.
    std::vector<TableRight> writes;
    if (!plan.readings.isEmpty())
        writes.push_back({QStringLiteral("zidian2"), TableWrite::Insert});
    if (!plan.entries.empty())
        writes.push_back({QStringLiteral("zidian1"), TableWrite::Insert});
    if (!plan.phraseRules.empty() || !plan.movedPhraseRules.empty())
        writes.push_back({QStringLiteral("zidian3"), TableWrite::Insert});
    if (!plan.replacedPhraseRules.empty() || !plan.movedPhraseRules.empty())
        writes.push_back({QStringLiteral("zidian3"), TableWrite::Delete});
    return writes;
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
    if (phraseRulesRewritten > 0)
        lines << QStringLiteral("put in reading order: %1 phrase rules").arg(phraseRulesRewritten);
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
                            const RimeImportProgress& progress, std::optional<Script> scriptSetting)
{
    const RimeImportPlan plan = planRimeImport(characters, words, readExisting(database), scriptSetting);
    // Rights are checked before any write, so missing rights stop the import with nothing written.
    requireTableRights(database, writesOf(plan));
    RimeImportReport report;
    report.characters = fileReport(characters, charactersPath);
    if (!wordsPath.isEmpty())
        report.words = fileReport(words, wordsPath);
    report.skippedCharacterLines = plan.skippedCharacterLines;
    report.skippedWordLines = plan.skippedWordLines;

    // Readings first, so an entry never names a reading that is not there yet.
    const qint64 total = plan.readings.size() + qint64(plan.entries.size()) + qint64(plan.replacedPhraseRules.size())
                         + qint64(plan.phraseRules.size()) + qint64(plan.movedPhraseRules.size());
    qint64 written = 0;
    // Each table's rows a batch at a time, each batch in its own transaction.
    // `write` writes the rows of the batch from `first` that are still to be
    // written, under the key locks the editing commands take, and gives how
    // many it wrote.
    const auto writeAll = [&](std::size_t size, qint64* touchedAll, const auto& write) {
        // The last callback gets each committed batch's count and the number its write touched.
        inBatches(database, size, write, [&](std::size_t, std::size_t count, qint64 touched) {
            // Counted once committed, so a failed batch is not reported as written.
            *touchedAll += touched;
            written += qint64(count);
            if (progress)
                progress(written, total);
        });
    };
    // Rules written again count as rewritten, not added.
    qint64 removed = 0;
    qint64 added = 0;
    qint64 moved = 0;
    const auto tellRules = [&] {
        // Rules taken out and written again count as rewritten: removed 3, added 5, moved 2 gives
        // 2 added and 5 rewritten; removed 4, added 3, moved 0 gives 0 added and 3 rewritten.
        report.phraseRulesAdded = qMax<qint64>(0, added - removed);
        report.phraseRulesRewritten = qMin(added, removed) + moved;
    };
    try {
        writeAll(std::size_t(plan.readings.size()), &report.readingsAdded, [&](std::size_t first, std::size_t count) {
            // addMissing reports how many readings it actually inserted, which becomes
            // readingsAdded.
            return ReadingTable(database).addMissing(plan.readings.mid(qsizetype(first), qsizetype(count)));
        });
        writeAll(plan.entries.size(), &report.entriesAdded, [&](std::size_t first, std::size_t count) {
            std::vector<EntryRow> entries;
            for (std::size_t i = first; i < first + count; ++i) {
                const PlannedEntry& entry = plan.entries[i];
                EntryRow row;
                row.character = entry.character;
                row.reading = entry.reading;
                // The planned priority is narrowed to the row's qint16.
                row.priority = qint16(entry.priority);
                entries.push_back(row);
            }
            return EntryTable(database).addMissing(entries);
        });
        // The import's rules out of order go first, so the ones written after
        // the rows kept stand in order; editors' rules then move after them all.
        writeAll(plan.replacedPhraseRules.size(), &removed, [&](std::size_t first, std::size_t count) {
            // The rows given carry the ids and values read into ExistingRows, and the count
            // returned is what `removed` sums.
            return PhraseRuleTable(database).removeUnchanged(rowsOf(plan.replacedPhraseRules, first, count));
        });
        writeAll(plan.phraseRules.size(), &added, [&](std::size_t first, std::size_t count) {
            std::vector<PhraseRuleRow> rules;
            for (std::size_t i = first; i < first + count; ++i) {
                const PlannedPhraseRule& rule = plan.phraseRules[i];
                // Id 0 for rows not yet stored.
                rules.push_back({0, rule.character, rule.phrase, rule.reading});
            }
            return PhraseRuleTable(database).addMissing(rules);
        });
        writeAll(plan.movedPhraseRules.size(), &moved, [&](std::size_t first, std::size_t count) {
            return PhraseRuleTable(database).moveToEnd(rowsOf(plan.movedPhraseRules, first, count));
        });
    } catch (const DatabaseError& error) {
        // The rule counts are set before the message is built, so addedText includes rules from
        // batches committed before the failure.
        tellRules();
        throw RimeImportError(error.cause() + kLineBreak
                              + QStringLiteral("import stopped; added before it stopped: %1 (run it again to add the rest)")
                                    .arg(report.addedText()));
    }
    // On success the counts cover every batch.
    tellRules();
    return report;
}

} // namespace tessaly
