/*
 * Tests UserFile, the learner's SQLite file that holds history, word lists, preferences and clip
 * loudness, by opening a new file in a temporary folder for each test. Several tests also open the
 * same path with Database::openLocal, either to write rows or change the schema version directly,
 * or to hold a write lock as another copy of the program would. Times are passed to record()
 * explicitly as offsets from a fixed noon, so ordering, merging and day boundaries do not depend
 * on the clock. The tests also cover files the program must refuse, files it can only read, busy
 * files, and upgrading a file with an older schema.
 */
#include "storage/NativeConnection.h"
#include "storage/ScopedTransaction.h"
#include "storage/UserFile.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

using namespace tessaly;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class UserFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("user.sqlite")); }
    // Each call opens a new UserFile on the same path, so a test can reopen the file to check what
    // was written to disk.
    UserFile open() const { return UserFile::open(path()); }

    // Flattens entries to "kind text" strings, so a whole history can be compared in one
    // expectation.
    static QStringList texts(const std::vector<HistoryEntry>& entries)
    {
        QStringList list;
        for (const HistoryEntry& entry : entries)
            list << entry.kind + QLatin1Char(' ') + entry.text;
        return list;
    }

    QTemporaryDir dir;
    // A fixed base time; the tests add seconds or days to it so that every entry has a known
    // order.
    const QDateTime noon{QDate(2026, 12, 13), QTime(12, 0)};
};

TEST_F(UserFileTest, HistoryMergesRepeatsAndKeepsTheNewest)
{
    UserFile file = open();
    file.record(QStringLiteral("lookup"), s(u"行"), QStringLiteral("local"), noon);
    // Same kind, text and source as the entry just before, so this record merges into it instead
    // of adding a row.
    file.record(QStringLiteral("lookup"), s(u"行"), QStringLiteral("local"), noon.addSecs(60));
    file.record(QStringLiteral("play"), QStringLiteral("hang4"), QStringLiteral("local"), noon.addSecs(70));
    file.record(QStringLiteral("lookup"), s(u"行"), QStringLiteral("local"), noon.addSecs(80));
    // Near misses of a repeat: another database, another kind.
    file.record(QStringLiteral("lookup"), s(u"行"), QStringLiteral("remote"), noon.addSecs(90));
    file.record(QStringLiteral("play"), s(u"行"), QStringLiteral("remote"), noon.addSecs(95));
    const std::vector<HistoryEntry> entries = file.history(10);
    // History is newest first: remote play +95, remote lookup +90, local lookup +80, play hang4
    // +70, and the merged lookup at +60. The +80 lookup does not merge with the +60 one because
    // the play at +70 comes between them.
    EXPECT_EQ(texts(entries), (QStringList{s(u"play 行"), s(u"lookup 行"), s(u"lookup 行"), QStringLiteral("play hang4"),
                                           s(u"lookup 行")}));
    // The merged entry moved to its last time.
    EXPECT_EQ(entries.back().at, noon.addSecs(60));
    // The remote lookup stays a separate row even though it comes straight after a local lookup of
    // the same text.
    EXPECT_EQ(entries[1].source, QStringLiteral("remote"));
    // The argument limits the number of rows returned, and a limit of zero returns none.
    EXPECT_EQ(file.history(2).size(), 2u);
    EXPECT_TRUE(file.history(0).empty());
}

