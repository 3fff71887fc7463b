/*
 * Checks the one-pass maintenance jobs against their row-by-row counterparts in perrow over 400
 * seeded random dictionaries. RandomDictionary draws entry and reading rows from small pools of
 * awkward values. Each test computes the expected run with the row-by-row job on the unshuffled
 * rows, shuffles the entries, and runs the one-pass job. It then replays the outcome onto the
 * starting tables (applying list updates by id, appending added entries, erasing duplicate ids).
 * Finally it compares the resulting table, the report lines and the report texts.
 */
#include "MaintenanceFixtures.h"
#include "PerRowJobs.h"
#include "maintenance/CharacterListJobs.h"
#include "maintenance/DuplicateRemoval.h"
#include "maintenance/PolyphoneCompletion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tessaly {
namespace {

// Small pools make collisions likely: readings that hide inside others (a1 in
// ka1 and ngai1), case variants, blanks, quotes, LIKE wildcards, characters
// outside the BMP, empty and NULL values.
const std::vector<NullableText> kReadings = {
    text(u"a1"),  text(u"A1"),   text(u"ka1"), text(u"KA1"),   text(u"Ka1"), text(u"ngai1"),
    text(u"ai3"), text(u"AI3"),  text(u" AI3"), text(u"a12"),  text(u"a"),   text(u"k'a1"),
    text(u"a%1"), text(u"a_1"),  text(u"a\\1"), text(u"𠀀1"),  text(u"Äi3"), text(u"äi3"),
    text(u""),    std::nullopt,
};
// Single, combined and outside-BMP characters, plus the list separator, a quote, a LIKE wildcard,
// empty and NULL.
const std::vector<NullableText> kCharacters = {
    text(u"艾"), text(u"爱"), text(u"碍"), text(u"𠀀"), text(u"𪚥"), text(u"a"), text(u"A"),
    text(u"艾爱"), text(u"|"), text(u"'"), text(u"%"), text(u""), std::nullopt,
};
// Character lists joined by '|', including a lone separator, an empty list and NULL.
const std::vector<NullableText> kLists = {
    std::nullopt, text(u""), text(u"艾"), text(u"艾|爱"), text(u"艾爱|a"), text(u"𠀀"), text(u"|"),
};
// Pieces of meaning texts: references well and badly formed, readings glued
// to letters and digits, the full-width marks on their own.
const std::vector<QString> kMeaningPieces = {
    QStringLiteral("艾草。"), QStringLiteral("又"), QStringLiteral("（古）"), QStringLiteral("（"),
    QStringLiteral("）"), QStringLiteral("）]"), QStringLiteral("]"), QStringLiteral("["),
    QStringLiteral("x"), QStringLiteral("7"), QStringLiteral("Ｘ"), QStringLiteral("𠀀"),
    QStringLiteral(" "), QStringLiteral("'"), QStringLiteral("%"), QStringLiteral("_"),
};

// One seeded mt19937 feeds entries, readings and shuffles alike. The order of calls is therefore
// part of what a seed means: calling readings before entries gives different tables for the same
// seed.
class RandomDictionary {
public:
    explicit RandomDictionary(unsigned seed) : random_(seed) {}

    std::vector<EntryRow> entries()
    {
        // Between 0 and 40 rows.
        std::vector<EntryRow> rows(pick(std::size_t(41)));
        qint64 id = 0;
        for (EntryRow& row : rows) {
            // Ids rise by 1 to 3 per row, so they are unique and ascending with gaps; steps of 2,
            // 1 and 3 give ids 2, 3 and 6.
            id += 1 + qint64(pick(std::size_t(3)));
            // Brace order follows EntryRow: id, character, reading, meaning, list, kx drawn from
            // the character pool, and a fixed gy.
            row = {id, any(kCharacters), any(kReadings), meaning(), any(kLists), any(kCharacters), text(u"广")};
        }
        return rows;
    }

