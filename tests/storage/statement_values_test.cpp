/*
 * Checks how values cross between the code and each database. Text, null, empty text, small
 * integers and byte arrays are bound through the config and zidian2 tables and read back by
 * position. Other column types are read through scalar, a row is also read by column name, and the
 * statement cache is exercised. Later tests check failures: a failed statement, an abandoned
 * transaction or a batch with a failing read must leave the connection usable and outside any
 * transaction. A lookup must leave no read open that would hold back a write from a second
 * connection.
 */
#include "lookup/CharacterLookup.h"
#include "storage/ScopedTransaction.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <limits>

using namespace tessaly;

namespace {

// What values read back as, column by column, and what bound values store,
// through the statements each database's own library runs.
class StatementValues : public test::ConnectedDictionaryTest {
protected:
    // The values of one config row written from `ver` and `slee`, read by position.
    struct ReadBack {
        // The null flags are kept apart from the values because a null reads as a null QString
        // through text and as 0 through integer.
        bool verNull;
        QString ver;
        bool sleeNull;
        qint64 slee;
    };
    // Inserts a config row from ver and slee, with an empty text between them, and reads it back
    // by the returned id. back stays value-initialized if no row comes.
    ReadBack roundTrip(const QVariant& ver, const QVariant& slee)
    {
        const qint64 id = db->insert(sql::kInsertConfig, {ver, QString(), slee});
        ReadBack back{};
        db->forEachRow(QStringLiteral("select ver, slee from config where id=?"), {id}, [&](const StatementRow& row) {
            back = {row.isNull(0), row.text(0), row.isNull(1), row.integer(1)};
        });
        return back;
    }
};

TEST_P(StatementValues, NullEmptyAndTextStayApartBothWays)
{
    struct Case {
        const char* name;
        QVariant bound;
        bool storedNull;
        QString text;
    };
    // storedNull says whether the column should hold NULL. text is what reading it by position
    // gives, which is a null QString in all three null cases.
    const QList<Case> cases{
        {"a null text binds NULL", QVariant(QString()), true, QString()},
        {"an empty variant binds NULL", QVariant(), true, QString()},
        {"a typed null binds NULL", QVariant(QMetaType::fromType<QString>()), true, QString()},
        {"the empty text stays the empty text", QVariant(QStringLiteral("")), false, QStringLiteral("")},
        {"a supplementary character", QVariant(QStringLiteral("𨋢")), false, QStringLiteral("𨋢")},
        {"quotes and a backslash", QVariant(QStringLiteral("'\"\\%_?")), false, QStringLiteral("'\"\\%_?")},
        {"a number binds as its digits", QVariant(42), false, QStringLiteral("42")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // slee is held at 1, so only ver varies between cases.
        const ReadBack back = roundTrip(c.bound, 1);
        EXPECT_EQ(back.verNull, c.storedNull);
        EXPECT_EQ(back.ver, c.text);
        // A null reads as a null QString and the empty text as a non-null one:
        // the copy and the jobs tell the two apart by this.
        EXPECT_EQ(back.ver.isNull(), c.storedNull);
    }
}

TEST_P(StatementValues, SmallIntegersHoldTheirRangeAndNullReadsAsNull)
{
    // -32768 and 32767 are the ends of the 16-bit signed range, and each must read back unchanged.
    for (const int value : {-32768, -1, 0, 1, 2, 32767}) {
        SCOPED_TRACE(value);
        const ReadBack back = roundTrip(QStringLiteral("v"), value);
        EXPECT_FALSE(back.sleeNull);
        EXPECT_EQ(back.slee, value);
    }
    // A typed null int binds NULL, and integer(1) reads it as 0. Only sleeNull tells it apart from
    // a stored 0.
    const ReadBack null = roundTrip(QStringLiteral("v"), QVariant(QMetaType::fromType<int>()));
    EXPECT_TRUE(null.sleeNull);
    EXPECT_EQ(null.slee, 0);
}

TEST_P(StatementValues, RecordingsReadByPositionKeepNullAndZeroBytesApart)
{
    // Seven bytes, one of them zero and one 0xff, so a reader that stopped at a zero byte would
    // return fewer bytes than were stored.
    const QByteArray bytes("RIFF\0\x01\xff", 7);
    addReading(QStringLiteral("a1"), bytes);
    // a2 stores zero bytes and a3 a typed null. The first must read as empty but not null, and the
    // second as null both by isNull and by QByteArray::isNull.
    addReading(QStringLiteral("a2"), QByteArray(""));
    addReading(QStringLiteral("a3"), QVariant(QMetaType::fromType<QByteArray>()));
    QList<QByteArray> read;
    QList<bool> nulls;
    // In the otherwise empty table, like 'a_' picks out the three rows added above in yin order,
    // so read[i] lines up with a1, a2 and a3.
    db->forEachRow(QStringLiteral("select du from zidian2 where yin like 'a_' order by yin"), {},
                   [&](const StatementRow& row) {
                       read << row.bytes(0);
                       nulls << row.isNull(0);
                   });
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0], bytes);
    EXPECT_FALSE(nulls[1]);
    EXPECT_TRUE(read[1].isEmpty());
    EXPECT_FALSE(read[1].isNull());
    EXPECT_TRUE(nulls[2]);
    EXPECT_TRUE(read[2].isNull());
}

