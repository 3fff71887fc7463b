/*
 * Checks planRimeImport, which takes a parsed character dictionary, a parsed word dictionary and
 * the rows a database already holds, and returns a plan: character entries with a priority, new
 * readings, phrase rules to add, and existing rules to replace or move. The helpers flatten each
 * part of a plan into strings, so a case compares one list. `applied` replays a plan on
 * ExistingRows the way a write would, so a test can plan a second time on the result and expect an
 * empty plan. Most tests are tables of cases, each run under SCOPED_TRACE so a failure names its
 * case.
 */
#include "editing/RimeImportPlan.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace tessaly {
namespace {

// Builds a QString from a UTF-16 literal, so expected rows can hold Han characters, including ones
// outside the BMP.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

// A dictionary of the given entry lines, parsed as a file holds them.
RimeDictionary dictionary(const char* lines)
{
    return parseRimeDictionary(QByteArray("---\nname: t\n...\n") + lines, QStringLiteral("t.dict.yaml"));
}

// An empty dictionary, built once, for tests that need no words.
const RimeDictionary kNone = dictionary("");

// The entries planned, as "character reading priority".
QStringList entriesOf(const RimeImportPlan& plan)
{
    QStringList rows;
    for (const PlannedEntry& entry : plan.entries)
        rows << QStringLiteral("%1 %2 %3").arg(entry.character, entry.reading).arg(entry.priority);
    return rows;
}

// The rules planned, as "character phrase reading".
QStringList rulesOf(const RimeImportPlan& plan)
{
    QStringList rows;
    for (const PlannedPhraseRule& rule : plan.phraseRules)
        rows << QStringLiteral("%1 %2 %3").arg(rule.character, rule.phrase, rule.reading);
    return rows;
}

// Turns UTF-16 literals into a QStringList, so an expected list of rows fits on one line.
QStringList u(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list << s(text);
    return list;
}

// What the database holds after the plan is written on top of `existing`.
ExistingRows applied(ExistingRows existing, const RimeImportPlan& plan)
{
    for (const PlannedEntry& entry : plan.entries) {
        existing.entries.append({entry.character, entry.reading});
        // A priority-1 entry makes its reading the character's common one. QHash::insert replaces
        // any earlier value, so the last such entry wins.
        if (entry.priority == 1)
            existing.commonReadings.insert(entry.character, entry.reading);
    }
    // Planned readings are new ones, so appending them never doubles a row the database holds.
    existing.readings += plan.readings;
    std::vector<ExistingPhraseRule>& rules = existing.phraseRules;
    // New ids continue after the last rule's id and are taken before any rule is removed. With
    // rules 1, 2 and 3, where 2 and 3 are replaced, the first new rule gets id 4, not 2.
    qint64 nextId = rules.empty() ? 1 : rules.back().id + 1;
    // Removes the rule with the given id and returns a copy of it. The expectation names any id
    // the plan refers to that the rows do not hold.
    const auto takeRule = [&rules](qint64 id) {
        const auto found = std::find_if(rules.begin(), rules.end(), [id](const ExistingPhraseRule& r) { return r.id == id; });
        EXPECT_NE(found, rules.end()) << id;
        const ExistingPhraseRule rule = *found;
        rules.erase(found);
        return rule;
    };
    // The order matters: replaced rules go first, then the planned rules get fresh ids, and moved
    // rules are taken out and appended last with newer ids still. With editors' rules 1, 2 and 3
    // moved and two planned rules, the planned rules become ids 4 and 5 and the moved rules become
    // 6, 7 and 8.
    for (const ExistingPhraseRule& replaced : plan.replacedPhraseRules)
        takeRule(replaced.id);
    for (const PlannedPhraseRule& rule : plan.phraseRules)
        rules.push_back({nextId++, rule.character, rule.phrase, rule.reading});
    for (const ExistingPhraseRule& moved : plan.movedPhraseRules) {
        ExistingPhraseRule rule = takeRule(moved.id);
        rule.id = nextId++;
        rules.push_back(rule);
    }
    return existing;
}

// The rules as "id character phrase reading", in id order.
QStringList rulesOf(const std::vector<ExistingPhraseRule>& rules)
{
    QStringList rows;
    for (const ExistingPhraseRule& rule : rules)
        rows << QStringLiteral("%1 %2 %3 %4").arg(rule.id).arg(rule.character, rule.phrase, rule.reading.value_or("-"));
    return rows;
}

// Within one character, the line with the highest weight becomes common. Percentages and plain
// numbers compare as numbers, and a tie goes to the line listed first. A line without a weight
// ranks above any weighted line, so in "no weight is the highest" hang4 beats hong4 at 100%.
TEST(RimeImportPlanTest, MarksTheReadingWithTheHighestWeightCommon)
{
    struct Case {
        const char* name;
        const char* lines;
        QStringList entries;
    };
    const Case cases[] = {
        {"percentages", "行\thang4\t80%\n行\thong4\t15%\n行\thang6\t5%\n",
         u({u"行 hang4 1", u"行 hong4 0", u"行 hang6 0"})},
        {"highest listed last", "行\thong4\t1\n行\thang6\t2\n行\thang4\t3\n",
         u({u"行 hong4 0", u"行 hang6 0", u"行 hang4 1"})},
        {"near miss", "行\thong4\t2.5\n行\thang4\t2.51\n", u({u"行 hong4 0", u"行 hang4 1"})},
        {"first among equals", "行\thong4\t5\n行\thang4\t5\n", u({u"行 hong4 1", u"行 hang4 0"})},
        {"no weight is the highest", "行\thong4\t100%\n行\thang4\n行\thang6\n",
         u({u"行 hong4 0", u"行 hang4 1", u"行 hang6 0"})},
        {"zero weights", "行\thong4\t0\n行\thang4\t0%\n", u({u"行 hong4 1", u"行 hang4 0"})},
        {"one reading", "好\thou2\t0\n", u({u"好 hou2 1"})},
        // The same reading twice, in any letter case, is one row: the first written.
        {"repeated reading", "好\thou2\t1\n好\tHOU2\t9\n好\thou3\t5\n", u({u"好 hou2 1", u"好 hou3 0"})},
        {"characters apart", "好\thou2\n行\thang4\n𠀀\tsup1\n", u({u"好 hou2 1", u"行 hang4 1", u"𠀀 sup1 1"})},
    };
    // Runs each case with no words and no existing rows, so only the weighting decides the
    // priorities.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RimeImportPlan plan = planRimeImport(dictionary(c.lines), kNone, {});
        EXPECT_EQ(entriesOf(plan), c.entries);
        // None of these lines is malformed, so no line is skipped.
        EXPECT_EQ(plan.skippedCharacterLines, 0);
    }
}