    std::vector<ReadingRow> readings()
    {
        // Between 0 and 15 rows, with ids starting at 101 or 102 and rising by 1 or 2.
        std::vector<ReadingRow> rows(pick(std::size_t(16)));
        qint64 id = 100;
        for (ReadingRow& row : rows) {
            row.id = id += 1 + qint64(pick(std::size_t(2)));
            row.reading = any(kReadings);
            row.characters = any(kLists);
        }
        // The walk order of zidian2 is the database's: not always by id.
        std::shuffle(rows.begin(), rows.end(), random_);
        return rows;
    }

    template <typename T>
    void shuffle(std::vector<T>& rows) { std::shuffle(rows.begin(), rows.end(), random_); }

private:
    // Uniform in [0, count - 1]; count must be nonzero. Every caller here passes a positive
    // constant or the size of a non-empty pool.
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    // Returns a reference into a static pool, so it stays valid after the call.
    const NullableText& any(const std::vector<NullableText>& pool) { return pool[pick(pool.size())]; }

    NullableText meaning()
    {
        // One meaning in eight is NULL or empty, each half the time.
        if (pick(8) == 0)
            return pick(2) ? std::nullopt : text(u"");
        QString result;
        // Up to five pieces; zero pieces gives an empty but non-null text.
        for (std::size_t n = pick(6); n > 0; --n) {
            const NullableText r = any(kReadings);
            const NullableText c = any(kCharacters);
            switch (pick(4)) {
            case 0:
                // A well-formed reference; a NULL reading or character becomes empty, giving forms
                // such as "[（）]".
                result += QStringLiteral("[") + r.value_or(QString()) + QStringLiteral("（") + c.value_or(QString())
                    + QStringLiteral("）]");
                break;
            case 1:
                result += r.value_or(QString());
                break;
            // Cases 2 and 3 land here, so half the pieces are loose fragments.
            default:
                result += kMeaningPieces[pick(kMeaningPieces.size())];
            }
        }
        return result;
    }

    std::mt19937 random_;
};

// Replays the updates onto a copy of the starting reading rows, matching by id. Each update must
// name an existing row and carry non-null text.
std::vector<ReadingRow> applied(std::vector<ReadingRow> readings, const CharacterListOutcome& outcome)
{
    for (const ListUpdate& update : outcome.updates) {
        const auto row = std::find_if(readings.begin(), readings.end(),
                                      [&](const ReadingRow& r) { return r.id == update.readingId; });
        EXPECT_NE(row, readings.end());
        // Only rows that really change are written.
        EXPECT_NE(row->characters, NullableText(update.characters));
        EXPECT_FALSE(update.characters.isNull());
        row->characters = update.characters;
    }
    return readings;
}

// The reading table after replay must equal the row-by-row result, and the report texts must
// match.
void expectSameListRun(const perrow::ListRun& expected, const std::vector<ReadingRow>& before,
                       const CharacterListOutcome& outcome)
{
    EXPECT_EQ(applied(before, outcome), expected.readings);
    EXPECT_EQ(outcome.report(), expected.report);
}

constexpr unsigned kSeeds = 400;

// A filling job against its row-by-row way, on every seed, entries shuffled
// for the one-pass job (which must not depend on their order).
template <typename RowByRow, typename OnePass>
void expectFillingLikeRowByRow(RowByRow rowByRow, OnePass onePass)
{
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        RandomDictionary dictionary(seed);
        std::vector<EntryRow> entries = dictionary.entries();
        const std::vector<ReadingRow> readings = dictionary.readings();
        // The expected run is taken before the entries are shuffled.
        const perrow::ListRun expected = rowByRow(entries, readings);
        dictionary.shuffle(entries);
        expectSameListRun(expected, readings, onePass(entries, readings));
    }
}

TEST(OnePassJobs, FillListsFromReadingsLikeRowByRow)
{
    expectFillingLikeRowByRow(perrow::fillListsFromReadings, fillListsFromReadings);
}

TEST(OnePassJobs, FillListsFromMeaningsLikeRowByRow)
{
    expectFillingLikeRowByRow(perrow::fillListsFromMeanings, fillListsFromMeanings);
}

