/*
 * Runs `synthesiseMissingRecordings` on the `zidian2` table for both database kinds, skipping when
 * no synthetic voice is present. Each scenario fills rows whose `du` is null, empty or not audio,
 * then reads the rows back by id and checks which were stored or left alone. It also checks the
 * report's count, its list of readings that could not be synthesised, and its text. Another
 * scenario checks that work runs in batches of `kRowsPerBatch`, reports progress after each batch,
 * and checks the table again before storing.
 */
#include "audio/MissingRecordingSynthesis.h"
#include "audio/RecordingImport.h"
#include "audio/WavStream.h"
#include "storage/ScopedTransaction.h"

#include "support/DictionaryTest.h"
#include "support/SyntheticVoiceRequired.h"
#include "support/TableRows.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// `db` and `dictionary` come from the connected dictionary fixture, one per database kind.
class MissingRecordingSynthesisTest : public test::ConnectedDictionaryTest {
protected:
    // Each row's id, reading and recording, in id order.
    std::vector<test::Row> readingRows()
    {
        // Ordered by id, so index i is the i-th row inserted by the test.
        return test::rows(*db, QStringLiteral("select id, yin, du from zidian2 order by id"));
    }

    const QByteArray recorded = test::toneWav();
    // A null typed as a byte array, so `du` is stored as SQL null rather than an empty blob.
    const QVariant null = QVariant(QMetaType::fromType<QByteArray>());
};

TEST_P(MissingRecordingSynthesisTest, StoresExactlyTheMissingOnesOnTheirFirstRowAndOnlyOnce)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    test::addReading(*db, QStringLiteral("ka5"), recorded);
    test::addReading(*db, QStringLiteral("ka6"), null);
    test::addReading(*db, QStringLiteral("ka3"), QByteArray("not audio"));
    test::addReading(*db, QStringLiteral("KA6"), null);                    // a later row of ka6: never played
    test::addReading(*db, QStringLiteral("ka1"), QByteArray(""));
    test::addReading(*db, QStringLiteral("ka5"), null);                    // ka5's first row decodes
    test::addReading(*db, QStringLiteral("ccc1"), null);                   // the reader's pause
    test::addReading(*db, QStringLiteral("zzz9"), null);                   // no tone 9
    test::addReading(*db, QStringLiteral("ka2"), QByteArray("not audio"));
    // Row 9 has no reading: it is neither stored nor listed as not synthesised.
    db->execute(QStringLiteral("insert into zidian2 (yin, du) values (null, null)"));

    const MissingRecordingReport report = synthesiseMissingRecordings(*db);

    // Rows 1, 2, 4 and 8.
    EXPECT_EQ(report.stored, 4) << "ka6, ka3, ka1, ka2";
    // Listed in row order, each once.
    EXPECT_EQ(report.notSynthesised, (QStringList{QStringLiteral("ccc1"), QStringLiteral("zzz9")}));
    EXPECT_EQ(report.text(), QStringLiteral("已存入合成录音4个\r\n无法合成，未存入：ccc1、zzz9"));
    const std::vector<test::Row> rows = readingRows();
    ASSERT_EQ(rows.size(), 10u);
    const auto recording = [&](int index) { return rows[std::size_t(index)].value("du"); };
    EXPECT_EQ(recording(0).toByteArray(), recorded) << "a recording that decodes is never touched";
    for (int synthesised : {1, 2, 4, 8})
        EXPECT_TRUE(isReadableAudio(recording(synthesised).toByteArray())) << synthesised;
    for (int untouched : {3, 5, 6, 7, 9})
        EXPECT_TRUE(recording(untouched).isNull()) << untouched;

    // The stored rows now decode, so a second run stores nothing, but the readings that cannot be
    // synthesised are reported again.
    const MissingRecordingReport again = synthesiseMissingRecordings(*db);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.notSynthesised, report.notSynthesised);
    EXPECT_EQ(again.text(), QStringLiteral("已存入合成录音0个\r\n无法合成，未存入：ccc1、zzz9"));
}

// Readings one past a batch: the second batch is stored on its own, after
// checking again; a recording stored meanwhile by another writer is kept.
TEST_P(MissingRecordingSynthesisTest, BatchesCheckAgainBeforeStoring)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    QStringList readings;
    // kRowsPerBatch + 1 readings, one more than a batch.
    for (std::size_t i = 0; i <= kRowsPerBatch; ++i) {
        QString letters;
        // Spells i in base 26, lowest letter first, so every reading is distinct: 0 → "a", 27 →
        // "bb".
        for (std::size_t n = i; letters.isEmpty() || n > 0; n /= 26)
            letters += QChar(u'a' + char16_t(n % 26));
        readings << letters + QLatin1Char('1');
    }
    {
        // All rows are inserted in one transaction.
        ScopedTransaction transaction(*db);
        for (const QString& reading : readings)
            test::addReading(*db, reading, null);
        transaction.commit();
    }
    const QString last = readings.last();
    QList<std::pair<qint64, qint64>> progress;
    const MissingRecordingReport report = synthesiseMissingRecordings(*db, [&](qint64 done, qint64 total) {
        progress.append({done, total});
        // After the first batch, another connection stores a recording for the last reading before
        // the second batch is checked.
        if (progress.size() == 1) {
            Database other = dictionary->open();
            storeRecording(other, last, recorded);
        }
    });

    const qint64 all = qint64(kRowsPerBatch) + 1;
    // One progress call per batch: the full first batch, then all rows.
    EXPECT_EQ(progress, (QList<std::pair<qint64, qint64>>{{qint64(kRowsPerBatch), all}, {all, all}}));
    EXPECT_EQ(report.stored, qint64(kRowsPerBatch));
    EXPECT_TRUE(report.notSynthesised.isEmpty());
    const std::vector<test::Row> rows = readingRows();
    ASSERT_EQ(rows.size(), std::size_t(all));
    // The second batch found the other writer's recording and kept it, so only the first batch was
    // stored.
    EXPECT_EQ(rows.back().value("du").toByteArray(), recorded);
    EXPECT_TRUE(isReadableAudio(rows[kRowsPerBatch - 1].value("du").toByteArray()));
}

TEST_P(MissingRecordingSynthesisTest, AnEmptyTableStoresNothing)
{
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    int calls = 0;
    // With no rows there are no batches, so progress is never called.
    const MissingRecordingReport report = synthesiseMissingRecordings(*db, [&](qint64, qint64) { ++calls; });
    EXPECT_EQ(report.stored, 0);
    EXPECT_EQ(calls, 0);
    // Nothing failed, so the text has no second line listing readings.
    EXPECT_EQ(report.text(), QStringLiteral("已存入合成录音0个"));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, MissingRecordingSynthesisTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
