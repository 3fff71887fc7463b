#include "base/BulkReport.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Each row is counted once, as done or as failed, whatever the order.
TEST(BulkReport, CountsEachRowOnceAsDoneOrFailed)
{
    struct Case {
        const char* name;
        QString rows; // 'd' done, 'f' failed, in order
        qint64 done;
        qint64 failed;
    };
    const Case cases[] = {
        {"nothing", QString(), 0, 0},
        {"all done", QStringLiteral("ddd"), 3, 0},
        {"all failed", QStringLiteral("ff"), 0, 2},
        {"failure first", QStringLiteral("fdd"), 2, 1},
        {"failure last", QStringLiteral("ddf"), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulkReport report;
        int failures = 0;
        for (const QChar row : c.rows) {
            if (row == QLatin1Char('d'))
                report.rowDone();
            else
                report.rowFailed(QStringLiteral("row %1").arg(++failures));
        }
        EXPECT_EQ(report.done(), c.done);
        EXPECT_EQ(report.failed(), c.failed);
        EXPECT_EQ(report.messages().size(), c.failed);
    }
}

TEST(BulkReport, CountsPastSixteenBitsAndAddsReports)
{
    BulkReport first;
    for (int i = 0; i < 32768; ++i)
        first.rowDone();
    EXPECT_EQ(first.done(), 32768);

    BulkReport second;
    second.rowFailed(QStringLiteral("duplicate key"));
    second.note(QStringLiteral("server restarted"));
    second.rowDone();
    first.add(second);
    EXPECT_EQ(first.done(), 32769);
    EXPECT_EQ(first.failed(), 1);
    EXPECT_EQ(first.messages(), (QStringList{QStringLiteral("duplicate key"), QStringLiteral("server restarted")}));

    // Rows counted many at once, past 32 bits, with the batch's reason noted once.
    BulkReport batches;
    batches.rowsDone(std::int64_t(1) << 32);
    batches.rowsFailed(3);
    batches.note(QStringLiteral("batch failed"));
    EXPECT_EQ(batches.done(), std::int64_t(1) << 32);
    EXPECT_EQ(batches.failed(), 3);
    EXPECT_EQ(batches.messages(), QStringList{QStringLiteral("batch failed")});
}

} // namespace
} // namespace tessaly
