/*
 * Tests createPolyphone, which gives a character a new reading by adding one entry copied from an
 * existing one, and polyphoneCreationText, which turns each of its three outcomes into a message.
 * Each fixture test runs against both database kinds. Before and after each call, a test snapshots
 * every dictionary row, or every row of zidian1, and compares the snapshots to prove that an
 * accepted call adds exactly one row and a refused one adds none.
 */
#include "editing/Polyphone.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

using namespace tessaly;

namespace {

class PolyphoneTest : public test::ConnectedDictionaryTest {
protected:
    // Copies the query rows into a QList. The tests treat the last row as the one just created, so
    // they rely on the query returning new entries last.
    QList<test::Row> entries(const QString& character)
    {
        const auto rows = test::rows(*db, sql::kEntriesOfCharacter, {character});
        return QList<test::Row>(rows.begin(), rows.end());
    }
};

TEST_P(PolyphoneTest, CopiesTheFirstEntryOnceAndSaysWhyWhenNothingIsAdded)
{
    // The lowest id is the template, though the later entry is common.
    test::addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngaai6"), 0, QStringLiteral("义一"),
                   QStringLiteral("例一"), QStringLiteral("康一"), QVariant(QMetaType::fromType<QString>()));
    // This later entry is the common one (yx 1) and has a non-null gy. The copy must take neither
    // value.
    test::addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngai6"), 1, QStringLiteral("义二"),
                   QStringLiteral("例二"), QStringLiteral("康二"), QStringLiteral("广二"));
    // 爱 already has AI3, yet creating AI3 for 艾 still succeeds, so only the character's own
    // entries are checked for the reading.
    test::addEntry(*db, QStringLiteral("爱"), QStringLiteral("AI3"), 1, QStringLiteral("另一个字"));
    const QStringList before = test::dictionaryRows(*db);

    EXPECT_EQ(createPolyphone(*db, QStringLiteral("艾"), QStringLiteral("AI3")), PolyphoneCreation::Created);
    const QList<test::Row> rows = entries(QStringLiteral("艾"));
    ASSERT_EQ(rows.size(), 3);
    const test::Row& added = rows.last();
    EXPECT_EQ(added.value("pinyin").toString(), QStringLiteral("AI3"));
    EXPECT_EQ(added.value("yx").toInt(), 0);
    EXPECT_FALSE(added.value("yx").isNull());
    EXPECT_EQ(added.value("yi").toString(), QStringLiteral("义一"));
    EXPECT_EQ(added.value("li").toString(), QStringLiteral("例一"));
    EXPECT_EQ(added.value("kx").toString(), QStringLiteral("康一"));
    // The template's gy is a null string, and the copy keeps it null rather than turning it into
    // an empty string.
    EXPECT_TRUE(added.value("gy").isNull());
    const QStringList afterFirst = test::dictionaryRows(*db);
    EXPECT_EQ(afterFirst.size(), before.size() + 1);

    // Again, and in another letter case: the reading is there, nothing is added.
    for (const QString& again : {QStringLiteral("AI3"), QStringLiteral("ai3")}) {
        // "ai3" counts as the stored "AI3", so the existing-reading check ignores at least ASCII
        // letter case.
        EXPECT_EQ(createPolyphone(*db, QStringLiteral("艾"), again), PolyphoneCreation::ReadingExists);
        EXPECT_EQ(test::dictionaryRows(*db), afterFirst);
    }
    // A character without entries has nothing to copy.
    EXPECT_EQ(createPolyphone(*db, QStringLiteral("无"), QStringLiteral("mou4")), PolyphoneCreation::NoTemplate);
    EXPECT_EQ(test::dictionaryRows(*db), afterFirst);
}

TEST_P(PolyphoneTest, StoresOddReadingsAsTyped)
{
    const QString wide = QStringLiteral("𠀋");
    test::addEntry(*db, wide, QStringLiteral("r1"), 1, QStringLiteral("义"));
    test::addEntry(*db, QStringLiteral("%"), QStringLiteral("r1"), 1, QStringLiteral("百分"));
    // A reading of 102400 characters, to show that createPolyphone neither cuts nor refuses a long
    // reading.
    const QString longReading = QStringLiteral("x").repeated(100 * 1024);
    for (const QString& reading : {QStringLiteral("a'b\""), QStringLiteral("%"), QStringLiteral("_1"), wide + wide,
                                   longReading}) {
        SCOPED_TRACE(reading.left(10).toStdString());
        const QStringList before = test::tableRows(*db, QStringLiteral("zidian1"));
        EXPECT_EQ(createPolyphone(*db, wide, reading), PolyphoneCreation::Created);
        const QStringList after = test::tableRows(*db, QStringLiteral("zidian1"));
        // The rows that were there before are unchanged and keep their place, so the new entry is
        // appended after them.
        EXPECT_EQ(after.mid(0, before.size()), before);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(entries(wide).last().value("pinyin").toString(), reading);
    }
    // "%" is a character, not a pattern: only its own entry counts.
    EXPECT_EQ(createPolyphone(*db, QStringLiteral("_"), QStringLiteral("r2")), PolyphoneCreation::NoTemplate);
    EXPECT_EQ(createPolyphone(*db, QStringLiteral("%"), QStringLiteral("%")), PolyphoneCreation::Created);
    // The template entry plus the one just created.
    EXPECT_EQ(entries(QStringLiteral("%")).size(), 2);
}

TEST(PolyphoneCreationText, SaysWhatHappened)
{
    EXPECT_EQ(polyphoneCreationText(PolyphoneCreation::Created, QStringLiteral("艾"), QStringLiteral("AI3")),
              QStringLiteral("创建多音字成功！"));
    EXPECT_EQ(polyphoneCreationText(PolyphoneCreation::ReadingExists, QStringLiteral("艾"), QStringLiteral("AI3")),
              QStringLiteral("文字【艾】已有读音【AI3】，没有再创建"));
    EXPECT_EQ(polyphoneCreationText(PolyphoneCreation::NoTemplate, QStringLiteral("艾"), QStringLiteral("AI3")),
              QStringLiteral("文字【艾】还没有字条可复制，没有创建多音字"));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PolyphoneTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
