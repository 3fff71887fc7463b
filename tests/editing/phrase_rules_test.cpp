#include "editing/EditRefused.h"
#include "editing/PhraseRules.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

using namespace tessaly;

namespace {

// 𠀋 lies outside the Basic Multilingual Plane: one character, two UTF-16 units.
const QString kWide = QStringLiteral("𠀋");
const QString kTooShort = QStringLiteral("词组不能是一个字，2个字以上，6个字或以下");
const QString kLacksCharacter = QStringLiteral("词组中没有这个字");

// What checkPhraseRule says of a phrase; empty when it accepts it.
QString refusalOf(const QString& character, const QString& phrase)
{
    try {
        checkPhraseRule(character, phrase);
        return {};
    } catch (const EditRefused& refused) {
        return refused.message();
    }
}

TEST(PhraseCleaning, CutsToSixCharactersThenDropsQuotes)
{
    const struct {
        QString typed;
        QString cleaned;
    } cases[] = {
        {QStringLiteral("人民"), QStringLiteral("人民")},
        {QStringLiteral("中华人民共和"), QStringLiteral("中华人民共和")},    // six: kept
        {QStringLiteral("中华人民共和国"), QStringLiteral("中华人民共和")},  // seven: cut
        {QStringLiteral("有'人\"们"), QStringLiteral("有人们")},
        // The cut counts the quotes, so fewer than six remain.
        {QStringLiteral("'有'人'们'好'"), QStringLiteral("有人们")},
        {QStringLiteral("''\""), QString()},
        {kWide.repeated(7), kWide.repeated(6)}, // never splits a pair
        {QStringLiteral("人") + kWide.repeated(6), QStringLiteral("人") + kWide.repeated(5)},
        {QStringLiteral("有%_人"), QStringLiteral("有%_人")}, // wildcards are plain text
        {QStringLiteral("“人民”"), QStringLiteral("“人民”")}, // full-width quotes are text
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanPhrase(c.typed), c.cleaned) << c.typed.toStdString();
}

// A phrase for a character and what checking it says.
struct RefusalCase {
    QString character;
    QString phrase;
    QString refusal; // empty: accepted
};

TEST(PhraseCleaning, RefusesWhatCanNeverApply)
{
    const RefusalCase cases[] = {
        {QStringLiteral("人"), QString(), kTooShort},
        {QStringLiteral("人"), QStringLiteral("人"), kTooShort},           // one character
        {QStringLiteral("人"), QStringLiteral("有人"), QString()},          // two: the least
        {QStringLiteral("人"), QStringLiteral("中华人民共和"), QString()},  // six: the most
        {QStringLiteral("人"), QStringLiteral("中华人民共和国"), kTooShort}, // seven
        {kWide, kWide + QStringLiteral("人"), QString()},                  // three units, two characters
        {kWide, kWide, kTooShort},                                          // two units, one character
        {kWide, kWide.repeated(6), QString()},                              // twelve units, six characters
        {kWide, kWide.repeated(7), kTooShort},
        {QStringLiteral("人"), QStringLiteral("民主"), kLacksCharacter},
        {QStringLiteral("人"), QStringLiteral("入门"), kLacksCharacter},    // a near miss
        {QString(), QStringLiteral("人民"), QStringLiteral("请先输入要备注的字")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character.toStdString() + " / " + c.phrase.toStdString());
        EXPECT_EQ(refusalOf(c.character, c.phrase), c.refusal);
    }
}

// A phrase is checked as cleaned: cut to six characters, then without quotes,
// so the quotes count towards the cut but not towards the bounds.
TEST(PhraseCleaning, ChecksThePhraseAsCleaned)
{
    const RefusalCase cases[] = { // each phrase as typed
        {QStringLiteral("国"), QStringLiteral("中华人民共和国"), kLacksCharacter}, // cut off with the seventh
        {QStringLiteral("和"), QStringLiteral("中华人民共'和"), kLacksCharacter},  // the quote is the sixth
        {QStringLiteral("人"), QStringLiteral("中华人民共'和"), QString()},        // five left
        {QStringLiteral("人"), QStringLiteral("人'"), kTooShort},
        {QStringLiteral("人"), QStringLiteral("\"人\""), kTooShort},
        {QStringLiteral("人"), QStringLiteral("'有人'"), QString()},
        {QStringLiteral("人"), QStringLiteral("有\"人"), QString()},
        {QStringLiteral("人"), QStringLiteral("''''人'"), kTooShort},
        {kWide, kWide.repeated(7), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character.toStdString() + " / " + c.phrase.toStdString());
        EXPECT_EQ(refusalOf(c.character, cleanPhrase(c.phrase)), c.refusal);
    }
}

class PhraseRulesTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        test::addEntry(*db, QStringLiteral("人"), QStringLiteral("jan4"), 1);
        test::addReading(*db, QStringLiteral("jan4"), QByteArray("clip"));
        test::addPhraseRule(*db, QStringLiteral("人"), QStringLiteral("有人"), QStringLiteral("jan4"));
    }

    QStringList rules() { return test::tableRows(*db, QStringLiteral("zidian3")); }
};

