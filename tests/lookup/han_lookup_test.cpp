#include "base/Text.h"
#include "editing/HanDatabase.h"
#include "lookup/CharacterLookup.h"
#include "storage/HanCharacterTable.h"
#include "support/DictionaryTest.h"

using namespace tessaly;

namespace {

HanCharacterRow han(const QString& character, const QString& definition, const QString& mandarin,
                    const QString& simplified = {}, const QString& traditional = {})
{
    return {character, definition, mandarin, 1, 0, 1, simplified, traditional};
}

// The Han database of the tests: 行 with a definition and Mandarin; 银 and 銀
// variants of each other; 台 its own variant; 干 with three traditional
// variants (itself among them); 么 with only a Mandarin reading.
std::vector<HanCharacterRow> fixtureRows()
{
    return {han(QStringLiteral("么"), QString(), QStringLiteral("me")),
            han(QStringLiteral("台"), QStringLiteral("platform"), QStringLiteral("tái"), QStringLiteral("台"),
                QStringLiteral("台")),
            han(QStringLiteral("干"), QStringLiteral("oppose; shield"), QStringLiteral("gān"), QString(),
                QStringLiteral("乾干幹")),
            han(QStringLiteral("行"), QStringLiteral("go; walk; move, travel"), QStringLiteral("xíng")),
            han(QStringLiteral("銀"), QStringLiteral("silver"), QStringLiteral("yín"), QStringLiteral("银")),
            han(QStringLiteral("银"), QStringLiteral("silver"), QStringLiteral("yín"), QString(), QStringLiteral("銀"))};
}

class HanLookupTest : public test::ConnectedDictionaryTest {
protected:
    void importFixture() { HanCharacterTable(*db).replaceAll(fixtureRows()); }

    CharacterLookupResult lookUp(const QString& character) { return lookUpCharacterOrVariants(*db, character); }

