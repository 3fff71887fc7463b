/*
 * Checks over 400 seeded random data sets that each table's copy plan leaves the target exactly as
 * copying the source one row at a time does. For each table a Generator builds a target and a
 * source. test::copyRowByRow copies the source into one copy of the target and returns its count,
 * and the plan computed from the same two tables is applied to a second copy. The two copies, the
 * two counts, and the uniqueness of the plan's row writes are then compared. The seed is traced,
 * so a failing data set can be rebuilt by constructing the Generator with that seed.
 */
#include "maintenance/CopyPlan.h"
#include "support/CopyReference.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <set>

using namespace tessaly;
using namespace tessaly::sync;

namespace {

// Random tables built from a few keys in several spellings, so that duplicate
// keys, case variants, NULL and empty keys and rows only one side has all
// turn up often.
class Generator {
public:
    // Seeding makes every table a pure function of the seed and of the order of calls. The calls
    // in the test must keep their order for a seed to give the same data again.
    explicit Generator(quint32 seed) : random_(seed) {}

    // Each pool entry and NULL are equally likely: with n entries, bounded(n + 1) returns n for
    // NULL.
    NullableText key(const QStringList& pool)
    {
        const int pick = int(random_.bounded(pool.size() + 1));
        if (pick == pool.size())
            return std::nullopt;
        return pool[pick];
    }
    // NULL and the empty text each come up a quarter of the time, so the two must be kept apart.
    // The rest are one of five meaning texts, which makes repeated values common.
    NullableText text()
    {
        switch (random_.bounded(4)) {
        case 0:
            return std::nullopt;
        case 1:
            return QString(QStringLiteral(""));
        default:
            return QStringLiteral("义%1").arg(random_.bounded(5));
        }
    }
    // The same split for bytes: NULL, zero-length, or one of three short values.
    NullableBytes bytes()
    {
        switch (random_.bounded(4)) {
        case 0:
            return std::nullopt;
        case 1:
            return QByteArray("");
        default:
            return QByteArray::number(random_.bounded(3));
        }
    }
    // Picks 0, 1, 2 or either end of qint16, or NULL one time in six, so the signed extremes reach
    // the planner.
    NullableSmallInt smallInt()
    {
        static const qint16 values[] = {0, 1, 2, -32768, 32767};
        const int pick = int(random_.bounded(6));
        return pick == 5 ? NullableSmallInt() : NullableSmallInt(values[pick]);
    }
    // The upper bound is inclusive: count(most) returns 0 to most, so empty tables occur.
    int count(int most) { return int(random_.bounded(most + 1)); }

    // Ids with gaps, listed in a shuffled order.
    template <class Row, class Make>
    std::vector<Row> table(int most, Make make)
    {
        std::vector<Row> rows;
        qint64 id = 0;
        for (int i = count(most); i > 0; --i) {
            Row row = make();
            // Steps of 1 to 3 keep the ids unique and increasing but leave gaps, and the first id
            // is 1, 2 or 3.
            id += 1 + random_.bounded(3);
            row.id = id;
            rows.push_back(row);
        }
        // A Fisher–Yates shuffle, so the planner cannot rely on rows arriving in id order.
        for (qsizetype i = qsizetype(rows.size()) - 1; i > 0; --i)
            std::swap(rows[i], rows[random_.bounded(i + 1)]);
        return rows;
    }

