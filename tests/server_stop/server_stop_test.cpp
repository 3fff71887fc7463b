// A job whose PostgreSQL server stops half way (a maintenance job, the Rime
// import): it ends with the server's error and says what it wrote; what it
// wrote stays whole, and a second run finishes the work.

#include "editing/RimeImport.h"
#include "maintenance/MaintenanceJobs.h"
#include "support/DictionaryTest.h"
#include "support/ServerControl.h"

using namespace tessaly;
using namespace tessaly::test;

namespace {

class ServerStopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        // A skip in SetUp means the test body does not run.
        if (!serverControlKnown())
            GTEST_SKIP() << "the test server's pg_ctl is not known (run through scripts/with-postgres.sh)";
        dictionary = std::make_unique<TestDictionary>(DatabaseKind::Remote);
    }

    // Runs `job` and stops the server once its first batch is written.
    template <typename Job>
    QString stoppedAfterFirstBatch(Job job)
    {
        // Opened while the server is up; the stop inside the callback then cuts this connection
        // mid-job.
        Database database = dictionary->open();
        bool stopped = false;
        QString message;
        try {
            job(database, [&stopped](qint64, qint64, const QString&) {
                // std::exchange returns the old flag, so only the first progress report stops the
                // server.
                if (!std::exchange(stopped, true))
                    stopTestServer();
            });
        } catch (const MaintenanceError& error) {
            message = error.message();
        }
        // Restarted before returning, even when the job did not throw and the message is empty, so
        // count() and later opens can reach the server.
        startTestServer();
        return message;
    }

    // Opens a new connection each time, since the job's connection died with the server.
    qint64 count(const QString& sql) { return dictionary->open().scalar(sql).toLongLong(); }

    std::unique_ptr<TestDictionary> dictionary;
};

TEST_F(ServerStopTest, ListJobKeepsWholeBatchesAndARerunCompletes)
{
    {
        Database database = dictionary->open();
        // 1200 entries, each with its own reading r0 to r1199.
        for (int i = 0; i < 1200; ++i) {
            const QString reading = QStringLiteral("r%1").arg(i);
            addEntry(database, QStringLiteral("字"), reading, 0);
            addReading(database, reading, QVariant());
        }
    }
    const QString message = stoppedAfterFirstBatch([](Database& database, const BatchProgress& progress) {
        runListJob(database, ListJob::FromReadings, progress);
    });
    EXPECT_TRUE(message.endsWith(QStringLiteral("\r\n任务已停止，此前已写入500个读音的字形"))) << message.toStdString();
    EXPECT_FALSE(message.startsWith(QStringLiteral("\r\n"))) << "the server's own error comes first";
    // 500 rows means exactly the first batch was committed and nothing of the second.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian2 where xin='字'")), 500);

    Database database = dictionary->open();
    // The rerun handles all 1200, and the count of 1200 afterwards shows that the first 500 were
    // not written twice.
    EXPECT_EQ(runListJob(database, ListJob::FromReadings, {}).report(), QStringLiteral("完成，共处理:1200"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian2 where xin='字'")), 1200);
}

TEST_F(ServerStopTest, DeletionKeepsWholeBatchesAndARerunCompletes)
{
    {
        Database database = dictionary->open();
        // The bound is inclusive, so there are 1201 identical rows: one to keep and 1200
        // duplicates.
        for (int i = 0; i <= 1200; ++i)
            addEntry(database, QStringLiteral("艾"), QStringLiteral("ai3"), 0);
    }
    const QString message = stoppedAfterFirstBatch([](Database& database, const BatchProgress& progress) {
        deleteDuplicates(database, findDuplicateEntries(database), progress);
    });
    EXPECT_TRUE(message.endsWith(QStringLiteral("\r\n任务已停止，此前已删除500个重复字"))) << message.toStdString();
    // 1201 minus the 500 deleted leaves 701.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 701);

    Database database = dictionary->open();
    const DuplicateOutcome rest = findDuplicateEntries(database);
    // 701 rows hold 700 duplicates of the one that stays.
    EXPECT_EQ(rest.found(), 700);
    EXPECT_EQ(deleteDuplicates(database, rest, {}), 700);
    // The smallest and largest id are equal only when a single row is left.
    EXPECT_EQ(count(QStringLiteral("select min(id) from zidian1")), count(QStringLiteral("select max(id) from zidian1")));
}

TEST_F(ServerStopTest, RimeImportSaysWhatItAddedAndARerunCompletes)
{
    QByteArray characters("---\nname: t\n...\n");
    for (int i = 0; i < 1200; ++i)
        characters += (QString(QChar(0x4e00 + i)) + QStringLiteral("\tjat%1\n").arg(i % 2)).toUtf8();
    const RimeDictionary dictionaryFile = parseRimeDictionary(characters, QStringLiteral("c.dict.yaml"));

    QString message;
    {
        Database database = dictionary->open();
        int batches = 0;
        try {
            // The readings' batch, then the first of the entries.
            importRime(database, dictionaryFile, QStringLiteral("c.dict.yaml"), {}, {}, [&batches](qint64, qint64) {
                // The second progress report comes after the readings batch and the first entries
                // batch, as the expected 500 entries and 2 readings show.
                if (++batches == 2)
                    stopTestServer();
            });
        } catch (const RimeImportError& error) {
            message = error.message();
        }
        startTestServer();
    }
    EXPECT_TRUE(message.endsWith(QStringLiteral("\r\nimport stopped; added before it stopped: 500 entries, 2 readings, "
                                                "0 phrase rules (run it again to add the rest)")))
        << message.toStdString();
    EXPECT_FALSE(message.startsWith(QStringLiteral("\r\n"))) << "the server's own error comes first";
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 500);

    Database database = dictionary->open();
    const RimeImportReport rest = importRime(database, dictionaryFile, QStringLiteral("c.dict.yaml"), {}, {});
    // The rerun adds the remaining 700 entries and no readings, since both readings already exist.
    EXPECT_EQ(rest.addedText(), QStringLiteral("700 entries, 0 readings, 0 phrase rules"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 1200);
}

} // namespace