// A character line is kept only when its text is one code point and its reading one syllable. 𠀀 is
// a single code point even though it takes two UTF-16 units.
TEST(RimeImportPlanTest, SkipsCharacterLinesThatAreNotOneCharacterWithOneSyllable)
{
    const RimeImportPlan plan = planRimeImport(dictionary("好\thou2 hou3\t9\n"   // two syllables
                                                          "好人\thou2\t9\n"      // two characters
                                                          "𠀀\tsup1\n"           // one code point outside the BMP
                                                          "好\thou2\n"),
                                               kNone, {});
    // The first two lines are skipped, so the planned entries follow file order from the third
    // line on.
    EXPECT_EQ(entriesOf(plan), u({u"𠀀 sup1 1", u"好 hou2 1"}));
    EXPECT_EQ(plan.skippedCharacterLines, 2);
    EXPECT_EQ(plan.entries.back().line, 7);
}

// Existing rows match readings without regard to letter case. 好's HOU2 already covers hou2 and
// stays common, so only hou3 is added, at priority 0. 行's best reading, hong4, is already a
// non-common row, so nothing of 行 becomes common. 人 is new and gets priority 1.
TEST(RimeImportPlanTest, KeepsWhatTheDatabaseHolds)
{
    ExistingRows existing;
    existing.entries = {{s(u"好"), QStringLiteral("HOU2")}, {s(u"行"), QStringLiteral("hong4")}};
    existing.commonReadings = {{s(u"好"), QStringLiteral("HOU2")}};
    existing.readings = {QStringLiteral("Hou2"), QStringLiteral("hong4")};
    const RimeImportPlan plan = planRimeImport(dictionary("好\thou3\t1\n好\thou2\t9\n"
                                                          "行\thang4\t1\n行\thong4\t9\n"
                                                          "人\tjan4\n"),
                                               kNone, existing);
    // 好 keeps its common reading; 行's best reading is already a row of its
    // own, left as it is, so no new row becomes common.
    EXPECT_EQ(entriesOf(plan), u({u"好 hou3 0", u"行 hang4 0", u"人 jan4 1"}));
    // Hou2 and hong4 already exist in some letter case, so only the three unmatched readings are
    // new.
    EXPECT_EQ(plan.readings, QStringList({"hou3", "hang4", "jan4"}));
}

