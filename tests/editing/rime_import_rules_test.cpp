// The phrase rules a lexicon import writes, read back through the sentence
// reader on both databases: every word reads as the word dictionary gives it.

#include "audio/ReadingChoice.h"
#include "base/Text.h"
#include "editing/RimeImport.h"
#include "storage/HanCharacterTable.h"
#include "storage/PhraseRuleTable.h"
#include "storage/ScopedTransaction.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

RimeDictionary lexicon(const QByteArray& lines)
{
    return parseRimeDictionary("---\nname: t\n...\n" + lines, QStringLiteral("t.dict.yaml"));
}

// 行 reads hang4 unless a word says otherwise.
const QByteArray kCharacters = "行\thang4\t9\n行\thong4\t1\n行\thang6\t1\n銀\tngan4\n人\tjan4\n長\tcoeng4\t9\n"
                               "長\tzoeng2\t1\n大\tdaai6\n慢\tmaan6\t9\n慢\tmaan2\t1\n食\tsik6\n因\tjan1\n"
                               "爲\twai4\t9\n爲\twai6\t1\n為\twai4\t9\n為\twai6\t1\n为\twai4\n";

class RimeImportRulesTest : public test::ConnectedDictionaryTest {
protected:
    RimeImportReport import(const QByteArray& words, const QByteArray& characters = kCharacters)
    {
        return importRime(*db, lexicon(characters), QStringLiteral("c"), lexicon(words), QStringLiteral("w"));
    }

    QString readingsOf(const QString& text) { return keysOf(chooseReadings(*db, text)).join(u' '); }

    // zidian3 as "character phrase reading", in id order.
    QStringList rules()
    {
        QStringList rows;
        for (const PhraseRuleRow& rule : PhraseRuleTable(*db).all())
            rows << QStringLiteral("%1 %2 %3").arg(rule.character.value_or("-"), rule.phrase.value_or("-"),
                                                   rule.reading.value_or("-"));
        return rows;
    }

    // Adds rules with ids in this order, as an earlier import or an editor left them.
    void addRules(const QStringList& rows)
    {
        for (const QString& row : rows) {
            const QStringList fields = row.split(u' ');
            test::addPhraseRule(*db, fields[0], fields[1], fields[2] == u"-" ? QVariant() : QVariant(fields[2]));
        }
    }
};

TEST_P(RimeImportRulesTest, ReadsEveryWordAsTheWordDictionaryGivesIt)
{
    // File order on purpose: longer words first, the overlapping pair 大行 /
    // 行長 before the word that holds both.
    const QByteArray words = "銀行人\tngan4 hang4 jan4\n"   // holds 銀行, reads 行 commonly
                             "大行長\tdaai6 hang6 zoeng2\n" // holds 大行 and 行長, reads 行 as the earlier one
                             "大行\tdaai6 hang6\n"
                             "行長\thong4 zoeng2\n"
                             "銀行\tngan4 hong4\n"
                             "行人\thang4 jan4\n"
                             "長大行\tzoeng2 daai6 hang6\n"; // reads 行 as 大行 inside it does: no rule for 行
    const RimeImportReport report = import(words);
    EXPECT_EQ(report.phraseRulesAdded, 7);
    // Shortest first. 大行長 needs a rule for 行, where 行長's (the later of the
    // two inside it) would fire, not for 長, which 行長's reads as it does.
    EXPECT_EQ(rules(), (QStringList{s(u"行 大行 hang6"), s(u"行 行長 hong4"), s(u"長 行長 zoeng2"),
                                    s(u"行 銀行 hong4"), s(u"行 銀行人 hang4"), s(u"行 大行長 hang6"),
                                    s(u"長 長大行 zoeng2")}));

    for (const RimeEntry& word : lexicon(words).entries) {
        SCOPED_TRACE(word.text.toStdString());
        EXPECT_EQ(readingsOf(word.text), word.syllables.join(u' '));
    }
    // In a longer text: of two overlapping words of one length, the one with a
    // rule decides; the longest word covering a character wins.
    EXPECT_EQ(readingsOf(s(u"大行人")), QStringLiteral("daai6 hang6 jan4"));
    EXPECT_EQ(readingsOf(s(u"大行長大")), QStringLiteral("daai6 hang6 zoeng2 daai6"));
    EXPECT_EQ(readingsOf(s(u"我銀行人")), QStringLiteral("ccc1 ngan4 hang4 jan4"));
}

TEST_P(RimeImportRulesTest, ARepeatedCharacterTakesItsRuleAtItsFirstPlaceOnly)
{
    import("慢慢食\tmaan6 maan2 sik6\n慢慢\tmaan2 maan6\n");
    EXPECT_EQ(readingsOf(s(u"慢慢")), QStringLiteral("maan2 maan6"));
    // 慢慢's rule fires at the start of 慢慢食, which then needs one of its own;
    // its second 慢 keeps the common reading, not the word's.
    EXPECT_EQ(readingsOf(s(u"慢慢食")), QStringLiteral("maan6 maan6 sik6"));
    EXPECT_EQ(rules(), (QStringList{s(u"慢 慢慢 maan2"), s(u"慢 慢慢食 maan6")}));
}

