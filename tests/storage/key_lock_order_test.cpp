// Writers that lock many keys at once: on the server the table's lock is
// held shared before any key's, and the keys are locked in one order whatever
// order they come in (ASCII letter case aside), so two writers locking
// overlapping keys never wait on each other in a circle. On the local file
// the write transaction itself holds every other writer out.

#include "storage/ScopedTransaction.h"
#include "support/DictionaryTest.h"

#include <QStringList>
#include <QThread>
#include <thread>

using namespace tessaly;

namespace {

const QString kTable = QStringLiteral("zidian2");

// Runs `keys`' locks in a write transaction of `database`'s own, then writes
// `reading` in it; gives the database's message when anything failed, else
// nothing.
QString lockAndWrite(Database& database, const QStringList& keys, const QString& reading)
{
    try {
        ScopedTransaction transaction(database, ScopedTransaction::Lock::Writing);
        database.lockKeys(kTable, keys);
        test::addReading(database, reading, QVariant());
        transaction.commit();
        return {};
    } catch (const DatabaseError& error) {
        return error.message();
    }
}

class KeyLockTest : public test::DictionaryTest {
protected:
    static int backendOf(Database& database)
    {
        return database.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    }

    // Waits until each of `backends` waits for a lock the program takes;
    // false (and a failure) when one still does not after a minute, so that a
    // writer that never comes to wait fails the test instead of hanging it.
    bool waitUntilWaiting(const QList<int>& backends)
    {
        Database observer = dictionary->open();
        for (int poll = 0; poll < 6000; ++poll) {
            int waiting = 0;
            for (const int backend : backends) {
                waiting += observer
                               .scalar(QStringLiteral("select count(*) from pg_locks where locktype='advisory' "
                                                      "and not granted and pid=cast(? as integer)"),
                                       {backend})
                               .toInt();
            }
            if (waiting == backends.size())
                return true;
            QThread::msleep(10);
        }
        ADD_FAILURE() << "the writers never came to wait for a lock";
        return false;
    }

    // The key locks (advisory, exclusive) `backend` holds, sorted.
    QStringList keyLocksHeldBy(int backend)
    {
        Database observer = dictionary->open();
        QStringList locks;
        observer.forEachRow(QStringLiteral("select classid || ':' || objid from pg_locks where locktype='advisory' "
                                           "and mode='ExclusiveLock' and granted and pid=cast(? as integer)"),
                            {backend}, [&](const StatementRow& row) { locks << row.text(0); });
        locks.sort();
        return locks;
    }

