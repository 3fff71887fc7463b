/*
 * Tests lookUpCharacter and firstCharacter against each database kind. The fixture adds entries
 * and phrase rules through test helpers, then checks the reading slots (ids, readings, captions,
 * common marks), the selected slot, the entry count and the assembled entry text. The entry text
 * is built from sections joined by CRLF blank lines in a fixed order, and null and empty columns
 * must both leave their sections out. Further cases cover characters outside the BMP, quote and
 * wildcard input matched only as exact values, and a missing zidian3 table that must raise
 * DatabaseError.
 */
#include "base/Text.h"
#include "lookup/CharacterLookup.h"
#include "support/DictionaryTest.h"

using namespace tessaly;

namespace {

// QVariants of a type with no value, so a column is written as a typed null rather than as an
// empty string or zero.
const QVariant kNullText{QMetaType::fromType<QString>()};
const QVariant kNullNumber{QMetaType::fromType<int>()};
const QString kEmptyText = QStringLiteral(""); // empty, not null

// One entry row with defaults: priority 0 (not common), meaning "义", and null optional columns, so
// each case names only what it changes.
struct Entry {
    QString character;
    QVariant reading;
    QVariant priority = 0;
    QVariant meaning = QStringLiteral("义");
    QVariant examples = kNullText;
    QVariant excerpts = kNullText;
    QVariant guangyun = kNullText;
};

class CharacterLookupTest : public test::ConnectedDictionaryTest {
protected:
    // Returns the new row's id, which tests compare against the ids in the reading slots.
    qint64 add(const Entry& entry)
    {
        return test::addEntry(*db, entry.character, entry.reading, entry.priority, entry.meaning, entry.examples,
                              entry.excerpts, entry.guangyun);
    }

