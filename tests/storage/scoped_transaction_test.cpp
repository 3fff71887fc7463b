/*
 * Checks ScopedTransaction on both databases through the fixture's connection. Work committed
 * inside the scope stays, and a second connection opened from the same dictionary sees it. Work
 * left uncommitted, or cut short by a throw, is gone once the object leaves its scope, and the
 * connection stays usable afterwards.
 */
#include "storage/ScopedTransaction.h"

#include "storage/Statements.h"
#include "support/DictionaryTest.h"

#include <stdexcept>

namespace tessaly {
namespace {

class ScopedTransactionTest : public test::ConnectedDictionaryTest {
protected:
    qint64 entries() { return db->scalar(sql::kCountEntries).toLongLong(); }
    // What another connection sees once this one is done.
    qint64 entriesSeenElsewhere() { return dictionary->open().scalar(sql::kCountEntries).toLongLong(); }
    // Adds two entries for the same character, so a count of 2 shows that both writes landed and a
    // count of 0 shows that both were undone.
    void addTwo()
    {
        test::addEntry(*db, QStringLiteral("许"), QStringLiteral("heoi2"), 1);
        test::addEntry(*db, QStringLiteral("许"), QStringLiteral("hoi2"), 0);
    }
};

TEST_P(ScopedTransactionTest, CommittedWorkStays)
{
    {
        ScopedTransaction transaction(*db);
        addTwo();
        transaction.commit();
    }
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(entriesSeenElsewhere(), 2);
}

TEST_P(ScopedTransactionTest, WorkLeftUncommittedIsRolledBack)
{
    {
        ScopedTransaction transaction(*db);
        addTwo();
        EXPECT_EQ(entries(), 2); // visible inside the transaction
    }
    EXPECT_EQ(entries(), 0);
    // The connection is usable afterwards, outside any transaction.
    test::addEntry(*db, QStringLiteral("好"), QStringLiteral("hou2"), 1);
    EXPECT_EQ(entriesSeenElsewhere(), 1);
}

TEST_P(ScopedTransactionTest, AThrowHalfWayLeavesNothingWritten)
{
    const auto halfWay = [this] {
        ScopedTransaction transaction(*db);
        test::addEntry(*db, QStringLiteral("许"), QStringLiteral("heoi2"), 1);
        db->execute(QStringLiteral("insert into no_such_table values (1)"));
        transaction.commit();
    };
    // The insert into a missing table throws before commit is reached, and the count of 0 on both
    // connections shows that the earlier insert went with it.
    EXPECT_THROW(halfWay(), DatabaseError);
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(entriesSeenElsewhere(), 0);
}

TEST_P(ScopedTransactionTest, TransactionsFollowOneAnother)
{
    for (int round = 0; round < 3; ++round) {
        // Each round opens its own transaction on the same connection. Round 1 is left
        // uncommitted, so only rounds 0 and 2 stay, which gives the 2 counted elsewhere.
        ScopedTransaction transaction(*db);
        test::addEntry(*db, QStringLiteral("许"), QStringLiteral("r%1").arg(round), 0);
        if (round != 1)
            transaction.commit();
    }
    EXPECT_EQ(entriesSeenElsewhere(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ScopedTransactionTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