    // The lock of `key` as the server lists it, read off a connection that
    // holds that key's lock alone.
    QString lockOf(const QString& key)
    {
        Database probe = dictionary->open();
        QStringList locks;
        probe.withKeyLocked(kTable, key, [&] { locks = keyLocksHeldBy(backendOf(probe)); });
        EXPECT_EQ(locks.size(), 1) << key.toStdString();
        return locks.value(0);
    }
};

// Two writers lock overlapping keys given in different orders while a third
// holds a key both need; when it lets go, both finish. Taken in the order
// given, or sorted without folding the letter case, the second would hold a
// key the first needs next while waiting for one the first holds, and the
// server would end one of them as a deadlock.
class OverlappingKeyWriters : public KeyLockTest {};

TEST_P(OverlappingKeyWriters, BothFinishWhateverOrderTheirKeysComeIn)
{
    const struct {
        const char* name;
        QStringList first;
        QStringList second;
        QString held;
    } cases[] = {
        {"opposite orders", {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")},
         {QStringLiteral("k3"), QStringLiteral("k2"), QStringLiteral("k1")}, QStringLiteral("k2")},
        // Sorted as typed, upper case first, the second would lock c3 before a1.
        {"letter case differs", {QStringLiteral("c3"), QStringLiteral("a1"), QStringLiteral("b2")},
         {QStringLiteral("b2"), QStringLiteral("C3"), QStringLiteral("a1")}, QStringLiteral("b2")},
        {"one key repeated in two spellings", {QStringLiteral("x1"), QStringLiteral("Y2"), QStringLiteral("z3"),
                                               QStringLiteral("X1")},
         {QStringLiteral("Z3"), QStringLiteral("y2"), QStringLiteral("x1"), QStringLiteral("z3")},
         QStringLiteral("Y2")},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        Database holder = dictionary->open();
        Database first = dictionary->open();
        Database second = dictionary->open();
        // Asked before the writers start: a connection serves one thread at a time.
        const QList<int> writers = GetParam() == DatabaseKind::Remote
            ? QList<int>{backendOf(first), backendOf(second)}
            : QList<int>();
        QString firstFailed;
        QString secondFailed;
        {
            ScopedTransaction holding(holder, ScopedTransaction::Lock::Writing);
            holder.lockKeys(kTable, {c.held});
            // The first writer waits for the held key before the second
            // starts, so which of them has the keys they share is fixed. The
            // local file shows no waiters: there each writer waits for the
            // file's write lock, which the holder lets go of at once.
            std::thread firstWriter(
                [&] { firstFailed = lockAndWrite(first, c.first, QStringLiteral("first%1").arg(round)); });
            if (!writers.isEmpty())
                waitUntilWaiting(writers.mid(0, 1));
            std::thread secondWriter(
                [&] { secondFailed = lockAndWrite(second, c.second, QStringLiteral("second%1").arg(round)); });
            if (!writers.isEmpty())
                waitUntilWaiting(writers);
            holding.commit();
            firstWriter.join();
            secondWriter.join();
        }
        EXPECT_EQ(firstFailed.toStdString(), "");
        EXPECT_EQ(secondFailed.toStdString(), "");
        EXPECT_EQ(holder.scalar(QStringLiteral("select count(*) from zidian2 where yin in (?, ?)"),
                                {QStringLiteral("first%1").arg(round), QStringLiteral("second%1").arg(round)})
                      .toInt(),
                  2);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, OverlappingKeyWriters, TESSALY_BOTH_DATABASES, test::kindName);

// What a writer holds while it waits shows the order it takes its locks in.
class ServerKeyLocks : public KeyLockTest {};

TEST_P(ServerKeyLocks, KeysAreLockedInOneOrderAsTheyCompare)
{
    // Folded and sorted: a1 B2 | c3 D4. Waiting for c3, the writer holds the
    // keys before it and none after, whichever order and case they came in.
    const QString held = QStringLiteral("C3");
    const QStringList expected = QStringList{lockOf(QStringLiteral("a1")), lockOf(QStringLiteral("b2"))};
    const QString after = lockOf(QStringLiteral("d4"));

    Database holder = dictionary->open();
    Database writer = dictionary->open();
    const int writerBackend = backendOf(writer);
    QString failed;
    QStringList heldWhileWaiting;
    {
        ScopedTransaction holding(holder, ScopedTransaction::Lock::Writing);
        holder.lockKeys(kTable, {held});
        std::thread writing([&] {
            failed = lockAndWrite(writer, {QStringLiteral("D4"), QStringLiteral("c3"), QStringLiteral("a1"),
                                           QStringLiteral("B2")},
                                  QStringLiteral("w1"));
        });
        if (waitUntilWaiting({writerBackend}))
            heldWhileWaiting = keyLocksHeldBy(writerBackend);
        holding.commit();
        writing.join();
    }
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(heldWhileWaiting.join(u' ').toStdString(), sortedExpected.join(u' ').toStdString());
    EXPECT_FALSE(heldWhileWaiting.contains(after));
    EXPECT_EQ(failed.toStdString(), "");
}

// A writer that holds the whole table keeps out every key writer, which
// waits for the table's shared lock holding no key lock at all: holding one,
// it could block a writer that already holds the table and waits for that key.
TEST_P(ServerKeyLocks, TheTableLockIsTakenSharedBeforeAnyKeyLock)
{
    Database holder = dictionary->open();
    Database writer = dictionary->open();
    const int writerBackend = backendOf(writer);
    QString failed;
    QStringList heldWhileWaiting{QStringLiteral("not read")};
    QString waitedFor;
    {
        ScopedTransaction holding(holder, ScopedTransaction::Lock::Writing);
        holder.lockTable(kTable);
        std::thread writing([&] {
            failed = lockAndWrite(writer, {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("w1"));
        });
        if (waitUntilWaiting({writerBackend})) {
            heldWhileWaiting = keyLocksHeldBy(writerBackend);
            Database observer = dictionary->open();
            waitedFor = observer
                            .scalar(QStringLiteral("select mode from pg_locks where locktype='advisory' and not granted "
                                                   "and pid=cast(? as integer)"),
                                    {writerBackend})
                            .toString();
        }
        holding.commit();
        writing.join();
    }
    EXPECT_EQ(heldWhileWaiting.join(u' ').toStdString(), "");
    EXPECT_EQ(waitedFor.toStdString(), "ShareLock");
    EXPECT_EQ(failed.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(RemoteOnly, ServerKeyLocks, ::testing::Values(DatabaseKind::Remote), test::kindName);

} // namespace