TEST_P(StatementValues, ColumnsOfOtherTypesReadAsTheirValues)
{
    // Types the dictionary tables do not use still read right: numbers the
    // server sends only as text, truth values, large integers, fractions.
    const QList<std::pair<QString, QVariant>> cases{
        {QStringLiteral("select cast(2.5 as numeric)"), 2.5},
        {QStringLiteral("select cast(9007199254740993 as bigint)"), qlonglong(9007199254740993LL)},
        {QStringLiteral("select cast(-0.125 as double precision)"), -0.125},
        {QStringLiteral("select count(*) from zidian2"), qlonglong(0)},
    };
    // Compared as text, so a numeric column read as a double or as its digits both match 2.5.
    // 9007199254740993 is 2^53+1, which a double cannot hold exactly, so a bigint that passed
    // through a double would show.
    for (const auto& [statement, expected] : cases) {
        SCOPED_TRACE(statement.toStdString());
        const QVariant value = db->scalar(statement);
        EXPECT_EQ(value.toString(), expected.toString());
    }
    EXPECT_TRUE(db->scalar(QStringLiteral("select 1=1")).toBool());
    EXPECT_FALSE(db->scalar(QStringLiteral("select 1=2")).toBool());
}

TEST_P(StatementValues, RecordsByNameAgreeWithRowsByPosition)
{
    // intro is bound as the empty text, so when read by name it must be not null and yet empty.
    addReading(QStringLiteral("ka5"), QByteArray("wav"), QStringLiteral("家|加"), QStringLiteral(""));
    // The key is looked up as KA5 while the stored reading is ka5, so kReadingRow must match ASCII
    // letters without case. The column name DU below is likewise matched without case.
    const std::vector<test::Row> records = test::rows(*db, sql::kReadingRow, {QStringLiteral("KA5")});
    ASSERT_EQ(records.size(), 1u);
    const test::Row& record = records.front();
    EXPECT_EQ(record.value(QStringLiteral("yin")).toString(), QStringLiteral("ka5"));
    EXPECT_EQ(record.value(QStringLiteral("DU")).toByteArray(), QByteArray("wav"));
    EXPECT_EQ(record.value(QStringLiteral("xin")).toString(), QStringLiteral("家|加"));
    EXPECT_FALSE(record.isNull(QStringLiteral("intro")));
    EXPECT_TRUE(record.value(QStringLiteral("intro")).toString().isEmpty());
}

TEST_P(StatementValues, MoreStatementTextsThanAreKeptStillAnswerRight)
{
    // Texts built per sentence outgrow the statements a connection keeps; the
    // ones dropped are prepared again when next run.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(db->scalar(QStringLiteral("select %1 + ?").arg(i), {1}).toInt(), i + 1);
    // After 300 distinct texts, the first and the last still answer with their own values, whether
    // kept or prepared again.
    EXPECT_EQ(db->scalar(QStringLiteral("select 0 + ?"), {5}).toInt(), 5);
    EXPECT_EQ(db->scalar(QStringLiteral("select 299 + ?"), {5}).toInt(), 304);
}