    static QStringList captionsOf(const CharacterLookupResult& result)
    {
        QStringList captions;
        for (const ReadingSlot& slot : result.readingSlots)
            captions << slot.caption;
        return captions;
    }
};

TEST_P(HanLookupTest, DefinitionAndMandarinFollowTheEntryText)
{
    importFixture();
    test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hang4"), 1, QStringLiteral("走"));
    test::addEntry(*db, QStringLiteral("么"), QStringLiteral("mo1"), 1, QStringLiteral("细小"));
    test::addEntry(*db, QStringLiteral("冇"), QStringLiteral("mou5"), 1, QStringLiteral("没有"));

    EXPECT_EQ(*lookUp(QStringLiteral("行")).entryText,
              QStringLiteral("行\r\n\r\n【字义】\r\n走\r\n\r\n【英文】go; walk; move, travel\r\n【普通话】xíng"));
    // Only what the row holds; nothing where there is no row.
    EXPECT_EQ(*lookUp(QStringLiteral("么")).entryText, QStringLiteral("么\r\n\r\n【字义】\r\n细小\r\n\r\n【普通话】me"));
    EXPECT_EQ(*lookUp(QStringLiteral("冇")).entryText, QStringLiteral("冇\r\n\r\n【字义】\r\n没有"));
    // The exact lookup shows it too.
    EXPECT_TRUE(lookUpCharacter(*db, QStringLiteral("行")).entryText->contains(QStringLiteral("【英文】")));
}

TEST_P(HanLookupTest, VariantsInBothDirections)
{
    importFixture();
    const qint64 silver = test::addEntry(*db, QStringLiteral("銀"), QStringLiteral("ngan4"), 1, QStringLiteral("金属"));

    // Simplified to traditional: the variant's entry, slots and all.
    const CharacterLookupResult simplified = lookUp(QStringLiteral("银"));
    EXPECT_EQ(simplified.character, QStringLiteral("银"));
    EXPECT_EQ(captionsOf(simplified), QStringList{QStringLiteral("銀 → [ngan4] [常用]")});
    EXPECT_EQ(simplified.readingSlots.value(0).id, silver);
    EXPECT_EQ(simplified.selectedSlot, 0);
    EXPECT_EQ(*simplified.entryText, QStringLiteral("银 → 銀\r\n\r\n銀\r\n\r\n【字义】\r\n金属\r\n\r\n"
                                                    "【英文】silver\r\n【普通话】yín"));
    // The character's own entries win; the exact lookup never looks further.
    EXPECT_FALSE(lookUpCharacter(*db, QStringLiteral("银")).entryText);

    // Traditional to simplified, in a dictionary with only the simplified form.
    test::TestDictionary other(GetParam());
    Database simplifiedDictionary = other.open();
    HanCharacterTable(simplifiedDictionary).replaceAll(fixtureRows());
    test::addEntry(simplifiedDictionary, QStringLiteral("银"), QStringLiteral("ngan4"), 0, QStringLiteral("金属"));
    const CharacterLookupResult traditional = lookUpCharacterOrVariants(simplifiedDictionary, QStringLiteral("銀"));
    EXPECT_EQ(captionsOf(traditional), QStringList{QStringLiteral("银 → [ngan4]")});
    EXPECT_TRUE(traditional.entryText->startsWith(QStringLiteral("銀 → 银\r\n\r\n银\r\n")));
}

TEST_P(HanLookupTest, OwnVariantAndSeveralVariants)
{
    importFixture();
    // 台 is its own variant: without entries of its own there is nothing to show.
    const CharacterLookupResult own = lookUp(QStringLiteral("台"));
    EXPECT_FALSE(own.entryText);
    EXPECT_TRUE(own.readingSlots.isEmpty());

    // 干 lists 乾, itself and 幹: each variant with entries, in that order.
    test::addEntry(*db, QStringLiteral("幹"), QStringLiteral("gon3"), 1, QStringLiteral("做"));
    test::addEntry(*db, QStringLiteral("乾"), QStringLiteral("gon1"), 1, QStringLiteral("不湿"));
    test::addEntry(*db, QStringLiteral("乾"), QStringLiteral("kin4"), 0, QStringLiteral("卦名"));
    const CharacterLookupResult several = lookUp(QStringLiteral("干"));
    EXPECT_EQ(captionsOf(several), (QStringList{QStringLiteral("乾 → [gon1] [常用]"), QStringLiteral("乾 → [kin4]"),
                                                QStringLiteral("幹 → [gon3] [常用]")}));
    EXPECT_EQ(several.entryCount, 3);
    EXPECT_EQ(several.selectedSlot, 2);
    // The text is the last entry's, under a line naming both variants.
    EXPECT_TRUE(several.entryText->startsWith(QStringLiteral("干 → 乾、幹\r\n\r\n幹\r\n\r\n【字义】\r\n做")))
        << several.entryText->toStdString();

    // Once 干 has an entry of its own, only that is shown.
    test::addEntry(*db, QStringLiteral("干"), QStringLiteral("gon1"), 1, QStringLiteral("盾"));
    EXPECT_EQ(captionsOf(lookUp(QStringLiteral("干"))), QStringList{QStringLiteral("干 → [gon1] [常用]")});
}

TEST_P(HanLookupTest, ReimportReplacesTheTableWhole)
{
    importFixture();
    HanCharacterTable table(*db);
    EXPECT_EQ(table.count(), 6);
    table.replaceAll({han(QStringLiteral("行"), QStringLiteral("row"), QStringLiteral("háng"))});
    EXPECT_EQ(table.count(), 1);
    EXPECT_FALSE(table.of(QStringLiteral("银")));
    EXPECT_EQ(table.of(QStringLiteral("行"))->definition, QStringLiteral("row"));

    // A failing import (two rows of one character) leaves the rows before it.
    EXPECT_THROW(table.replaceAll({han(QStringLiteral("么"), QStringLiteral("a"), QString()),
                                   han(QStringLiteral("么"), QStringLiteral("b"), QString())}),
                 DatabaseError);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.of(QStringLiteral("行"))->definition, QStringLiteral("row"));
    // Larger than one statement's rows, with every column's nulls.
    std::vector<HanCharacterRow> many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 1201; ++c)
        many.push_back({QString::fromUcs4(&c, 1), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, QString(), QString()});
    qint64 lastProgress = 0;
    table.replaceAll(many, [&lastProgress](qint64 written, qint64 total) {
        EXPECT_EQ(total, 1201);
        lastProgress = written;
    });
    EXPECT_EQ(lastProgress, 1201);
    EXPECT_EQ(table.count(), 1201);
    EXPECT_EQ(*table.of(QStringLiteral("一")), many.front());
}

// A dictionary made before the table existed looks up as before and gets the
// table on its first import; the dictionary's own rows are never touched.
TEST_P(HanLookupTest, DictionaryWithoutTheTable)
{
    db->execute(QStringLiteral("drop table han_characters"));
    test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hang4"), 1, QStringLiteral("走"));
    Database fresh = dictionary->open(); // a connection that never saw the table
    EXPECT_EQ(*lookUpCharacterOrVariants(fresh, QStringLiteral("行")).entryText,
              QStringLiteral("行\r\n\r\n【字义】\r\n走"));
    EXPECT_FALSE(lookUpCharacterOrVariants(fresh, QStringLiteral("银")).entryText);
    EXPECT_EQ(HanCharacterTable(fresh).count(), 0);

    HanDatabase data;
    data.rows = fixtureRows();
    const HanImportReport report = importHanDatabase(fresh, data);
    EXPECT_EQ(report.rowsBefore, 0);
    EXPECT_EQ(report.rows, 6);
    EXPECT_TRUE(lookUpCharacterOrVariants(fresh, QStringLiteral("行")).entryText->endsWith(QStringLiteral("【普通话】xíng")));
    EXPECT_EQ(lookUpCharacterOrVariants(fresh, QStringLiteral("行")).entryCount, 1);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, HanLookupTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