TEST_F(UserFileTest, HistoryCapAtItsValueAndOnePast)
{
    UserFile file = open();
    {
        // All but the last in one transaction of the file's own statements, for speed.
        Database raw = Database::openLocal(path());
        ScopedTransaction transaction(raw);
        // Writes kHistoryKept - 1 rows directly, with texts "0" upward at noon plus i seconds, so
        // one more record reaches the cap exactly.
        for (int i = 0; i < UserFile::kHistoryKept - 1; ++i)
            raw.execute(QStringLiteral("insert into history (at, kind, text, source) values (?, 'lookup', ?, 'local')"),
                        {noon.addSecs(i).toMSecsSinceEpoch(), QString::number(i)});
        transaction.commit();
    }
    file.record(QStringLiteral("lookup"), QStringLiteral("9999"), QStringLiteral("local"), noon.addDays(1));
    // At exactly the cap nothing is dropped, even when more rows are asked for.
    EXPECT_EQ(file.history(UserFile::kHistoryKept + 5).size(), std::size_t(UserFile::kHistoryKept));
    // One row past the cap drops the oldest row, "0". This record has the same time as "9999", and
    // the later insert still comes first.
    file.record(QStringLiteral("lookup"), QStringLiteral("last"), QStringLiteral("local"), noon.addDays(1));
    const std::vector<HistoryEntry> kept = file.history(UserFile::kHistoryKept + 5);
    EXPECT_EQ(kept.size(), std::size_t(UserFile::kHistoryKept));
    EXPECT_EQ(kept.front().text, QStringLiteral("last"));
    EXPECT_EQ(kept[1].text, QStringLiteral("9999"));
    EXPECT_EQ(kept.back().text, QStringLiteral("1")); // the oldest went
}

TEST_F(UserFileTest, ClearingWholeOrOneDay)
{
    UserFile file = open();
    const QDate day(2026, 12, 13);
    // These four times sit a millisecond or less on each side of the day's two boundaries.
    file.record(QStringLiteral("lookup"), QStringLiteral("a"), QStringLiteral("local"), QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)));
    file.record(QStringLiteral("lookup"), QStringLiteral("b"), QStringLiteral("local"), QDateTime(day, QTime(0, 0)));
    file.record(QStringLiteral("lookup"), QStringLiteral("c"), QStringLiteral("local"), QDateTime(day, QTime(23, 59, 59, 999)));
    file.record(QStringLiteral("lookup"), QStringLiteral("d"), QStringLiteral("local"), QDateTime(day.addDays(1), QTime(0, 0)));
    // Clearing the day removes both b at 00:00 and c at 23:59:59.999, and keeps a and d just
    // outside the day.
    file.clearHistoryOn(day);
    EXPECT_EQ(texts(file.history(10)), (QStringList{QStringLiteral("lookup d"), QStringLiteral("lookup a")}));
    file.clearHistory();
    EXPECT_TRUE(file.history(10).empty());
}

TEST_F(UserFileTest, ListsAddRemoveRenameDelete)
{
    UserFile file = open();
    EXPECT_TRUE(file.lists().isEmpty());
    // A new item returns true. A null reading stands for every reading, so the three adds here are
    // three separate items.
    EXPECT_TRUE(file.add(s(u"生字本"), s(u"行"), QStringLiteral("hang4"), QStringLiteral("walk")));
    EXPECT_TRUE(file.add(s(u"生字本"), s(u"行"), std::nullopt, QString()));
    EXPECT_TRUE(file.add(s(u"生字本"), s(u"行"), QStringLiteral("hong4"), QString()));
    // The same character and reading again replaces the note only; so does "all readings".
    EXPECT_FALSE(file.add(s(u"生字本"), s(u"行"), QStringLiteral("hang4"), QStringLiteral("go")));
    EXPECT_FALSE(file.add(s(u"生字本"), s(u"行"), std::nullopt, QStringLiteral("all")));
    // Items keep the order in which they were first added, and a repeated add only changes the
    // note.
    EXPECT_EQ(file.items(s(u"生字本")),
              (std::vector<WordListItem>{{s(u"行"), QStringLiteral("hang4"), QStringLiteral("go")},
                                         {s(u"行"), std::nullopt, QStringLiteral("all")},
                                         {s(u"行"), QStringLiteral("hong4"), QString()}}));
    EXPECT_TRUE(file.createList(QStringLiteral("other")));
    EXPECT_FALSE(file.createList(QStringLiteral("other")));
    // Lists come back with their item counts, in creation order. createList refuses a name that
    // already exists.
    EXPECT_EQ(file.lists(), (QList<WordListSummary>{{s(u"生字本"), 3}, {QStringLiteral("other"), 0}}));
    // Renaming fails when the new name is taken or the old one is missing.
    EXPECT_FALSE(file.renameList(QStringLiteral("other"), s(u"生字本")));
    EXPECT_FALSE(file.renameList(QStringLiteral("missing"), QStringLiteral("x")));
    EXPECT_TRUE(file.renameList(QStringLiteral("other"), QStringLiteral("Other")));
    // remove drops every item of the character whatever its reading and returns how many it
    // removed. A second call, or a call on a missing list, returns 0.
    EXPECT_EQ(file.remove(s(u"生字本"), s(u"行")), 3);
    EXPECT_EQ(file.remove(s(u"生字本"), s(u"行")), 0);
    EXPECT_EQ(file.remove(QStringLiteral("missing"), s(u"行")), 0);
    EXPECT_TRUE(file.add(QStringLiteral("Other"), s(u"香"), std::nullopt, QString()));
    // Deleting a list also deletes its items, and a second delete of the same name returns false.
    EXPECT_TRUE(file.deleteList(QStringLiteral("Other")));
    EXPECT_FALSE(file.deleteList(QStringLiteral("Other")));
    EXPECT_TRUE(file.items(QStringLiteral("Other")).empty());
    // Emptying 生字本 with remove keeps the list, now with 0 items.
    EXPECT_EQ(file.lists(), (QList<WordListSummary>{{s(u"生字本"), 0}}));
}