TEST_P(StatementValues, AFailedStatementLeavesTheConnectionUsable)
{
    // Each statement here fails, the last inside a ScopedTransaction left uncommitted. The count
    // of 0 afterwards shows that the connection still runs statements.
    EXPECT_THROW(db->execute(QStringLiteral("insert into no_such_table values (?)"), {1}), DatabaseError);
    EXPECT_THROW(db->scalar(QStringLiteral("select yin from zidian2 where")), DatabaseError);
    {
        ScopedTransaction transaction(*db);
        EXPECT_THROW(db->scalar(QStringLiteral("select * from no_such_table")), DatabaseError);
    }
    EXPECT_EQ(db->scalar(sql::kCountReadings).toInt(), 0);
}

TEST_P(StatementValues, ALookupLeavesNoReadOpenThatWouldHoldBackAWriter)
{
    test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hang4"), 1, QStringLiteral("义"));
    // The first lookup counts one entry. The write from the second connection must then show in
    // the next lookup on db.
    EXPECT_EQ(lookUpCharacter(*db, QStringLiteral("行")).entryCount, 1);
    // Another connection writes and commits at once: the lookup's reads ended with it.
    Database other = dictionary->open();
    test::addEntry(other, QStringLiteral("行"), QStringLiteral("hong4"), 0, QStringLiteral("义"));
    EXPECT_EQ(lookUpCharacter(*db, QStringLiteral("行")).entryCount, 2);
}

TEST_P(StatementValues, ABatchOfReadsAnswersEachInOrder)
{
    test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hang4"), 1, QStringLiteral("义"));
    test::addPhraseRule(*db, QStringLiteral("行"), QStringLiteral("银行"), QStringLiteral("hong4"));
    QStringList seen;
    const auto collect = [&seen](const QString& tag) {
        return [&seen, tag](const StatementRow& row) { seen << tag + row.text(0); };
    };
    // Four reads, one of which finds no row. seen must hold the answers in the order given, and
    // the read for 无 adds nothing.
    db->readBatch({{sql::kCountEntries, {}, collect(QStringLiteral("count "))},
                   {QStringLiteral("select pinyin from zidian1 where xin=?"), {QStringLiteral("行")}, collect({})},
                   {QStringLiteral("select pinyin from zidian1 where xin=?"), {QStringLiteral("无")}, collect({})},
                   {sql::kLookupPhrasesOfCharacter, {QStringLiteral("行")}, collect(QStringLiteral("phrase "))}});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("count 1"), QStringLiteral("hang4"), QStringLiteral("phrase 银行")}));
}

TEST_P(StatementValues, ABatchWithAFailingReadFailsWholeAndLeavesNoTransactionOpen)
{
    // The failing read is placed first, then in the middle, then last. visited counts callbacks
    // across all three reads.
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        std::vector<Database::BatchRead> reads;
        int visited = 0;
        for (int i = 0; i < 3; ++i)
            reads.push_back({i == failing ? QStringLiteral("select * from no_such_table") : QString(sql::kCountEntries),
                             {}, [&visited](const StatementRow&) { ++visited; }});
        EXPECT_THROW(db->readBatch(reads), DatabaseError);
        // Every statement is prepared before any answer is handed over.
        EXPECT_EQ(visited, 0);
    }
    // A read that prepares but fails while it runs (the absolute value of the
    // lowest 64-bit integer overflows on both databases), first, in the middle
    // and last: the batch fails and the connection serves the next batch.
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        std::vector<Database::BatchRead> reads;
        for (int i = 0; i < 3; ++i) {
            const qlonglong value = i == failing ? std::numeric_limits<qlonglong>::min() : -7;
            reads.push_back({QStringLiteral("select abs(cast(? as bigint))"), {value}, [](const StatementRow&) {}});
        }
        EXPECT_THROW(db->readBatch(reads), DatabaseError);
        qint64 answered = 0;
        // A one-read batch right after each failure must answer 7, showing that the connection
        // serves again.
        db->readBatch({{QStringLiteral("select abs(cast(? as bigint))"), {qlonglong(-7)},
                        [&answered](const StatementRow& row) { answered = row.integer(0); }}});
        EXPECT_EQ(answered, 7);
    }
    // Not left inside a transaction: one can begin.
    ScopedTransaction transaction(*db);
    test::addEntry(*db, QStringLiteral("新"), QStringLiteral("san1"), 1, QStringLiteral("义"));
    transaction.commit();
    // A second connection counting 1 shows that the commit went through, so the failed batches
    // left no transaction open around it.
    Database other = dictionary->open();
    EXPECT_EQ(other.scalar(sql::kCountEntries).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StatementValues, TESSALY_BOTH_DATABASES, tessaly::test::kindName);

} // namespace
