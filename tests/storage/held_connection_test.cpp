/*
 * Checks the connection a Session holds for its current database. Handles from openCurrentDatabase
 * reuse that connection and its prepared statements, which statementCount shows. Work that throws
 * or is never committed is rolled back without losing the connection. Switching kinds closes the
 * connection, the same statement can run inside its own rows, and a local file replaced between
 * commands is the one read next. prepare gives every test two entries of "行".
 */
#include "lookup/CharacterLookup.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"

#include <QFile>
#include <QVariant>

using namespace tessaly;

namespace {

// A typed null string, passed for each of the four optional columns addEntry takes.
const QVariant kNone{QMetaType::fromType<QString>()};

class HeldConnection : public test::DictionaryTest {
protected:
    // Seeds the dictionary with "行" read "hang2" (yx 1) and "xing2" (yx 2).
    void prepare() override
    {
        Database database = dictionary->open();
        test::addEntry(database, QStringLiteral("行"), QStringLiteral("hang2"), 1, kNone, kNone, kNone, kNone);
        test::addEntry(database, QStringLiteral("行"), QStringLiteral("xing2"), 2, kNone, kNone, kNone, kNone);
    }

    // Opens a fresh handle on each call, so every count goes through whatever connection the
    // session holds.
    int entriesOf(const QString& character)
    {
        Database database = session->openCurrentDatabase();
        return lookUpCharacter(database, character).entryCount;
    }
};

TEST_P(HeldConnection, OneConnectionServesEveryCommandAndStatementsAreReused)
{
    Database first = session->openCurrentDatabase();
    // Counted before the lookups. A rise afterwards on this same handle shows the lookups used its
    // connection.
    const qint64 before = first.statementCount();
    EXPECT_EQ(entriesOf(QStringLiteral("行")), 2);
    EXPECT_EQ(entriesOf(QStringLiteral("行")), 2);
    EXPECT_EQ(entriesOf(QStringLiteral("无")), 0);
    // The lookups ran on the connection the first handle holds.
    EXPECT_GT(first.statementCount(), before);
}

TEST_P(HeldConnection, WorkThatThrowsIsRolledBackAndTheHeldConnectionGoesOn)
{
    // Adds an entry inside withKeyLocked. When fail is set, it throws after the insert.
    const auto addInside = [&](bool fail) {
        Database database = session->openCurrentDatabase();
        database.withKeyLocked(QStringLiteral("zidian1"), QStringLiteral("新"), [&] {
            test::addEntry(database, QStringLiteral("新"), QStringLiteral("xin1"), 1, kNone, kNone, kNone, kNone);
            if (fail)
                throw DatabaseError(QStringLiteral("stopped half way"));
        });
    };
    EXPECT_THROW(addInside(true), DatabaseError);
    // The throw undid the insert, and the next command still runs.
    EXPECT_EQ(entriesOf(QStringLiteral("新")), 0);
    addInside(false);
    EXPECT_EQ(entriesOf(QStringLiteral("新")), 1);
    {
        Database database = session->openCurrentDatabase();
        // The transaction ends at the closing brace with no commit shown, so the second entry must
        // not remain.
        ScopedTransaction transaction(database);
        test::addEntry(database, QStringLiteral("新"), QStringLiteral("xin2"), 1, kNone, kNone, kNone, kNone);
    }
    EXPECT_EQ(entriesOf(QStringLiteral("新")), 1);
}

TEST_P(HeldConnection, SwitchingTheCurrentDatabaseClosesTheHeldOne)
{
    Database held = session->openCurrentDatabase();
    EXPECT_EQ(entriesOf(QStringLiteral("行")), 2);
    const qint64 used = held.statementCount();
    // Switches to the other kind and back, which must drop the held connection.
    session->setCurrent(GetParam() == DatabaseKind::Local ? DatabaseKind::Remote : DatabaseKind::Local);
    session->setCurrent(GetParam());
    Database reopened = session->openCurrentDatabase();
    // Opening reads the catalogue once: the local file's, or the server's key column types.
    EXPECT_EQ(reopened.statementCount(), 1) << used;
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, HeldConnection,
                         ::testing::Values(DatabaseKind::Local, DatabaseKind::Remote), test::kindName);

// A statement whose prepared form is still being read is run again.
class NestedStatement : public HeldConnection {};

TEST_P(NestedStatement, TheSameStatementRunFromInsideItsOwnRowsGetsItsOwnAnswer)
{
    Database database = session->openCurrentDatabase();
    QStringList seen;
    // The inner loop runs the very statement the outer one is still reading. Each run must get its
    // own full answer: 2 × 2 = 4 pairs, outer reading first.
    database.forEachRow(sql::kEntriesOfCharacter, {QStringLiteral("行")}, [&](const StatementRow& outer) {
        database.forEachRow(sql::kEntriesOfCharacter, {QStringLiteral("行")}, [&](const StatementRow& inner) {
            seen << outer.value(2).toString() + QLatin1Char('/') + inner.value(2).toString();
        });
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("hang2/hang2"), QStringLiteral("hang2/xing2"),
                                 QStringLiteral("xing2/hang2"), QStringLiteral("xing2/xing2")}));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, NestedStatement, ::testing::Values(DatabaseKind::Local, DatabaseKind::Remote),
                         test::kindName);

// The local file put back by a copy of another between two commands: the
// second command reads the new file, not the one the connection had open.
class ReplacedLocalFile : public test::DictionaryTest {};

TEST_P(ReplacedLocalFile, TheNextCommandReadsTheNewFile)
{
    {
        Database database = session->openCurrentDatabase();
        test::addEntry(database, QStringLiteral("旧"), QStringLiteral("jiu4"), 1, kNone, kNone, kNone, kNone);
    }
    // Kept open across the file swap, so the old connection is still alive when the file is
    // replaced.
    Database held = session->openCurrentDatabase();
    EXPECT_EQ(lookUpCharacter(held, QStringLiteral("旧")).entryCount, 1);

    // A second local dictionary holding only "新", whose file is copied over the session's own.
    test::TestDictionary other(DatabaseKind::Local);
    {
        Database database = other.open();
        test::addEntry(database, QStringLiteral("新"), QStringLiteral("xin1"), 1, kNone, kNone, kNone, kNone);
    }
    const QString path = session->folder().localDatabasePath();
    const QString copy = path + QStringLiteral(".new");
    ASSERT_TRUE(QFile::copy(DataFolder(other.folder()).localDatabasePath(), copy));
    // The copy sits beside the target, then rename puts it in place while the held connection
    // still has the old file open.
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);

    // The next command sees the new file: "旧" is gone and "新" is present.
    Database next = session->openCurrentDatabase();
    EXPECT_EQ(lookUpCharacter(next, QStringLiteral("旧")).entryCount, 0);
    EXPECT_EQ(lookUpCharacter(next, QStringLiteral("新")).entryCount, 1);

    // A file taken away fails the next command with the usual message.
    ASSERT_TRUE(QFile::remove(path));
    try {
        // With the file removed, opening must throw a DatabaseError whose message names the path.
        session->openCurrentDatabase();
        ADD_FAILURE() << "a missing file opened";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
}

// Only the local kind has a file to replace.
INSTANTIATE_TEST_SUITE_P(LocalOnly, ReplacedLocalFile, ::testing::Values(DatabaseKind::Local), test::kindName);


} // namespace