// Readings from both dictionaries are gathered in order of first appearance, ignoring letter case.
// The existing JAT1 covers jat1, and Hou2 repeats hou2, which leaves hou2 and hou3 from the
// characters and hou1 from the words.
TEST(RimeImportPlanTest, AddsEachNewReadingOnce)
{
    ExistingRows existing;
    existing.readings = {QStringLiteral("JAT1")};
    const RimeImportPlan plan = planRimeImport(dictionary("一\tjat1\n好\thou2\n號\tHou2\n好\thou3\n"),
                                               dictionary("一好\tjat1 hou1\n"), existing);
    EXPECT_EQ(plan.readings, QStringList({"hou2", "hou3", "hou1"}));
}

// A word gets a rule for each character whose syllable differs, ignoring case, from that
// character's common reading. A character without entries always gets one. A word is kept only
// with two to six characters and exactly one space-separated syllable per character. Skipped word
// lines are counted.
TEST(RimeImportPlanTest, AddsARuleWhereAWordReadsACharacterOtherwise)
{
    const RimeDictionary characters = dictionary("行\thang4\t9\n行\thong4\t1\n銀\tngan4\n人\tjan4\n"
                                                 "長\tcoeng4\t9\n長\tzoeng2\t1\n大\tdaai6\n");
    struct Case {
        const char* name;
        const char* lines;
        QStringList rules;
        qint64 skipped = 0;
    };
    // When a word is listed twice, only its highest-weighted line counts, and a character and
    // phrase get one rule at most. Phrases that differ only in letter case count as one phrase,
    // and the first one written is kept.
    const Case cases[] = {
        {"differs", "銀行\tngan4 hong4\n", u({u"行 銀行 hong4"})},
        {"same as common", "行人\thang4 jan4\n", {}},
        {"letter case only", "行人\tHANG4 jan4\n", {}},
        {"two differ", "長大\tzoeng2 daai2\n", u({u"長 長大 zoeng2", u"大 長大 daai2"})},
        {"no common reading", "的士\tdik1 si2\n", u({u"的 的士 dik1", u"士 的士 si2"})},
        // 行行's rule fires at the start of 行行出, which then needs its own.
        {"at its first place only", "行行\thong4 hang4\n行行出\thang4 hong4 ceot1\n",
         u({u"行 行行 hong4", u"行 行行出 hang4", u"出 行行出 ceot1"})},
        {"six characters", "銀行行長大人\tngan4 hong4 hong4 zoeng2 daai6 jan4\n",
         u({u"行 銀行行長大人 hong4", u"長 銀行行長大人 zoeng2"})},
        {"outside the BMP", "𠀀行\tsup1 hong4\n", u({u"𠀀 𠀀行 sup1", u"行 𠀀行 hong4"})},
        {"seven characters", "銀行行長大人物\tngan4 hong4 hong4 zoeng2 daai6 jan4 mat6\n", {}, 1},
        {"one character", "行\thong4\n", {}, 1},
        {"fewer syllables", "銀行\tngan4hong4\n", {}, 1},
        {"more syllables", "銀行\tngan4 hong4 hong4\n", {}, 1},
        {"best weighted line of a word", "銀行\tngan4 hang4\t1\n銀行\tngan4 hong4\t5\n銀行\tngan4 hang6\t5\n",
         u({u"行 銀行 hong4"})},
        {"one rule per character and phrase", "銀行\tngan4 hong4\n銀行\tngan4 hang6\n", u({u"行 銀行 hong4"})},
        {"phrases apart by case", "AA制\tei1 ei1 zai3\naa制\tei1 ei1 zai3\n",
         u({u"A AA制 ei1", u"制 AA制 zai3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case shares the same characters and starts with an empty database.
        const RimeImportPlan plan = planRimeImport(characters, dictionary(c.lines), {});
        EXPECT_EQ(rulesOf(plan), c.rules);
        EXPECT_EQ(plan.skippedWordLines, c.skipped);
    }
}

// The database's common reading for 行 (hong4) overrides the file's best weight (hang4), so 銀行
// needs no rule for 行 and 行人 does. 行長 gets nothing: its 行 matches hong4, and an editor's rule
// already holds 長 in 行長. 銀 and 人 have no entries here, so both get rules.
TEST(RimeImportPlanTest, ComparesWordsWithTheCommonReadingTheDatabaseKeeps)
{
    ExistingRows existing;
    existing.entries = {{s(u"行"), QStringLiteral("hong4")}};
    existing.commonReadings = {{s(u"行"), QStringLiteral("hong4")}};
    existing.phraseRules = {{7, s(u"長"), s(u"行長"), QStringLiteral("coeng4")}}; // an editor's reading
    const RimeImportPlan plan = planRimeImport(dictionary("行\thang4\t9\n長\tcoeng4\n"),
                                               dictionary("銀行\tngan4 hong4\n行人\thang4 jan4\n"
                                                          "行長\thong4 zoeng2\n"),
                                               existing);
    EXPECT_EQ(rulesOf(plan), u({u"銀 銀行 ngan4", u"行 行人 hang4", u"人 行人 jan4"}));
}

// Covers every kind of addition at once: a best reading already present but not common, case-only
// duplicates, and words needing rules. After the first plan is applied, planning again must find
// nothing to do.
TEST(RimeImportPlanTest, AddsNothingWhenRunAgain)
{
    ExistingRows existing;
    existing.entries = {{s(u"行"), QStringLiteral("HANG4")}};  // the best reading, not common
    existing.readings = {QStringLiteral("ccc1")};
    const RimeDictionary characters = dictionary("行\thang4\t9\n行\thong4\t1\n長\tcoeng4\t9\n長\tzoeng2\t1\n"
                                                 "好\thou2\n好\thou3\n好\tHOU2\n");
    const RimeDictionary words = dictionary("銀行\tngan4 hong4\n行長\thong4 zoeng2\n好好\thou2 hou2\n"
                                            "好人\thou3 jan4\n");
    const RimeImportPlan first = planRimeImport(characters, words, existing);
    ASSERT_FALSE(first.entries.empty());
    ASSERT_FALSE(first.phraseRules.empty());

    // Plans on what the database would hold once the first plan had been written.
    const RimeImportPlan again = planRimeImport(characters, words, applied(existing, first));
    EXPECT_EQ(entriesOf(again), QStringList());
    EXPECT_EQ(again.readings, QStringList());
    EXPECT_EQ(rulesOf(again), QStringList());
    EXPECT_TRUE(again.replacedPhraseRules.empty());
    EXPECT_TRUE(again.movedPhraseRules.empty());
}

// 銀行 and 行長 read 行 otherwise than its common reading; 銀行人 reads it
// commonly but holds 銀行, so it needs a rule too, after 銀行's.
const char kOrderCharacters[] = "行\thang4\t9\n行\thong4\t1\n銀\tngan4\n人\tjan4\n長\tcoeng4\t9\n長\tzoeng2\t1\n";
// The words are listed longest first, yet the planned rules for 銀行 and 行長 come before 銀行人's.
const char kOrderWords[] = "銀行人\tngan4 hang4 jan4\n銀行\tngan4 hong4\n行長\thong4 zoeng2\n";

// The import wants its rules in one sequence. Existing import rows that already follow it are
// kept. From the first one out of order, the import's rows are replaced and planned again.
// Editors' rules, which are not in the plan's set, move after the last of the import's rows. After
// applying, planning again yields nothing.
TEST(RimeImportPlanTest, KeepsTheImportsRulesThatStandInOrderAndRewritesTheRest)
{
    const QString yinhang = s(u"行 銀行 hong4"), hangzhang = s(u"行 行長 hong4"), zhang = s(u"長 行長 zoeng2"),
                  yinhangren = s(u"行 銀行人 hang4");
    // Builds an existing rule. A null reading stands for an editor's rule that gives no reading.
    const auto rule = [](qint64 id, const char16_t* character, const char16_t* phrase, const char* reading) {
        return ExistingPhraseRule{id, s(character), s(phrase), reading ? std::optional(QString::fromLatin1(reading)) : std::nullopt};
    };
    struct Case {
        const char* name;
        std::vector<ExistingPhraseRule> rules;
        QStringList replaced; // ids
        QStringList planned;
        QStringList moved;    // ids
        QStringList after;
    };
    const Case cases[] = {
        {"none yet", {}, {}, u({u"行 銀行 hong4", u"行 行長 hong4", u"長 行長 zoeng2", u"行 銀行人 hang4"}), {},
         u({u"1 行 銀行 hong4", u"2 行 行長 hong4", u"3 長 行長 zoeng2", u"4 行 銀行人 hang4"})},
        // An older import wrote the rules it needed in the file's order: all stand
        // in order but the longer word's is missing.
        {"older import in order", {rule(1, u"行", u"銀行", "hong4"), rule(2, u"行", u"行長", "HONG4"), rule(3, u"長", u"行長", "zoeng2")},
         {}, u({u"行 銀行人 hang4"}), {},
         u({u"1 行 銀行 hong4", u"2 行 行長 HONG4", u"3 長 行長 zoeng2", u"4 行 銀行人 hang4"})},
        // From the first row out of order on, the import's rows are written again.
        {"older import out of order", {rule(1, u"行", u"銀行", "hong4"), rule(2, u"長", u"行長", "zoeng2"), rule(3, u"行", u"行長", "hong4")},
         {"2", "3"}, u({u"行 行長 hong4", u"長 行長 zoeng2", u"行 銀行人 hang4"}), {},
         u({u"1 行 銀行 hong4", u"4 行 行長 hong4", u"5 長 行長 zoeng2", u"6 行 銀行人 hang4"})},
        {"longest first", {rule(5, u"行", u"銀行人", "hang4"), rule(6, u"行", u"銀行", "hong4"), rule(7, u"行", u"行長", "hong4"), rule(8, u"長", u"行長", "zoeng2")},
         {"5", "6", "7", "8"}, u({u"行 銀行 hong4", u"行 行長 hong4", u"長 行長 zoeng2", u"行 銀行人 hang4"}), {},
         u({u"9 行 銀行 hong4", u"10 行 行長 hong4", u"11 長 行長 zoeng2", u"12 行 銀行人 hang4"})},
        // A row twice: the second is the import's own but out of order.
        {"a row twice", {rule(1, u"行", u"銀行", "hong4"), rule(2, u"行", u"銀行", "hong4"), rule(3, u"行", u"行長", "hong4"), rule(4, u"長", u"行長", "zoeng2"), rule(5, u"行", u"銀行人", "hang4")},
         {"2", "3", "4", "5"}, u({u"行 行長 hong4", u"長 行長 zoeng2", u"行 銀行人 hang4"}), {},
         u({u"1 行 銀行 hong4", u"6 行 行長 hong4", u"7 長 行長 zoeng2", u"8 行 銀行人 hang4"})},
        // Editors' rules (another reading, no reading, a phrase no word has)
        // stay as they are and move after the import's; a character and phrase
        // they hold gets no rule of the import's.
        {"editors' rules", {rule(1, u"行", u"行長", "hang6"), rule(2, u"人", u"行人", "jan2"), rule(3, u"長", u"行長", nullptr)},
         {}, u({u"行 銀行 hong4", u"行 銀行人 hang4"}), {"1", "2", "3"},
         u({u"4 行 銀行 hong4", u"5 行 銀行人 hang4", u"6 行 行長 hang6", u"7 人 行人 jan2", u"8 長 行長 -"})},
        // Nothing of the import's to write: only editors' rules standing before one of its own move.
        {"all in order, an editor's rule among them",
         {rule(1, u"行", u"銀行", "hong4"), rule(2, u"行", u"行長", "hong4"), rule(3, u"人", u"行人", "jan2"), rule(4, u"長", u"行長", "zoeng2"), rule(5, u"行", u"銀行人", "hang4"), rule(6, u"大", u"長大", "daai2")},
         {}, {}, {"3"},
         u({u"1 行 銀行 hong4", u"2 行 行長 hong4", u"4 長 行長 zoeng2", u"5 行 銀行人 hang4", u"6 大 長大 daai2", u"7 人 行人 jan2"})},
        {"all in order, an editor's rule after them",
         {rule(1, u"行", u"銀行", "hong4"), rule(2, u"行", u"行長", "hong4"), rule(3, u"長", u"行長", "zoeng2"), rule(4, u"行", u"銀行人", "hang4"), rule(5, u"人", u"行人", "jan2")},
         {}, {}, {},
         u({u"1 行 銀行 hong4", u"2 行 行長 hong4", u"3 長 行長 zoeng2", u"4 行 銀行人 hang4", u"5 人 行人 jan2"})},
    };
    const RimeDictionary characters = dictionary(kOrderCharacters);
    const RimeDictionary words = dictionary(kOrderWords);
    // Each case plans on its own rules, checks the replaced, planned and moved ids, applies the
    // plan, then checks that a second plan is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExistingRows existing;
        existing.phraseRules = c.rules;
        const RimeImportPlan plan = planRimeImport(characters, words, existing);
        QStringList replaced;
        for (const ExistingPhraseRule& rule : plan.replacedPhraseRules)
            replaced << QString::number(rule.id);
        QStringList moved;
        for (const ExistingPhraseRule& rule : plan.movedPhraseRules)
            moved << QString::number(rule.id);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(rulesOf(plan), c.planned);
        EXPECT_EQ(moved, c.moved);
        const ExistingRows after = applied(existing, plan);
        EXPECT_EQ(rulesOf(after.phraseRules), c.after);

        const RimeImportPlan again = planRimeImport(characters, words, after);
        EXPECT_EQ(rulesOf(again), QStringList());
        EXPECT_TRUE(again.replacedPhraseRules.empty());
        EXPECT_TRUE(again.movedPhraseRules.empty());
    }
}

// In traditional script, a word's rule is also written for the variant forms of its characters
// that have entries. Variant pairs come from ExistingRows::variants and from the pairs the
// comments name. A variant that is itself a word in the file gets no copy. A word written in the
// other script is first put into the dictionary's script.
TEST(RimeImportPlanTest, GivesTheFormsTheReaderMeetsTheWordsRules)
{
    struct Case {
        const char* name;
        const char* characters;
        const char* words;
        QHash<QString, QStringList> variants;
        QStringList rules;
    };
    // Each form of 为 lists the other two as its variants.
    const QHash<QString, QStringList> wei{{s(u"爲"), u({u"为", u"為"})}, {s(u"為"), u({u"为", u"爲"})},
                                          {s(u"为"), u({u"為", u"爲"})}};
    // All three forms have entries, so each can take a copy of a rule. 为 has one reading, wai4.
    const char* weiCharacters = "因\tjan1\n爲\twai4\t9\n爲\twai6\t1\n為\twai4\t9\n為\twai6\t1\n为\twai4\n";
    const Case cases[] = {
        // 为 has entries but the reader puts it in the traditional script.
        {"a variant with entries", weiCharacters, "因爲\tjan1 wai6\n", wei, u({u"爲 因爲 wai6", u"為 因為 wai6"})},
        {"no variant without entries", "因\tjan1\n爲\twai4\t9\n爲\twai6\t1\n", "因爲\tjan1 wai6\n", wei,
         u({u"爲 因爲 wai6"})},
        // OpenCC's Hong Kong and Taiwan forms pair them too.
        {"a variant of OpenCC's", weiCharacters, "因爲\tjan1 wai6\n", {}, u({u"爲 因爲 wai6", u"為 因為 wai6"})},
        {"no variant known", "因\tjan1\n行\thang4\t9\n行\thong4\t1\n", "因行\tjan1 hong4\n", wei, u({u"行 因行 hong4"})},
        // Either form of a pair of Taiwan's table (裏 裡) or Hong Kong's (衞 衛)
        // reaches the entries of the other.
        {"Taiwan's form with entries", "裡\tleoi5\t9\n裡\tleoi3\t1\n頭\ttau4\n", "裏頭\tleoi3 tau4\n", {},
         u({u"裏 裏頭 leoi3", u"裡 裡頭 leoi3"})},
        {"the other form with entries", "裏\tleoi5\t9\n裏\tleoi3\t1\n頭\ttau4\n", "裡頭\tleoi3 tau4\n", {},
         u({u"裡 裡頭 leoi3", u"裏 裏頭 leoi3"})},
        {"Hong Kong's form with entries", "衞\twai6\t9\n衞\twai2\t1\n生\tsang1\n", "衛生\twai2 sang1\n", {},
         u({u"衛 衛生 wai2", u"衞 衞生 wai2"})},
        {"the other Hong Kong form with entries", "衛\twai6\t9\n衛\twai2\t1\n生\tsang1\n", "衞生\twai2 sang1\n",
         {}, u({u"衞 衞生 wai2", u"衛 衛生 wai2"})},
        // The file's own word decides its text.
        {"a variant that is a word of its own", weiCharacters, "因爲\tjan1 wai6\n因為\tjan1 wai4\n", wei,
         u({u"爲 因爲 wai6"})},
        // Written in the other script, the word is read in the dictionary's.
        {"put in the dictionary's script", "长\tcoeng4\t9\n长\tzoeng2\t1\n長\tcoeng4\t9\n長\tzoeng2\t1\n大\tdaai6\n銀\tngan4\n",
         "长大\tzoeng2 daai6\n", {}, u({u"长 长大 zoeng2", u"長 長大 zoeng2"})},
        {"already in the dictionary's script", "長\tcoeng4\t9\n長\tzoeng2\t1\n大\tdaai6\n銀\tngan4\n",
         "長大\tzoeng2 daai6\n", {}, u({u"長 長大 zoeng2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExistingRows existing;
        existing.variants = c.variants;
        // The script argument picks traditional forms as the dictionary's own.
        EXPECT_EQ(rulesOf(planRimeImport(dictionary(c.characters), dictionary(c.words), existing, Script::Traditional)),
                  c.rules);
    }
}

} // namespace
} // namespace tessaly