    bool flip() { return random_.bounded(2) == 1; }

private:
    QRandomGenerator random_;
};

// The key pools mix ASCII case pairs, non-ASCII pairs that differ only in case, a character
// outside the BMP, and the empty text.
const QStringList kCharacters{QStringLiteral("好"), QStringLiteral("许"), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("𠀀"), QStringLiteral("Ǎ"), QStringLiteral("ǎ"), QStringLiteral("")};
const QStringList kReadings{QStringLiteral("ka5"), QStringLiteral("KA5"), QStringLiteral("Ka5"), QStringLiteral("hoeng1"), QStringLiteral("HOENG1"),
                            QStringLiteral("é1"),  QStringLiteral("É1"),  QStringLiteral("İ"),   QStringLiteral("i"),      QStringLiteral("")};
const QStringList kPhrases{QStringLiteral("好ab"), QStringLiteral("好AB"), QStringLiteral("许好"), QStringLiteral("")};

template <class Row>
void expectWritesAreDistinct(const TablePlan<Row>& plan)
{
    // A second insert of the same id would mean the plan writes one row twice.
    std::set<qint64> ids;
    for (const auto& update : plan.updates)
        EXPECT_TRUE(ids.insert(update.values.id).second) << "two writes to one row";
    EXPECT_GE(plan.countedWithoutWrite(), 0);
}

constexpr quint32 kDataSets = 400;

// One table's plan, applied to its target, against the row-by-row copy of
// the same source into the same target: same rows, same count, and no row
// written twice.
template <class Row, class RowByRow, class Plan, class Apply>
void expectPlanLikeRowByRow(const std::vector<Row>& target, const std::vector<Row>& source, RowByRow rowByRow,
                            Plan plan, Apply apply)
{
    // The reference changes its copy of the target in place and returns how many source rows it
    // counted.
    auto expected = target;
    const qint64 counted = rowByRow(expected, source);
    // Plans take the source first, while the reference takes the rows to change first.
    const auto planned = plan(source, target);
    // The plan is applied to its own copy, so both results start from the same target.
    auto rows = target;
    apply(rows, planned);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(planned.counted, counted);
    expectWritesAreDistinct(planned);
}

TEST(CopyPlanProperty, EveryTableEndsAsTheRowByRowCopyLeavesIt)
{
    // SCOPED_TRACE attaches the seed to every failure inside the loop.
    for (quint32 seed = 1; seed <= kDataSets; ++seed) {
        SCOPED_TRACE(seed);
        Generator g(seed);
        // The id is left 0 here because table() assigns it. The key columns come from the pools
        // and the other columns are random.
        const auto makeEntry = [&] {
            return EntryRow{0, g.key(kCharacters), g.key(kReadings), g.text(), g.text(), g.text(), g.text(),
                              g.smallInt()};
        };
        // Sources may hold more rows than targets (up to 20 against 12), so many seeds have source
        // keys the target lacks.
        const auto entriesTarget = g.table<EntryRow>(12, makeEntry);
        const auto entriesSource = g.table<EntryRow>(20, makeEntry);
        expectPlanLikeRowByRow(
            entriesTarget, entriesSource,
            [](auto& rows, const auto& source) { return test::copyRowByRow(rows, source); },
            [](const auto& source, const auto& target) { return planZidian1(source, target); },
            [](auto& rows, const auto& plan) { test::applyPlan(rows, plan); });

        const auto makeReading = [&] { return ReadingRow{0, g.text(), g.key(kReadings), g.text(), g.bytes()}; };
        const auto readingsTarget = g.table<ReadingRow>(10, makeReading);
        const auto readingsSource = g.table<ReadingRow>(16, makeReading);
        // Both option flags are random. copyRecordings also goes to the reference and to the
        // applier, so all three treat the recording column the same way.
        const Zidian2Options options{g.flip(), g.flip()};
        expectPlanLikeRowByRow(
            readingsTarget, readingsSource,
            [&](auto& rows, const auto& source) {
                return test::copyRowByRow(rows, source, options.copyRecordings);
            },
            [&](const auto& source, const auto& target) { return planZidian2(source, target, options); },
            [&](auto& rows, const auto& plan) { test::applyPlan(rows, plan, options.copyRecordings); });

        const auto makePhrase = [&] {
            return PhraseRuleRow{0, g.key(kCharacters), g.key(kPhrases), g.key(kReadings)};
        };
        const auto phrasesTarget = g.table<PhraseRuleRow>(12, makePhrase);
        const auto phrasesSource = g.table<PhraseRuleRow>(20, makePhrase);
        expectPlanLikeRowByRow(
            phrasesTarget, phrasesSource,
            [](auto& rows, const auto& source) { return test::copyRowByRow(rows, source); },
            [](const auto& source, const auto& target) { return planZidian3(source, target); },
            [](auto& rows, const auto& plan) { test::applyPlan(rows, plan); });

        // Config tables stay small: at most 3 target rows and 4 source rows.
        const auto makeConfig = [&] { return ConfigRow{0, g.text(), g.text(), g.smallInt()}; };
        const auto configTarget = g.table<ConfigRow>(3, makeConfig);
        const auto configSource = g.table<ConfigRow>(4, makeConfig);
        expectPlanLikeRowByRow(
            configTarget, configSource,
            [](auto& rows, const auto& source) { return test::copyRowByRow(rows, source); },
            [](const auto& source, const auto& target) { return planConfig(source, target); },
            [](auto& rows, const auto& plan) { test::applyPlan(rows, plan); });
    }
}

} // namespace