TEST_P(PhraseRulesTest, AddsANewRuleAndReplacesTheReadingOfTheFirstExistingOne)
{
    EXPECT_EQ(savePhraseRule(*db, QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan4")),
              SavedPhraseRule::Added);
    const QStringList afterAdd = rules();
    ASSERT_EQ(afterAdd.size(), 2);
    EXPECT_TRUE(afterAdd[1].endsWith(QStringLiteral("|xin=人|ci=人民|yin=jan4"))) << afterAdd[1].toStdString();

    // A second rule of the same phrase (as an old copy may hold): only the first changes.
    test::addPhraseRule(*db, QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("old"));
    EXPECT_EQ(savePhraseRule(*db, QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan1")),
              SavedPhraseRule::Replaced);
    QStringList expected = afterAdd;
    expected[1].replace(QStringLiteral("yin=jan4"), QStringLiteral("yin=jan1"));
    const QStringList now = rules();
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now.mid(0, 2), expected);
    EXPECT_TRUE(now[2].endsWith(QStringLiteral("yin=old")));
}

TEST_P(PhraseRulesTest, StoresOddTextsAsTypedAndTouchesNoOtherRow)
{
    const QString longReading = QStringLiteral("长").repeated(100 * 1024 / 3);
    const struct {
        QString character;
        QString phrase;
        QString reading;
    } cases[] = {
        {QStringLiteral("%"), QStringLiteral("%_"), QStringLiteral("a'b")},  // would match any row as a pattern
        {QStringLiteral("_"), QStringLiteral("有_"), QStringLiteral("%")},
        {kWide, kWide + QStringLiteral("人"), QStringLiteral("ngaa1")},
        {kWide, kWide.repeated(6), QStringLiteral("ngaa1")}, // the longest phrase, in twelve units
        {QStringLiteral("人"), QStringLiteral("人“民”"), longReading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase.toStdString());
        const QStringList before = test::dictionaryRows(*db);
        EXPECT_EQ(savePhraseRule(*db, c.character, c.phrase, c.reading), SavedPhraseRule::Added);
        const QStringList after = test::dictionaryRows(*db);
        ASSERT_EQ(after.size(), before.size() + 1);
        const auto stored = test::rows(*db, sql::kPhrasesOfCharacter, {c.character}).back();
        EXPECT_EQ(stored.value(QStringLiteral("ci")).toString(), c.phrase);
        EXPECT_EQ(stored.value(QStringLiteral("yin")).toString(), c.reading);
        // Everything else exactly as it was: the new rule is the last row of zidian3.
        QStringList withoutNew = after;
        withoutNew.removeOne(test::tableRows(*db, QStringLiteral("zidian3")).last());
        EXPECT_EQ(withoutNew, before);
    }
}

TEST_P(PhraseRulesTest, RefusalWritesNothing)
{
    const QStringList before = test::dictionaryRows(*db);
    EXPECT_THROW(savePhraseRule(*db, QStringLiteral("人"), QStringLiteral("民主"), QStringLiteral("x")), EditRefused);
    EXPECT_THROW(savePhraseRule(*db, QStringLiteral("人"), QStringLiteral("人"), QStringLiteral("x")), EditRefused);
    // An empty reading never replaces the reading of an existing rule.
    EXPECT_THROW(savePhraseRule(*db, QStringLiteral("人"), QStringLiteral("有人"), QString()), EditRefused);
    EXPECT_THROW(savePhraseRule(*db, QStringLiteral("人"), QStringLiteral("有人"), QStringLiteral("")), EditRefused);
    EXPECT_EQ(test::dictionaryRows(*db), before);
}

// A typed reading names one of the character's own readings as keys compare:
// ASCII case aside, nothing else folded, nothing trimmed.
TEST_P(PhraseRulesTest, OwnReadingIsOneTheCharacterHasAsKeysCompare)
{
    test::addEntry(*db, QStringLiteral("人"), QStringLiteral("é1"), 0);
    test::addEntry(*db, QStringLiteral("人"), QString(), 0); // an entry without a reading offers none
    const struct {
        QString typed;
        QString own; // empty: refused
    } cases[] = {
        {QStringLiteral("jan4"), QStringLiteral("jan4")},  {QStringLiteral("JAN4"), QStringLiteral("jan4")},
        {QStringLiteral("jAn4"), QStringLiteral("jan4")},  {QStringLiteral("é1"), QStringLiteral("é1")},
        {QStringLiteral("É1"), {}},                        {QStringLiteral("jan"), {}},
        {QStringLiteral("jan44"), {}},                     {QStringLiteral(" jan4"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (c.own.isEmpty()) {
            EXPECT_THROW(ownReadingOf(*db, QStringLiteral("人"), c.typed), EditRefused);
        } else {
            EXPECT_EQ(ownReadingOf(*db, QStringLiteral("人"), c.typed), c.own);
        }
    }
    EXPECT_THROW(ownReadingOf(*db, QStringLiteral("民"), QStringLiteral("jan4")), EditRefused);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PhraseRulesTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
