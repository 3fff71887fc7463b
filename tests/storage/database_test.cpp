/*
 * Checks the Database wrapper and the dictionary tables it stores, run once for each database kind
 * given by TESSALY_BOTH_DATABASES. Each test opens a handle from the fixture's dictionary, writes
 * rows through test::addEntry or the shared sql statements, and reads them back with test::rows,
 * scalar or the table helpers. The checks cover byte and text round trips, matching rules for
 * readings and literal values, id growth and id order, column ranges, the settings row of a new
 * dictionary, error messages, and findOrInsert with rollback when locked work throws.
 */
#include "audio/ReadingChoice.h"
#include "storage/CharacterRows.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <QRandomGenerator>

using namespace tessaly;

namespace {

class DatabaseTest : public test::DictionaryTest {
protected:
    // Fixes the meaning to "义" so tests give only character, reading and yx. It returns the new
    // row's id, which IdsGrowWithInsertion compares.
    qint64 addEntry(Database& db, const QString& character, const QString& reading, const QVariant& yx)
    {
        return test::addEntry(db, character, reading, yx, QStringLiteral("义"));
    }
};

// The fixed seed 42 gives the same bytes on every run, so a failure repeats exactly. bounded(256)
// yields 0 to 255, so every byte value can occur.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

TEST_P(DatabaseTest, RecordingsRoundTripByteForByte)
{
    Database db = dictionary->open();
    // 10 * 1024 * 1024 = 10,485,760 bytes: a recording far larger than a typical row.
    const QByteArray large = randomBytes(10 * 1024 * 1024);
    const QByteArray empty(""); // a recording of zero bytes, not a missing one
    const qint64 largeId = db.insert(sql::kInsertRecording, {QStringLiteral("ka5"), large});
    const qint64 emptyId = db.insert(sql::kInsertRecording, {QStringLiteral("ka6"), empty});
    // A QVariant typed as QByteArray but holding no value is a null recording. Unlike the empty
    // one above, it must read back as null.
    const qint64 nullId = db.insert(sql::kInsertRecording,
                                    {QStringLiteral("ka7"), QVariant(QMetaType::fromType<QByteArray>())});

    // Each reading is inserted once, so exactly one row is expected; the first row is returned.
    const auto fetch = [&](const char* reading) {
        const auto rows = test::rows(db, sql::kFirstRowOfReading, {QString::fromLatin1(reading)});
        EXPECT_EQ(rows.size(), 1u);
        return rows.front();
    };
    const test::Row largeRow = fetch("ka5");
    EXPECT_EQ(largeRow.value(QStringLiteral("id")).toLongLong(), largeId);
    // EXPECT_TRUE with == is used instead of EXPECT_EQ, so a mismatch does not print ten
    // megabytes.
    EXPECT_TRUE(largeRow.value(QStringLiteral("du")).toByteArray() == large);

    const test::Row emptyRow = fetch("ka6");
    EXPECT_EQ(emptyRow.value(QStringLiteral("id")).toLongLong(), emptyId);
    // Zero bytes must not come back as null: empty and missing stay distinct.
    EXPECT_FALSE(emptyRow.isNull(QStringLiteral("du")));
    EXPECT_TRUE(emptyRow.value(QStringLiteral("du")).toByteArray().isEmpty());

    const test::Row nullRow = fetch("ka7");
    EXPECT_EQ(nullRow.value(QStringLiteral("id")).toLongLong(), nullId);
    EXPECT_TRUE(nullRow.isNull(QStringLiteral("du")));
}

TEST_P(DatabaseTest, ChineseAndSupplementaryCharactersRoundTrip)
{
    Database db = dictionary->open();
    // One character inside the Basic Multilingual Plane, two outside it (each two UTF-16 units in
    // a QString), and one with brackets and full-width parentheses.
    const QStringList characters{QStringLiteral("许"), QStringLiteral("𠀀"), QStringLiteral("𡃁"),
                                 QStringLiteral("艾[AI3（爱）]")};
    for (const QString& character : characters)
        addEntry(db, character, QStringLiteral("xu3"), 0);
    for (const QString& character : characters) {
        const auto rows = test::rows(db, sql::kEntriesOfCharacter, {character});
        ASSERT_EQ(rows.size(), 1u) << character.toStdString();
        EXPECT_EQ(rows.front().value(QStringLiteral("xin")).toString(), character);
    }
    // A supplementary character is one stored character, not two halves.
    EXPECT_TRUE(test::rows(db, sql::kEntriesOfCharacter, {QStringLiteral("𠀀").left(1)}).empty());
}

TEST_P(DatabaseTest, ReadingsCompareWithoutLetterCase)
{
    Database db = dictionary->open();
    db.insert(sql::kInsertRecording, {QStringLiteral("ka5"), QByteArray("x")});
    addEntry(db, QStringLiteral("卡"), QStringLiteral("ka5"), 1);

    // The stored reading is "ka5"; both the upper-case and the mixed-case key must find it.
    EXPECT_EQ(test::rows(db, sql::kReadingRow, {QStringLiteral("KA5")}).size(), 1u);
    EXPECT_EQ(test::rows(db, sql::kEntriesOfReading, {QStringLiteral("Ka5")}).size(), 1u);
    // The preferred reading comes back in its stored spelling, not in the case of any query.
    EXPECT_EQ(loadPreferredReadings(db, {QStringLiteral("卡")}).value(QStringLiteral("卡")), QStringLiteral("ka5"));
}

TEST_P(DatabaseTest, ValuesAreStoredAndMatchedAsTyped)
{
    Database db = dictionary->open();
    // Quotes, the LIKE wildcards % and _, a statement separator, a comment start, and a string
    // shaped to end a statement and drop the table. Each must match only itself.
    const QStringList values{QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("%"),
                             QStringLiteral("_"), QStringLiteral(";"), QStringLiteral("--"),
                             QStringLiteral("a'); drop table zidian1; --")};
    for (const QString& value : values)
        addEntry(db, value, value, 0);
    // "_" or "%" taken as a pattern would also match this row, and an entry lookup would then
    // return more than one row.
    addEntry(db, QStringLiteral("a"), QStringLiteral("ab"), 0);

    for (const QString& value : values) {
        const auto rows = test::rows(db, sql::kEntriesOfCharacter, {value});
        ASSERT_EQ(rows.size(), 1u) << value.toStdString();
        EXPECT_EQ(rows.front().value(QStringLiteral("pinyin")).toString(), value);
    }
    // 7 values + 1 extra = 8 rows. A lost table or duplicated row would change the count.
    EXPECT_EQ(db.scalar(sql::kCountEntries).toInt(), values.size() + 1);
}

TEST_P(DatabaseTest, PriorityOrderPutsNullLast)
{
    Database db = dictionary->open();
    // A null typed as qint16 gives yx no value, which the ordering below must put after 0.
    addEntry(db, QStringLiteral("行"), QStringLiteral("null"), QVariant(QMetaType::fromType<qint16>()));
    addEntry(db, QStringLiteral("行"), QStringLiteral("zero"), 0);
    addEntry(db, QStringLiteral("行"), QStringLiteral("one"), 1);

    QStringList order;
    // The order is written out in raw SQL so that "nulls last" is checked on both kinds. The
    // readings record the order the rows come back in.
    db.forEachRow(QStringLiteral("select pinyin from zidian1 where xin=? order by yx desc nulls last"),
               {QStringLiteral("行")},
               [&order](const StatementRow& row) { order << row.value(0).toString(); });
    EXPECT_EQ(order, (QStringList{QStringLiteral("one"), QStringLiteral("zero"), QStringLiteral("null")}));
    // The preferred reading follows the same order: the highest yx, 1, wins over 0 and null.
    EXPECT_EQ(loadPreferredReadings(db, {QStringLiteral("行")}).value(QStringLiteral("行")), QStringLiteral("one"));
}

TEST_P(DatabaseTest, IdsGrowWithInsertion)
{
    Database db = dictionary->open();
    // Starts at 0, so the first id must be positive.
    qint64 previous = 0;
    for (int i = 0; i < 20; ++i) {
        const qint64 id = addEntry(db, QStringLiteral("字"), QStringLiteral("zi%1").arg(i), 0);
        EXPECT_GT(id, previous);
        previous = id;
    }
    // Deleting the newest row never lets its id come back.
    db.execute(sql::kDeleteEntry, {previous});
    // After the highest id is deleted, the next insert still gets a larger one.
    EXPECT_GT(addEntry(db, QStringLiteral("字"), QStringLiteral("new"), 0), previous);
}

// A character's entries and phrases are listed in id order, not in the order
// the rows were written or where the database keeps them: higher ids are
// written first, and rows changed afterwards, which moves them on the server.
TEST_P(DatabaseTest, ACharactersRowsAreListedInIdOrderWhateverTheirStorageOrder)
{
    Database db = dictionary->open();
    // Explicit ids written out of order, 1003, 1001, 1004, 1002, into both the entry table and the
    // phrase table.
    for (const qint64 id : {1003, 1001, 1004, 1002}) {
        db.execute(QStringLiteral("insert into zidian1 (id, xin, pinyin, yx) values (?, ?, ?, 0)"),
                   {id, QStringLiteral("為"), QStringLiteral("wai%1").arg(id)});
        db.execute(QStringLiteral("insert into zidian3 (id, xin, ci, yin) values (?, ?, ?, ?)"),
                   {id, QStringLiteral("為"), QStringLiteral("為%1").arg(id), QStringLiteral("wai%1").arg(id)});
    }
    // A row of another character is written between, so the rows of "為" are not side by side.
    test::addEntry(db, QStringLiteral("行"), QStringLiteral("hang4"), 0);
    for (const qint64 id : {1001, 1002}) {
        db.execute(QStringLiteral("update zidian1 set yi=? where id=?"), {QStringLiteral("改"), id});
        // Writes the same reading back, so the row changes place without changing its value.
        db.execute(QStringLiteral("update zidian3 set yin=? where id=?"), {QStringLiteral("wai%1").arg(id), id});
    }

    const QStringList inIdOrder{QStringLiteral("wai1001"), QStringLiteral("wai1002"), QStringLiteral("wai1003"),
                                QStringLiteral("wai1004")};
    // Turns rows into their readings, with an empty string for none. The generic lambda serves
    // both entry rows and phrase-rule rows.
    const auto readingsOf = [](const auto& rows) {
        QStringList readings;
        for (const auto& row : rows)
            readings << row.reading.value_or(QString());
        return readings;
    };
    // Both EntryTable and readCharacterRows must sort by id.
    EXPECT_EQ(readingsOf(EntryTable(db).ofCharacter(QStringLiteral("為"))), inIdOrder);
    const CharacterRows shown = readCharacterRows(db, QStringLiteral("為"));
    EXPECT_EQ(readingsOf(shown.entries), inIdOrder);
    EXPECT_EQ(readingsOf(shown.phraseRules), inIdOrder);
}

TEST_P(DatabaseTest, SixteenBitColumnsHoldTheirRange)
{
    Database db = dictionary->open();
    // -32768 and 32767 are the qint16 limits and must round trip. 40000 is past 32767, so the
    // write must throw rather than wrap.
    db.execute(sql::kSetReadingGap, {qint16(-32768)});
    EXPECT_EQ(db.scalar(sql::kReadingGap).toInt(), -32768);
    db.execute(sql::kSetReadingGap, {qint16(32767)});
    EXPECT_EQ(db.scalar(sql::kReadingGap).toInt(), 32767);
    EXPECT_THROW(db.execute(sql::kSetReadingGap, {40000}), DatabaseError);
}

TEST_P(DatabaseTest, NewDictionaryHoldsOneSettingsRow)
{
    Database db = dictionary->open();
    // A fresh dictionary holds exactly one settings row, with ver "1.4", slee 450 and an empty
    // qinjin, and no entries.
    const auto rows = test::rows(db, sql::kFirstConfigRow);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(QStringLiteral("ver")).toString(), QStringLiteral("1.4"));
    EXPECT_EQ(rows.front().value(QStringLiteral("slee")).toInt(), 450);
    EXPECT_EQ(rows.front().value(QStringLiteral("qinjin")).toString(), QString());
    EXPECT_EQ(db.scalar(sql::kCountEntries).toInt(), 0);
}

