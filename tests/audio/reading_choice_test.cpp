#include "audio/ReadingChoice.h"
#include "support/DictionaryTest.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class ReadingChoiceTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();

        // Preferred readings: the highest yx wins, a null yx sorts last, equal yx goes to the lowest id.
        entry(u"好", u"hou2", 0);
        entry(u"好", u"hau3", 1);
        entry(u"中", u"zung9", QVariant());
        entry(u"中", u"zung1", 1);
        entry(u"中", u"zung3", 1);
        // The top entry has no reading: the placeholder stays, the lower entry is not used.
        entry(u"空", QVariant(), 5);
        entry(u"空", u"hung1", 0);
        entry(u"银", u"ngan4", 0);
        entry(u"行", u"hang4", 1);
        entry(u"人", u"jan4", 0);
        entry(u"长", u"coeng4", 0);
        entry(u"𠀀", u"sup1", 0);
        // Priorities outside 0 and 1: 2 beats 1; -1 still beats a null one; the
        // 16-bit bounds order as numbers.
        entry(u"贰", u"ji1", 1);
        entry(u"贰", u"ji6", 2);
        entry(u"负", u"fu1", QVariant());
        entry(u"负", u"fu6", -1);
        entry(u"界", u"gaai1", -32768);
        entry(u"界", u"gaai3", 32767);
        entry(u"界", u"gaai6", 32766);

        rule(u"行", u"银行", u"hong4");          // the phrase ends at the character
        rule(u"行", u"行人", u"hang6");          // the phrase begins at the character
        rule(u"银", u"银行", QVariant());        // no reading: the key stays
        rule(u"长", u"长大", u"zoeng2");         // two rules fit; the later one wins
        rule(u"长", u"长大了", u"zoeng3");
        rule(u"大", u"长大了", u"daai6");        // the later rule wins even when it is the shorter
        rule(u"大", u"长大", u"daai2");
        rule(u"好", u"好", u"hou1");             // one character: never applied
        rule(u"好", u"好好学习天天向", u"hou5"); // seven characters: never applied
        rule(u"学", u"好好学习天天", u"hok9");   // six, the longest: applied
        rule(u"人", u"人上人", u"jan9");         // the character twice: tested at its first place only
        rule(u"𠀀", u"𠀀人", u"sup9");            // positions count code points
    }

    void entry(const char16_t* character, const QVariant& reading, const QVariant& priority)
    {
        test::addEntry(*db, s(character), reading, priority);
    }
    void entry(const char16_t* character, const char16_t* reading, const QVariant& priority)
    {
        entry(character, QVariant(s(reading)), priority);
    }
    void rule(const char16_t* character, const char16_t* phrase, const QVariant& reading)
    {
        test::addPhraseRule(*db, s(character), s(phrase), reading);
    }
    void rule(const char16_t* character, const char16_t* phrase, const char16_t* reading)
    {
        rule(character, phrase, QVariant(s(reading)));
    }

    QStringList keysOf(const QString& text)
    {
        QStringList keys;
        for (const ChosenReading& chosen : chooseReadings(*db, text))
            keys << chosen.key;
        return keys;
    }
};

