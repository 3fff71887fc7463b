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
        EXPECT_EQ(report.causes().size(), c.failed);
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
    ASSERT_EQ(first.causes().size(), 2);
    EXPECT_EQ(first.causes()[0].message, QStringLiteral("duplicate key"));
    EXPECT_EQ(first.causes()[1].rows, 0);

    // Rows counted many at once, past 32 bits.
    BulkReport batches;
    batches.rowsDone(std::int64_t(1) << 32);
    batches.rowsFailed((std::int64_t(1) << 32) + 1, QStringLiteral("batch failed"));
    EXPECT_EQ(batches.done(), std::int64_t(1) << 32);
    EXPECT_EQ(batches.failed(), (std::int64_t(1) << 32) + 1);
    EXPECT_EQ(batches.causesText(), QStringLiteral("原因（4294967297个）：batch failed"));
}

// The same cause hit many rows: it is told once, with how many, in the order
// the causes first happened, also across reports added together.
TEST(BulkReport, GathersEachDistinctCauseOnceWithItsRows)
{
    BulkReport report;
    report.rowFailed(QStringLiteral("b"));
    report.rowFailed(QStringLiteral("a"));
    report.rowFailed(QStringLiteral("b"));
    report.rowsFailed(5, QStringLiteral("a"));
    BulkReport later;
    later.rowFailed(QStringLiteral("c"));
    later.rowFailed(QStringLiteral("b"));
    later.note(QStringLiteral("a"));
    report.add(later);
    EXPECT_EQ(report.failed(), 10);
    EXPECT_EQ(report.causesText(),
              QStringLiteral("原因（3个）：b\r\n原因（6个）：a\r\n原因（1个）：c"));
    // Near misses are different causes: a letter's case, a trailing space.
    BulkReport near;
    near.rowFailed(QStringLiteral("x"));
    near.rowFailed(QStringLiteral("X"));
    near.rowFailed(QStringLiteral("x "));
    EXPECT_EQ(near.causes().size(), 3);
}

// Nothing failed: nothing to say. A cause that hit no counted row is told
// without a count; a message of several lines is one line in the report.
// Three causes are shown; from the fourth on, only how many more there are.
TEST(BulkReport, CausesTextShowsTheFirstFewOnOneLineEach)
{
    BulkReport none;
    none.rowsDone(3);
    EXPECT_EQ(none.causesText(), QString());

    BulkReport unread;
    unread.note(QStringLiteral("server closed the connection unexpectedly\n\tThis probably means..."));
    EXPECT_EQ(unread.causesText(), QStringLiteral("原因：server closed the connection unexpectedly This probably means..."));

    struct Case {
        int causes;
        const char* text;
    };
    const Case cases[] = {
        {3, "原因（1个）：c1\r\n原因（1个）：c2\r\n原因（1个）：c3"},
        {4, "原因（1个）：c1\r\n原因（1个）：c2\r\n原因（1个）：c3\r\n另有1种原因"},
        {6, "原因（1个）：c1\r\n原因（1个）：c2\r\n原因（1个）：c3\r\n另有3种原因"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.causes);
        BulkReport report;
        for (int i = 1; i <= c.causes; ++i)
            report.rowFailed(QStringLiteral("c%1").arg(i));
        EXPECT_EQ(report.causesText(), QString::fromUtf8(c.text));
    }
}

} // namespace
} // namespace tessaly