// Files that cannot serve say why, and nothing else breaks.
TEST_F(UserFileTest, UnusableFilesSayWhy)
{
    // Bytes that are not a database make open throw instead of replacing the file.
    test::writeFile(path(), QByteArray(4096, 'x'));
    EXPECT_THROW(open(), UserFileUnavailable);

    QFile::remove(path());
    { open(); }
    {
        Database raw = Database::openLocal(path());
        // Sets the schema version one past kVersion, as a newer program would, and open is
        // expected to refuse with a message that says newer.
        raw.execute(QStringLiteral("pragma user_version=%1").arg(UserFile::kVersion + 1));
    }
    try {
        open();
        ADD_FAILURE() << "a newer file was opened";
    } catch (const UserFileUnavailable& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("newer"))) << error.message().toStdString();
    }

    QFile::remove(path());
    { open().record(QStringLiteral("lookup"), QStringLiteral("a"), QStringLiteral("local"), noon); }
    // Read-only for the owner. If the process can still open the file for writing, the write check
    // below cannot be made, so the test is skipped.
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    if (QFile(path()).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running as a user who writes read-only files";
    // A read-only file still opens and reads; only record throws.
    UserFile readOnly = open();
    EXPECT_EQ(readOnly.history(5).size(), 1u);
    EXPECT_THROW(readOnly.record(QStringLiteral("lookup"), QStringLiteral("b"), QStringLiteral("local"), noon),
                 UserFileUnavailable);
}

// Two copies of the program recording at once lose nothing.
TEST_F(UserFileTest, TwoWritersLoseNothing)
{
    // Creates the file and its tables before the two threads open it at the same moment.
    open();
    // Each thread opens its own UserFile and records 200 distinct texts, so nothing merges and the
    // total below must be exactly 400.
    const auto writer = [this](const QString& name) {
        UserFile file = UserFile::open(path());
        for (int i = 0; i < 200; ++i)
            file.record(QStringLiteral("lookup"), name + QString::number(i), QStringLiteral("local"),
                        QDateTime::currentDateTime());
    };
    std::thread first(writer, QStringLiteral("a"));
    std::thread second(writer, QStringLiteral("b"));
    first.join();
    second.join();
    EXPECT_EQ(open().history(1000).size(), 400u);
}