TEST_P(ReadingChoiceTest, ChoosesTheReadingOfEveryCharacter)
{
    struct Case {
        const char16_t* text;
        QStringList keys;
    };
    const Case cases[] = {
        {u"好中", {"hau3", "zung1"}},
        {u"空", {"ccc1"}},
        {u"嘅|", {"ccc1", "ccc1"}},
        {u"去银行", {"ccc1", "ngan4", "hong4"}},
        {u"行人多", {"hang6", "jan4", "ccc1"}},
        {u"行", {"hang4"}},
        {u"银", {"ngan4"}},
        {u"长大了", {"zoeng3", "daai2", "ccc1"}},
        {u"长大", {"zoeng2", "daai2"}},
        {u"大了", {"ccc1", "ccc1"}},
        {u"好", {"hau3"}},
        {u"好好学习天天向上", {"hau3", "hau3", "hok9", "ccc1", "ccc1", "ccc1", "ccc1", "ccc1"}},
        {u"好好学习天", {"hau3", "hau3", "ccc1", "ccc1", "ccc1"}},
        {u"人上人", {"jan9", "ccc1", "jan4"}},
        {u"上人", {"ccc1", "jan4"}},
        {u"𠀀人", {"sup9", "jan4"}},
        {u"𠀀银行", {"sup1", "ngan4", "hong4"}},
        {u"贰负界", {"ji6", "fu6", "gaai3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(s(c.text)), c.keys) << QString::fromUtf16(c.text).toStdString();
}

TEST_P(ReadingChoiceTest, GivesEachCodePointWithItsReading)
{
    const QList<ChosenReading> chosen = chooseReadings(*db, s(u"𠀀行"));
    const QList<ChosenReading> expected{{s(u"𠀀"), QStringLiteral("sup1")}, {s(u"行"), QStringLiteral("hang4")}};
    EXPECT_EQ(chosen, expected);
}

TEST_P(ReadingChoiceTest, LoadsInTheSameNumberOfStatementsForAnyLength)
{
    // Statements run to choose the readings of `text` and load the recordings of `keys`.
    const auto statementsToLoad = [&](const QString& text, const QStringList& keys) {
        const qint64 before = db->statementCount();
        chooseReadings(*db, text);
        loadRecordings(*db, keys);
        return db->statementCount() - before;
    };
    // 2000 distinct characters from 一 on (中 and 人 among them), then a phrase at the end,
    // and 2000 distinct readings, the last one with a recording.
    QString longText;
    QStringList expected;
    QStringList manyKeys;
    for (char32_t c = U'一'; c < U'一' + 2000; ++c) {
        const QString character = QString::fromStdU32String(std::u32string(1, c));
        longText += character;
        expected << (character == s(u"中") ? "zung1" : character == s(u"人") ? "jan4" : "ccc1");
        manyKeys << QStringLiteral("k%1").arg(manyKeys.size());
    }
    longText += s(u"去银行");
    expected << "ccc1" << "ngan4" << "hong4";
    test::addRecording(*db, manyKeys.last(), QByteArray("last"));

    const qint64 forShort = statementsToLoad(s(u"好中"), {"hau3", "zung1"});
    const qint64 forLong = statementsToLoad(longText, manyKeys);
    EXPECT_EQ(forLong, forShort);
    // One each: the entries the dictionary's script is told from, the preferred
    // readings, the phrase rules, the recordings.
    EXPECT_LE(forShort, 4);
    // Every answer of the long statements goes back to its own character.
    EXPECT_EQ(keysOf(longText), expected);
    const QHash<QString, QByteArray> recordings = loadRecordings(*db, manyKeys);
    EXPECT_EQ(recordings.size(), 1);
    EXPECT_EQ(recordings.value(manyKeys.last()), QByteArray("last"));
}

// More distinct characters than one statement takes (32,766): loaded in
// parts, each character still given its own answer.
TEST_P(ReadingChoiceTest, TextsPastOneStatementAreSplit)
{
    QString text;
    for (char32_t c = U'一'; c < U'一' + 32767; ++c)
        text += QString::fromStdU32String(std::u32string(1, c));
    const QStringList keys = tessaly::keysOf(chooseReadings(*db, text));
    ASSERT_EQ(keys.size(), 32767);
    EXPECT_EQ(keys.count(QStringLiteral("zung1")), 1); // 中
    EXPECT_EQ(keys.count(QStringLiteral("jan4")), 1);  // 人
}

TEST_P(ReadingChoiceTest, ChoosesByIdNotByTheOrderRowsWereStored)
{
    // Every pair is stored higher id first, so a database that returns rows in
    // storage order would give the other answer without the id order.
    const auto insert = [&](const char* statement, const QVariantList& values) {
        db->execute(QString::fromLatin1(statement), values);
    };
    const char* entry = "insert into zidian1 (id, xin, pinyin, yx) values (?, ?, ?, ?)";
    insert(entry, {1002, s(u"为"), "wai6", 2});
    insert(entry, {1001, s(u"为"), "wai4", 2});
    const char* rule = "insert into zidian3 (id, xin, ci, yin) values (?, ?, ?, ?)";
    insert(rule, {1002, s(u"为"), s(u"因为"), "wai2"});
    insert(rule, {1001, s(u"为"), s(u"因为"), "wai9"});
    const char* recording = "insert into zidian2 (id, yin, du) values (?, ?, ?)";
    insert(recording, {1002, "wai4", QByteArray("higher id")});
    insert(recording, {1001, "wai4", QByteArray("lowest id")});

    EXPECT_EQ(keysOf(s(u"为")), QStringList{"wai4"}) << "equal yx: the lowest id";
    EXPECT_EQ(keysOf(s(u"因为")), QStringList({"ccc1", "wai2"})) << "the last fitting rule in id order";
    EXPECT_EQ(loadRecordings(*db, {"wai4"}).value("wai4"), QByteArray("lowest id"));
}

TEST_P(ReadingChoiceTest, ChoosesFromWhatTheStepsLoaded)
{
    // A loading step that failed leaves its part empty.
    const QString text = s(u"去银行");
    const QStringList characters = distinctCharacters(text);
    EXPECT_EQ(characters, QStringList({s(u"去"), s(u"银"), s(u"行")}));
    const ReadingSources full{loadPreferredReadings(*db, characters), loadPhraseRules(*db, characters)};

    const auto keys = [&](const ReadingSources& sources) {
        QStringList keys;
        for (const ChosenReading& chosen : chooseReadings(text, sources))
            keys << chosen.key;
        return keys;
    };
    EXPECT_EQ(keys(full), QStringList({"ccc1", "ngan4", "hong4"}));
    EXPECT_EQ(keys({full.preferred, {}}), QStringList({"ccc1", "ngan4", "hang4"}));
    EXPECT_EQ(keys({{}, full.phraseRules}), QStringList({"ccc1", "ccc1", "hong4"}));
    EXPECT_EQ(keys({}), QStringList({"ccc1", "ccc1", "ccc1"}));
}

TEST_P(ReadingChoiceTest, LoadsTheFirstRecordingOfEachReading)
{
    const auto recording = [&](const char* reading, const QVariant& bytes) {
        test::addRecording(*db, QString::fromLatin1(reading), bytes);
    };
    recording("hau3", QByteArray("first"));
    recording("hau3", QByteArray("second"));
    recording("ngan4", QVariant(QMetaType::fromType<QByteArray>()));
    recording("ngan4", QByteArray("after a null one"));

    QHash<QString, QByteArray> recordings = loadRecordings(*db, {"hau3", "ngan4", "none1", "ccc1", "hau3"});
    EXPECT_EQ(recordings.value("hau3"), QByteArray("first"));
    EXPECT_FALSE(recordings.contains("ngan4"));
    EXPECT_FALSE(recordings.contains("none1"));
    EXPECT_FALSE(recordings.contains("ccc1")) << "the pause mark is skipped without a placeholder recording";

    recording("ccc1", QByteArray("pause"));
    recordings = loadRecordings(*db, {"ccc1"});
    EXPECT_EQ(recordings.value("ccc1"), QByteArray("pause"));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ReadingChoiceTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