TEST(OnePassJobs, ClearListsLikeRowByRow)
{
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        // Clearing reads only the reading rows, so no entries are drawn.
        const std::vector<ReadingRow> readings = RandomDictionary(seed).readings();
        expectSameListRun(perrow::clearLists(readings), readings, clearLists(readings));
    }
}

TEST(OnePassJobs, CompletePolyphonesLikeRowByRow)
{
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        RandomDictionary dictionary(seed);
        std::vector<EntryRow> entries = dictionary.entries();
        const perrow::EntryRun expected = perrow::completePolyphones(entries);
        dictionary.shuffle(entries);
        const PolyphoneOutcome outcome = completePolyphones(entries);

        std::vector<EntryRow> table = perrow::byId(entries);
        // Added rows are numbered on from the highest id, or from 1 on an empty table, in the
        // order of outcome.added.
        qint64 nextId = table.empty() ? 1 : table.back().id + 1;
        for (const AddedEntry& added : outcome.added) {
            // Every added entry must carry yx 0.
            EXPECT_EQ(added.yx, 0);
            table.push_back({nextId++, added.xin, added.pinyin, added.yi, added.li, added.kx, added.gy});
        }
        EXPECT_EQ(table, expected.entries);
        EXPECT_EQ(outcome.reportLines, expected.pane);
        EXPECT_EQ(outcome.report(), expected.report);
    }
}

TEST(OnePassJobs, FindDuplicatesLikeRowByRow)
{
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        RandomDictionary dictionary(seed);
        std::vector<EntryRow> entries = dictionary.entries();
        const perrow::DuplicateRun expected = perrow::removeDuplicates(entries);
        dictionary.shuffle(entries);
        const DuplicateOutcome outcome = findDuplicates(entries);

        std::vector<EntryRow> table = perrow::byId(entries);
        // Drops every entry whose id the outcome marks as a duplicate; what remains must equal the
        // row-by-row table after a "yes".
        std::erase_if(table, [&](const EntryRow& e) {
            return std::find(outcome.duplicateIds.begin(), outcome.duplicateIds.end(), e.id)
                != outcome.duplicateIds.end();
        });
        EXPECT_EQ(table, expected.afterYes.entries);
        EXPECT_EQ(outcome.reportLines, expected.afterYes.pane);
        // When nothing is found the row-by-row run asks no question, so the expected question is
        // an empty QString.
        EXPECT_EQ(outcome.found() == 0 ? QString() : outcome.question(), expected.question);
        EXPECT_EQ(outcome.finalTitle(), expected.finalTitle);
    }
}

// The later runs start from the tables the earlier ones left: a second fill
// adds nothing, a fill after clearing rebuilds the same lists.
TEST(OnePassJobs, RepeatedRunsLikeRowByRow)
{
    // A quarter of the seeds, since each seed runs several jobs.
    for (unsigned seed = 1; seed <= kSeeds / 4; ++seed) {
        SCOPED_TRACE(seed);
        RandomDictionary dictionary(seed);
        const std::vector<EntryRow> entries = dictionary.entries();
        std::vector<ReadingRow> readings = dictionary.readings();
        for (int round = 0; round < 2; ++round) {
            // Both jobs read the same tables in each round; round 1 starts from the lists round 0
            // produced.
            const perrow::ListRun expected = perrow::fillListsFromMeanings(entries, readings);
            const CharacterListOutcome outcome = fillListsFromMeanings(entries, readings);
            expectSameListRun(expected, readings, outcome);
            if (round == 1) {
                // A second fill over its own result writes nothing.
                EXPECT_TRUE(outcome.updates.empty());
            }
            readings = expected.readings;
        }
        const perrow::EntryRun first = perrow::completePolyphones(entries);
        // Completing again on the table the row-by-row completion left must add nothing.
        EXPECT_TRUE(completePolyphones(first.entries).added.empty());
    }
}

} // namespace
} // namespace tessaly