// While another program holds the file for writing, a file opened to fail at
// once gives up on a write at once, where one opened to wait takes the write
// as soon as the file is free; reads go on in both.
TEST_F(UserFileTest, ABusyFileFailsAtOnceOnlyWhenOpenedSo)
{
    { open().record(QStringLiteral("lookup"), QStringLiteral("a"), QStringLiteral("local"), noon); }
    UserFile waiting = UserFile::open(path());
    UserFile notWaiting = UserFile::open(path(), WhenBusy::FailAtOnce);
    const QByteArray hash(32, '\x01');

    Database holder = Database::openLocal(path());
    // A write transaction on a separate connection holds the file until lock is reset, as another
    // copy of the program would.
    auto lock = std::make_unique<ScopedTransaction>(holder, ScopedTransaction::Lock::Writing);
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(notWaiting.record(QStringLiteral("lookup"), QStringLiteral("b"), QStringLiteral("local"), noon),
                 UserFileUnavailable);
    EXPECT_THROW(notWaiting.setLoudness(hash, {-20, -3, 1}), UserFileUnavailable);
    // Both refusals came back within 500 ms, showing that FailAtOnce does not wait for the lock.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(texts(notWaiting.history(5)), QStringList{QStringLiteral("lookup a")});
    EXPECT_EQ(notWaiting.loudness(hash), std::nullopt);
    // Opening with FailAtOnce succeeds even while the lock is held, so opening does not need to
    // write.
    EXPECT_NO_THROW(UserFile::open(path(), WhenBusy::FailAtOnce)) << "opening a held file reads it only";

    // Released while the waiting one waits: its write goes through.
    std::thread release([&] {
        // Releases the lock after 300 ms while the main thread is blocked in record below.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.reset();
    });
    timer.restart();
    waiting.record(QStringLiteral("lookup"), QStringLiteral("c"), QStringLiteral("local"), noon);
    const qint64 waited = timer.elapsed();
    release.join();
    // Waiting at least 250 ms, with some slack below the 300 ms sleep, and less than
    // kLocalBusyWaitMs shows that the write waited and then succeeded once the lock was released,
    // without giving up.
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, kLocalBusyWaitMs);
    EXPECT_EQ(texts(open().history(5)), (QStringList{QStringLiteral("lookup c"), QStringLiteral("lookup a")}));

    // Free again: the file that does not wait writes as before.
    notWaiting.setLoudness(hash, {-20, -3, 1});
    EXPECT_EQ(notWaiting.loudness(hash), (ClipLoudness{-20, -3, 1}));
}

} // namespace

namespace {

// A file of the last schema gains the loudness table and keeps what it held.
TEST_F(UserFileTest, SchemaTwoFileGainsTheLoudnessTable)
{
    {
        UserFile file = open();
        // The preference is written first so the test can check it survives the upgrade.
        file.setPreference(QStringLiteral("zoom"), QStringLiteral("150"));
        Database raw = Database::openLocal(path());
        // Dropping the loudness table and setting the version to 2 reproduces a file of the
        // earlier schema.
        raw.execute(QStringLiteral("drop table clip_loudness"));
        raw.execute(QStringLiteral("pragma user_version=2"));
    }
    UserFile file = open();
    // Opening the old file raises its version to 3 and creates the missing table.
    EXPECT_EQ(Database::openLocal(path()).scalar(QStringLiteral("pragma user_version")).toInt(), 3);
    EXPECT_EQ(file.preference(QStringLiteral("zoom")), QStringLiteral("150"));
    const QByteArray hash(32, '\x01');
    EXPECT_EQ(file.loudness(hash), std::nullopt);
    file.setLoudness(hash, {-23.5, -4.25, 1});
    EXPECT_EQ(file.loudness(hash), (ClipLoudness{-23.5, -4.25, 1}));
    file.setLoudness(hash, {-18.0, -1.5, 2});
    EXPECT_EQ(file.loudness(hash), (ClipLoudness{-18.0, -1.5, 2})) << "a new measurement replaces the old";
    EXPECT_EQ(file.loudness(QByteArray(32, '\x02')), std::nullopt) << "other bytes have none";
}

} // namespace