TEST_P(RimeImportRulesTest, VariantFormsAndTheOtherScriptReadAsTheWord)
{
    HanCharacterTable(*db).replaceAll({{s(u"为"), {}, {}, {}, {}, {}, {}, s(u"為爲")},
                                       {s(u"為"), {}, {}, {}, {}, {}, s(u"为"), {}},
                                       {s(u"爲"), {}, {}, {}, {}, {}, s(u"为"), {}}});
    import("因爲\tjan1 wai6\n銀行\tngan4 hong4\n");
    for (const char16_t* text : {u"因爲", u"因為", u"因为"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(readingsOf(s(text)), QStringLiteral("jan1 wai6"));
    }
    EXPECT_EQ(readingsOf(s(u"银行")), QStringLiteral("ngan4 hong4"));
    EXPECT_EQ(rules(), (QStringList{s(u"爲 因爲 wai6"), s(u"為 因為 wai6"), s(u"行 銀行 hong4")}));
}

// What an older import wrote (the file's order, rules only where a word reads
// a character otherwise than commonly) and editors' rules among them.
TEST_P(RimeImportRulesTest, ReimportPutsAnOlderImportsRulesInOrderAndKeepsEditorsRules)
{
    const QByteArray words = "銀行人\tngan4 hang4 jan4\n行長\thong4 zoeng2\n銀行\tngan4 hong4\n";
    addRules({s(u"人 行人 jan2"),      // an editor's: no such word
              s(u"行 行長 hong4"),     // the older import's
              s(u"長 行長 zoeng2"),
              s(u"行 銀行 HONG4"),
              s(u"銀 銀行 ngan2")});   // an editor's reading of a word's character
    const RimeImportReport first = import(words);

    EXPECT_EQ(first.phraseRulesAdded, 1);
    EXPECT_EQ(first.phraseRulesRewritten, 2); // the editors' rules, moved after the new one
    EXPECT_EQ(rules(), (QStringList{s(u"行 行長 hong4"), s(u"長 行長 zoeng2"), s(u"行 銀行 HONG4"),
                                    s(u"行 銀行人 hang4"), s(u"人 行人 jan2"), s(u"銀 銀行 ngan2")}));
    // Editors' rules still win wherever they fit.
    EXPECT_EQ(readingsOf(s(u"銀行人")), QStringLiteral("ngan2 hang4 jan2"));
    EXPECT_EQ(readingsOf(s(u"行長")), QStringLiteral("hong4 zoeng2"));
    EXPECT_EQ(readingsOf(s(u"行人")), QStringLiteral("hang4 jan2"));
    EXPECT_EQ(readingsOf(s(u"銀行")), QStringLiteral("ngan2 HONG4"));

    const QStringList before = test::tableRows(*db, QStringLiteral("zidian3"));
    const RimeImportReport again = import(words);
    EXPECT_EQ(again.phraseRulesAdded, 0);
    EXPECT_EQ(again.phraseRulesRewritten, 0);
    EXPECT_EQ(test::tableRows(*db, QStringLiteral("zidian3")), before);
}

// An older import that wrote longer words first: more rules than a batch
// holds are written again shortest first, across the batches.
TEST_P(RimeImportRulesTest, ReimportOrdersRulesAcrossBatches)
{
    for (const std::size_t count : {kRowsPerBatch, kRowsPerBatch + 1}) {
        SCOPED_TRACE(count);
        db->execute(QStringLiteral("delete from zidian3"));
        // Pairs of a two-character word (𠀀+i 行, 行 hong4) and the three-character
        // word holding it (行 hang4, after the shorter word's rule).
        QByteArray characters = kCharacters;
        QByteArray words;
        QStringList older;
        for (std::size_t i = 0; i < count; ++i) {
            const QString first = QString::fromStdU32String(std::u32string(1, char32_t(0x20000 + i / 2)));
            if (i % 2 == 0) {
                characters += (first + QStringLiteral("\tsup1\n")).toUtf8();
                words += (first + s(u"行\tsup1 hong4\n")).toUtf8();
                older.prepend(s(u"行 ") + first + s(u"行 hong4"));
            } else {
                words += (first + s(u"行人\tsup1 hang4 jan4\n")).toUtf8();
                older.prepend(s(u"行 ") + first + s(u"行人 hang4"));
            }
        }
        addRules(older);
        const RimeImportReport report = import(words, characters);

        EXPECT_EQ(report.phraseRulesAdded, 0);
        EXPECT_EQ(std::size_t(report.phraseRulesRewritten), count);
        const std::vector<PhraseRuleRow> stored = PhraseRuleTable(*db).all();
        ASSERT_EQ(stored.size(), count);
        for (std::size_t i = 1; i < stored.size(); ++i)
            EXPECT_LE(characterCount(*stored[i - 1].phrase), characterCount(*stored[i].phrase)) << i;
        const QString lastPair = QString::fromStdU32String(std::u32string(1, char32_t(0x20000 + (count - 1) / 2)));
        EXPECT_EQ(readingsOf(lastPair + s(u"行人")),
                  count % 2 == 0 ? QStringLiteral("sup1 hang4 jan4") : QStringLiteral("sup1 hong4 jan4"));
        EXPECT_EQ(readingsOf(s(u"\U00020000行人")), QStringLiteral("sup1 hang4 jan4"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, RimeImportRulesTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