    void addPhrase(const QString& character, const QString& phrase, const QString& reading)
    {
        test::addPhraseRule(*db, character, phrase, reading);
    }
};

// Slots, marks and selection for characters with 0, 1, 2, 3 and 12 entries.
TEST_P(CharacterLookupTest, SlotsFollowIdOrderAndMarkTheCommonReadings)
{
    struct Case {
        const char* name;
        QString character;
        // The index i entry gets reading r(i+1) and meaning "meaning i+1" through addEntries; a
        // priority of 1 marks it common, and 0 or null does not.
        QList<QVariant> priorities; // one entry per priority, readings r1, r2, ...
        QStringList captions;
        int selectedSlot;
    };
    // Twelve entries with only the fifth common, but only eleven captions: at most eleven slots
    // are shown while entryCount still reports 12.
    QList<QVariant> twelve(12, 0);
    twelve[4] = 1;
    QStringList elevenCaptions;
    for (int i = 1; i <= 11; ++i)
        elevenCaptions << QStringLiteral("多 → [r%1]").arg(i) + (i == 5 ? QStringLiteral(" [常用]") : QString());
    // selectedSlot is -1 when no reading is common. With a single common reading it is that slot;
    // with two common readings the later one, slot 1, is chosen.
    const Case cases[] = {
        {"no entry", QStringLiteral("无"), {}, {}, -1},
        {"one entry, not common", QStringLiteral("一"), {0}, {QStringLiteral("一 → [r1]")}, -1},
        {"one entry, null priority", QStringLiteral("空"), {kNullNumber}, {QStringLiteral("空 → [r1]")}, -1},
        {"second of three common",
         QStringLiteral("许"),
         {0, 1, kNullNumber},
         {QStringLiteral("许 → [r1]"), QStringLiteral("许 → [r2] [常用]"), QStringLiteral("许 → [r3]")},
         1},
        {"both of two common",
         QStringLiteral("两"),
         {1, 1},
         {QStringLiteral("两 → [r1] [常用]"), QStringLiteral("两 → [r2] [常用]")},
         1},
        {"two, neither common", QStringLiteral("否"), {0, 0}, {QStringLiteral("否 → [r1]"), QStringLiteral("否 → [r2]")}, -1},
        {"twelve entries", QStringLiteral("多"), twelve, elevenCaptions, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ids come back in insertion order, and the slots must appear in that same order.
        const QList<qint64> ids = test::addEntries(*db, c.character, c.priorities,
                                                   [](int n) { return QStringLiteral("meaning %1").arg(n); });
        // Another character's entries never show up.
        add({QStringLiteral("旁"), QStringLiteral("pong4"), 1});

        const CharacterLookupResult result = lookUpCharacter(*db, c.character);
        EXPECT_EQ(result.character, c.character);
        EXPECT_EQ(result.entryCount, c.priorities.size());
        EXPECT_EQ(result.selectedSlot, c.selectedSlot);
        QStringList captions;
        for (qsizetype i = 0; i < result.readingSlots.size(); ++i) {
            const ReadingSlot& slot = result.readingSlots[i];
            captions << slot.caption;
            EXPECT_EQ(slot.id, ids[i]);
            EXPECT_EQ(slot.reading, QStringLiteral("r%1").arg(i + 1));
            // A null priority converts to 0 here, so it is expected as not common.
            EXPECT_EQ(slot.common, c.priorities[i].toInt() == 1);
        }
        EXPECT_EQ(captions, c.captions);
        if (c.priorities.isEmpty()) {
            EXPECT_FALSE(result.entryText.has_value());
        } else {
            // The text is the last entry's, even beyond the eleventh slot.
            ASSERT_TRUE(result.entryText.has_value());
            // Meaning N is the last entry's, where N is the number of priorities. For the
            // twelve-entry case that is "meaning 12", which has no slot of its own.
            EXPECT_TRUE(result.entryText->contains(QStringLiteral("meaning %1").arg(c.priorities.size())))
                << result.entryText->toStdString();
        }
    }
}

// Compared as UTF-8 so that any difference in CRLF or in the full-width brackets fails. The empty
// examples and guangyun columns drop their sections, and 多's rule for 许多 is not listed under 许.
TEST_P(CharacterLookupTest, EntryTextOfTheExampleByteForByte)
{
    add({QStringLiteral("许"), QStringLiteral("heoi2"), 1, QStringLiteral("M"), kEmptyText, QStringLiteral("K"),
         kEmptyText});
    addPhrase(QStringLiteral("许"), QStringLiteral("许多"), QStringLiteral("xu3"));
    addPhrase(QStringLiteral("多"), QStringLiteral("许多"), QStringLiteral("do1"));

    const CharacterLookupResult result = lookUpCharacter(*db, QStringLiteral("许"));
    ASSERT_TRUE(result.entryText.has_value());
    EXPECT_EQ(result.entryText->toUtf8(),
              QStringLiteral("许\r\n\r\n【字义】\r\nM\r\n\r\n【词组情景读音】\r\n许多 →此词组中读 [xu3]\r\n\r\n"
                             "【《康熙字典》等典籍摘录】\r\nK")
                  .toUtf8());
}

TEST_P(CharacterLookupTest, EntryTextSectionsInOrderAndNullColumnsAddNothing)
{
    struct Case {
        const char* name;
        Entry entry;
        QString expected;
    };
    // The phrase section comes from phrase rules, not from the entry, so it appears in every case.
    // 人's rule for 行人 is left out because only 行's rules are listed.
    const QString phrases = QStringLiteral("\r\n\r\n【词组情景读音】\r\n行人 →此词组中读 [hang4]\r\n银行 →此词组中读 [hong4]");
    // The order is meaning, examples, phrases, excerpts, guangyun. The meaning header stays even
    // when the meaning is null or empty, while the other empty sections vanish.
    const Case cases[] = {
        {"every section",
         {QStringLiteral("行"), QStringLiteral("hang4"), 1, QStringLiteral("走"), QStringLiteral("行路"),
          QStringLiteral("《说文》"), QStringLiteral("户庚切")},
         QStringLiteral("行\r\n\r\n【字义】\r\n走\r\n\r\n【例子】\r\n行路") + phrases
             + QStringLiteral("\r\n\r\n【《康熙字典》等典籍摘录】\r\n《说文》\r\n\r\n【《广韵》字音】\r\n户庚切")},
        {"null columns",
         {QStringLiteral("行"), QStringLiteral("hong4"), 0, kNullText, kNullText, kNullText, kNullText},
         QStringLiteral("行\r\n\r\n【字义】\r\n") + phrases},
        {"empty columns",
         {QStringLiteral("行"), QStringLiteral("hang6"), 0, kEmptyText, kEmptyText, kEmptyText, kEmptyText},
         QStringLiteral("行\r\n\r\n【字义】\r\n") + phrases},
    };
    addPhrase(QStringLiteral("行"), QStringLiteral("行人"), QStringLiteral("hang4"));
    addPhrase(QStringLiteral("人"), QStringLiteral("行人"), QStringLiteral("jan4"));
    addPhrase(QStringLiteral("行"), QStringLiteral("银行"), QStringLiteral("hong4"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add(c.entry); // each case's entry is the newest, so its text is shown
        const CharacterLookupResult result = lookUpCharacter(*db, QStringLiteral("行"));
        ASSERT_TRUE(result.entryText.has_value());
        EXPECT_EQ(*result.entryText, c.expected);
    }
}

// A null reading still gets a slot, with an empty reading and empty brackets in the caption.
TEST_P(CharacterLookupTest, NullReadingGetsASlotWithEmptyBrackets)
{
    const qint64 id = add({QStringLiteral("冇"), kNullText, 0});
    const CharacterLookupResult result = lookUpCharacter(*db, QStringLiteral("冇"));
    ASSERT_EQ(result.readingSlots.size(), 1);
    EXPECT_EQ(result.readingSlots[0].id, id);
    EXPECT_EQ(result.readingSlots[0].caption, QStringLiteral("冇 → []"));
    EXPECT_TRUE(result.readingSlots[0].reading.isEmpty());
}

TEST_P(CharacterLookupTest, CharacterOutsideTheBmpIsLookedUpWhole)
{
    // 𠀀 and 𠀁 share their first UTF-16 unit, so a lookup that matched only that unit would return
    // two slots instead of one.
    const QString character = QStringLiteral("𠀀");
    add({character, QStringLiteral("haa1"), 1, QStringLiteral("古字")});
    add({QStringLiteral("𠀁"), QStringLiteral("haa2"), 1}); // same leading surrogate
    addPhrase(character, character + QStringLiteral("人"), QStringLiteral("haa1"));

    const CharacterLookupResult result = lookUpCharacter(*db, firstCharacter(character + QStringLiteral("人")));
    EXPECT_EQ(result.character, character);
    ASSERT_EQ(result.readingSlots.size(), 1);
    EXPECT_EQ(result.readingSlots[0].caption, character + QStringLiteral(" → [haa1] [常用]"));
    ASSERT_TRUE(result.entryText.has_value());
    EXPECT_EQ(*result.entryText, character + QStringLiteral("\r\n\r\n【字义】\r\n古字\r\n\r\n【词组情景读音】\r\n")
                                     + character + QStringLiteral("人 →此词组中读 [haa1]"));
}

TEST_P(CharacterLookupTest, QuotesAndWildcardsFindNothingAndBreakNothing)
{
    add({QStringLiteral("许"), QStringLiteral("heoi2"), 1});
    addPhrase(QStringLiteral("许"), QStringLiteral("许多"), QStringLiteral("heoi2"));
    // Quote, LIKE wildcards and an injection-style string: each must match no row and throw
    // nothing, first as its first character and then as the whole text.
    for (const QString& typed : {QStringLiteral("'"), QStringLiteral("%"), QStringLiteral("_"),
                                 QStringLiteral("' or '1'='1"), QStringLiteral("%许%")}) {
        SCOPED_TRACE(typed.toStdString());
        const CharacterLookupResult result = lookUpCharacter(*db, firstCharacter(typed));
        EXPECT_TRUE(result.readingSlots.isEmpty());
        EXPECT_EQ(result.entryCount, 0);
        EXPECT_FALSE(result.entryText.has_value());
        // The whole typed text as a value finds nothing either.
        EXPECT_EQ(lookUpCharacter(*db, typed).entryCount, 0);
    }
    // Text that merely starts with 许 finds nothing; only an exact match does, as the next line
    // shows with the row still present.
    EXPECT_EQ(lookUpCharacter(*db, QStringLiteral("许' or '1'='1")).entryCount, 0);
    EXPECT_EQ(lookUpCharacter(*db, QStringLiteral("许")).entryCount, 1);
}

// With table zidian3 dropped after an entry is added, the lookup must throw DatabaseError instead
// of returning a result.
TEST_P(CharacterLookupTest, UnreadablePhraseRulesFailTheLookupInsteadOfHidingThem)
{
    add({QStringLiteral("许"), QStringLiteral("heoi2"), 1});
    db->execute(QStringLiteral("drop table zidian3"));
    EXPECT_THROW(lookUpCharacter(*db, QStringLiteral("许")), DatabaseError);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, CharacterLookupTest, TESSALY_BOTH_DATABASES, test::kindName);

TEST(FirstCharacter, IsOneCodePoint)
{
    // 0xD840 is a high surrogate with no low surrogate after it. firstCharacter returns it alone,
    // whether or not text follows, while a full pair is returned whole.
    const QChar loneHigh(0xD840);
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("许多"), QStringLiteral("许")},
        {QStringLiteral("a许"), QStringLiteral("a")},
        {QStringLiteral("𠀀许"), QStringLiteral("𠀀")},
        {QStringLiteral("𠀀"), QStringLiteral("𠀀")},
        {QString(loneHigh) + QStringLiteral("许"), QString(loneHigh)},
        {QString(loneHigh), QString(loneHigh)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstCharacter(c.text), c.expected) << c.text.toStdString();
}

} // namespace