TEST_P(DatabaseTest, FailuresCarryTheDatabaseMessage)
{
    Database db = dictionary->open();
    try {
        // The query names a table that does not exist, so the error text must carry that name.
        db.scalar(QStringLiteral("select * from no_such_table"));
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("no_such_table"))) << error.what();
    }
}

TEST_P(DatabaseTest, FindOrInsertFindsTheFirstRowOfAKeyElseAddsOne)
{
    Database db = dictionary->open();
    // Two rows share the reading "ka5"; the id of the one written first is kept.
    const qint64 first = addReading(QStringLiteral("ka5"), QVariant(), QStringLiteral("卡"));
    addReading(QStringLiteral("ka5"), QVariant(), QStringLiteral("咖"));
    // Looks the key up in zidian2 with kFirstIdOfReading and, if nothing is found, inserts a
    // recording with null data. whenFound is passed through for the found case.
    const auto findOrAdd = [&](const QString& key, const std::function<void(qint64)>& whenFound = {}) {
        return db.findOrInsert(QStringLiteral("zidian2"), key, sql::kFirstIdOfReading, {key},
                               sql::kInsertRecording, {key, QVariant()}, whenFound);
    };

    qint64 foundId = 0;
    // "KA5" must find the first of the two "ka5" rows and report it through the callback, without
    // inserting.
    const Database::FoundOrInserted found = findOrAdd(QStringLiteral("KA5"), [&](qint64 id) { foundId = id; });
    EXPECT_EQ(found.id, first) << "the key compares without letter case; the first row wins";
    EXPECT_FALSE(found.inserted);
    EXPECT_EQ(foundId, first);

    // "ka6" and the empty key are each added once and then found. That gives 2 "ka5" rows + 2 new
    // = 4 readings below.
    for (const QString& key : {QStringLiteral("ka6"), QStringLiteral("")}) {
        const Database::FoundOrInserted added = findOrAdd(key);
        EXPECT_TRUE(added.inserted) << key.toStdString();
        EXPECT_GT(added.id, first);
        const Database::FoundOrInserted again = findOrAdd(key);
        EXPECT_FALSE(again.inserted) << key.toStdString();
        EXPECT_EQ(again.id, added.id) << "the empty key is a key like any other";
    }
    EXPECT_EQ(db.scalar(sql::kCountReadings).toLongLong(), 4);

    // Work that fails leaves nothing behind, and the connection works on.
    EXPECT_THROW(db.withKeyLocked(QStringLiteral("zidian2"), QStringLiteral("ka7"),
                                  [&] {
                                      // The row is written, then the work throws. The check below
                                      // shows the insert is undone.
                                      db.insert(sql::kInsertRecording, {QStringLiteral("ka7"), QVariant()});
                                      throw DatabaseError(QStringLiteral("stop"));
                                  }),
                 DatabaseError);
    // No "ka7" row survived the thrown work.
    EXPECT_TRUE(db.scalar(sql::kFirstIdOfReading, {QStringLiteral("ka7")}).isNull());
    // The same handle still works after the failure and can add "ka7".
    EXPECT_TRUE(findOrAdd(QStringLiteral("ka7")).inserted);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, DatabaseTest, TESSALY_BOTH_DATABASES, tessaly::test::kindName);

} // namespace
