/*
 * Tests converting Chinese text between simplified and traditional script, and reading text of
 * either script against one dictionary. The converter cases check that the phrase decides each
 * character and that the code point count never changes. Small tables check scriptOf,
 * regionalVariants and scriptNamed. The ScriptReadingTest fixture fills a traditional dictionary
 * that holds one phrase rule. Its read helper turns chooseReadings results into "character key"
 * lines, so simplified input is shown finding the traditional entries while the lines keep the
 * characters as typed.
 */
#include "audio/ReadingChoice.h"
#include "audio/ScriptConversion.h"
#include "support/DictionaryTest.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Counts through UTF-32, so a character outside the BMP counts once although it takes two UTF-16
// units; the count is returned as text for EXPECT_EQ.
QString codePointsOf(const QString& text) { return QString::number(text.toStdU32String().size()); }

// Each row is a target script, an input and its expected output. The row starting with U+20000 has
// 3 UTF-16 units but 2 code points both before and after conversion.
TEST(ScriptConverterTest, ConvertsPhraseByPhraseOneCharacterForOne)
{
    const struct {
        Script to;
        QString text;
        QString expected;
    } cases[] = {
        {Script::Traditional, QStringLiteral("银行"), QStringLiteral("銀行")},
        // The phrase decides: 干 becomes 乾 in 干净 and stays in 干涉.
        {Script::Traditional, QStringLiteral("干净"), QStringLiteral("乾淨")},
        {Script::Traditional, QStringLiteral("干涉"), QStringLiteral("干涉")},
        {Script::Traditional, QStringLiteral("头发很干"), QStringLiteral("頭髮很乾")},
        // Already traditional, mixed, or not Chinese: what needs nothing keeps its place.
        {Script::Traditional, QStringLiteral("銀行"), QStringLiteral("銀行")},
        {Script::Traditional, QStringLiteral("銀行银行"), QStringLiteral("銀行銀行")},
        {Script::Traditional, QStringLiteral("ab 1,"), QStringLiteral("ab 1,")},
        {Script::Traditional, QString::fromUcs4(U"\U00020000银", 2), QString::fromUcs4(U"\U00020000銀", 2)},
        {Script::Traditional, QString(), QString()},
        {Script::Simplified, QStringLiteral("銀行"), QStringLiteral("银行")},
        {Script::Simplified, QStringLiteral("乾淨"), QStringLiteral("干净")},
        {Script::Simplified, QStringLiteral("银行"), QStringLiteral("银行")},
    };
    for (const auto& c : cases) {
        const QString converted = ScriptConverter::to(c.to).convert(c.text);
        EXPECT_EQ(converted, c.expected) << c.text.toStdString();
        // One character for one: conversion never merges or splits a character, so positions in
        // the input stay valid in the output.
        EXPECT_EQ(codePointsOf(converted), codePointsOf(c.text)) << c.text.toStdString();
    }
}

TEST(ScriptConverterTest, MissingDataLeavesTextAsItIs)
{
    // A converter built from a path with no data reports itself unavailable with a message and
    // hands text back unchanged, while the built-in traditional converter is available with an
    // empty error.
    const ScriptConverter missing(QStringLiteral("/nonexistent/s2t.json"));
    EXPECT_FALSE(missing.available());
    EXPECT_FALSE(missing.error().isEmpty());
    EXPECT_EQ(missing.convert(QStringLiteral("银行")), QStringLiteral("银行"));
    EXPECT_TRUE(ScriptConverter::to(Script::Traditional).available());
    EXPECT_TRUE(ScriptConverter::to(Script::Traditional).error().isEmpty());
}

// scriptOf counts only characters that differ between scripts. Shared ones such as 行 and 人 count
// for neither side, and a tie or no count at all gives nullopt. For example 銀 門 against 银 is 2 to
// 1, so Traditional.
TEST(ScriptConverterTest, ScriptOfMostCharactersThatDiffer)
{
    const struct {
        const char* name;
        QStringList characters;
        std::optional<Script> expected;
    } cases[] = {
        {"traditional", {QStringLiteral("銀"), QStringLiteral("行"), QStringLiteral("門")}, Script::Traditional},
        {"simplified", {QStringLiteral("银"), QStringLiteral("行"), QStringLiteral("门")}, Script::Simplified},
        {"only shared characters", {QStringLiteral("行"), QStringLiteral("人")}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"a tie", {QStringLiteral("銀"), QStringLiteral("银")}, std::nullopt},
        {"one more traditional", {QStringLiteral("銀"), QStringLiteral("門"), QStringLiteral("银")}, Script::Traditional},
        {"one more simplified", {QStringLiteral("銀"), QStringLiteral("门"), QStringLiteral("银")}, Script::Simplified},
        {"several characters an entry", {QStringLiteral("銀行"), QStringLiteral("ngan")}, Script::Traditional},
    };
    // In the last row an entry may hold several characters: 銀行 counts through its 銀, and "ngan"
    // counts for neither script.
    for (const auto& c : cases)
        EXPECT_EQ(scriptOf(c.characters), c.expected) << c.name;
}

// A pair of Hong Kong's table (衞 衛) and one of Taiwan's (裏 裡), each asked
// for by either form alone: both forms come back, each paired with the other.
TEST(ScriptConverterTest, RegionalVariantsAreFoundFromEitherForm)
{
    // Each form of the pair maps to the other, whichever form was asked for.
    const QHash<QString, QStringList> wai{{QStringLiteral("衞"), {QStringLiteral("衛")}},
                                          {QStringLiteral("衛"), {QStringLiteral("衞")}}};
    const QHash<QString, QStringList> leoi{{QStringLiteral("裏"), {QStringLiteral("裡")}},
                                           {QStringLiteral("裡"), {QStringLiteral("裏")}}};
    const struct {
        QString character;
        QHash<QString, QStringList> expected;
    } cases[] = {
        {QStringLiteral("衞"), wai},
        {QStringLiteral("衛"), wai},
        {QStringLiteral("裏"), leoi},
        {QStringLiteral("裡"), leoi},
        {QStringLiteral("行"), {}},
    };
    // 行 has no regional variant, so its expected result is an empty hash.
    for (const auto& c : cases)
        EXPECT_EQ(regionalVariants({c.character}), c.expected) << c.character.toStdString();
}

TEST(ScriptConverterTest, ScriptNamesOfTheSettingsFile)
{
    // Matching ignores case ("Simplified" passes) but needs the whole name: "auto", a truncated
    // name and an empty string all give nullopt.
    EXPECT_EQ(scriptNamed(QStringLiteral("traditional")), Script::Traditional);
    EXPECT_EQ(scriptNamed(QStringLiteral("Simplified")), Script::Simplified);
    EXPECT_EQ(scriptNamed(QStringLiteral("auto")), std::nullopt);
    EXPECT_EQ(scriptNamed(QStringLiteral("traditiona")), std::nullopt);
    EXPECT_EQ(scriptNamed(QString()), std::nullopt);
}

// A traditional dictionary with the phrase rule that makes 行 read hong4 in 銀行.
class ScriptReadingTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        // 行 gets two readings: hang4 is read outside phrases, and hong4 is reached only through
        // the rule for 銀行 below.
        test::addEntry(*db, QStringLiteral("銀"), QStringLiteral("ngan4"), 1);
        test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hang4"), 1);
        test::addEntry(*db, QStringLiteral("行"), QStringLiteral("hong4"), 0);
        test::addEntry(*db, QStringLiteral("乾"), QStringLiteral("gon1"), 1);
        test::addEntry(*db, QStringLiteral("淨"), QStringLiteral("zing6"), 1);
        test::addEntry(*db, QStringLiteral("干"), QStringLiteral("gon1"), 1);
        test::addEntry(*db, QStringLiteral("涉"), QStringLiteral("sip3"), 1);
        test::addEntry(*db, QStringLiteral("門"), QStringLiteral("mun4"), 1);
        // The rule is keyed on the traditional 銀行, so simplified 银行 reads hong4 only if it is
        // converted before the lookup.
        test::addPhraseRule(*db, QStringLiteral("行"), QStringLiteral("銀行"), QStringLiteral("hong4"));
    }

    // With no setting the script is detected from the dictionary. Each line keeps the input's own
    // character, e.g. "银 ngan4" although the entry is 銀.
    QStringList read(const QString& text, std::optional<Script> setting = std::nullopt)
    {
        QStringList lines;
        for (const ChosenReading& chosen : chooseReadings(*db, text, setting))
            lines << chosen.character + QLatin1Char(' ') + chosen.key;
        return lines;
    }
};

TEST_P(ScriptReadingTest, SimplifiedAndTraditionalTextReadAlike)
{
    // 銀 乾 淨 門 differ from their simplified forms and nothing simplified-only is present, so
    // detection gives Traditional.
    EXPECT_EQ(dictionaryScript(*db, std::nullopt), Script::Traditional);
    const QStringList expected{QStringLiteral("银 ngan4"), QStringLiteral("行 hong4")};
    EXPECT_EQ(read(QStringLiteral("银行")), expected);
    EXPECT_EQ(read(QStringLiteral("銀行")), (QStringList{QStringLiteral("銀 ngan4"), QStringLiteral("行 hong4")}));
    // Outside the phrase 行 keeps its common reading; the phrase decides 干.
    EXPECT_EQ(read(QStringLiteral("行银行干净干涉")),
              (QStringList{QStringLiteral("行 hang4"), QStringLiteral("银 ngan4"), QStringLiteral("行 hong4"),
                           QStringLiteral("干 gon1"), QStringLiteral("净 zing6"), QStringLiteral("干 gon1"),
                           QStringLiteral("涉 sip3")}));
    // Mixed scripts, character by character.
    EXPECT_EQ(read(QStringLiteral("銀行银行门門")),
              (QStringList{QStringLiteral("銀 ngan4"), QStringLiteral("行 hong4"), QStringLiteral("银 ngan4"),
                           QStringLiteral("行 hong4"), QStringLiteral("门 mun4"), QStringLiteral("門 mun4")}));
}

// The settings file names the script: set to simplified, nothing is converted.
TEST_P(ScriptReadingTest, SettingOverridesDetection)
{
    EXPECT_EQ(dictionaryScript(*db, Script::Simplified), Script::Simplified);
    // Set to simplified, nothing is converted: 银 has no entry and gets the placeholder, and 行
    // alone reads hang4 because no rule covers 银行.
    EXPECT_EQ(read(QStringLiteral("银行"), Script::Simplified),
              (QStringList{QStringLiteral("银 ") + placeholderReading(), QStringLiteral("行 hang4")}));
    EXPECT_EQ(read(QStringLiteral("银行"), Script::Traditional),
              (QStringList{QStringLiteral("银 ngan4"), QStringLiteral("行 hong4")}));
}

// A dictionary of both scripts in equal parts (or none) is read as it is.
TEST_P(ScriptReadingTest, UndecidedScriptLeavesTheText)
{
    test::addEntry(*db, QStringLiteral("银"), QStringLiteral("ngan2"), 1);
    test::addEntry(*db, QStringLiteral("门"), QStringLiteral("mun2"), 1);
    test::addEntry(*db, QStringLiteral("净"), QStringLiteral("zeng6"), 1);
    // 銀 乾 淨 門 against 银 门 净 and 干 (simplified as well as traditional): a tie.
    EXPECT_EQ(dictionaryScript(*db, std::nullopt), std::nullopt);
    // Undecided, the text is not converted: 银 finds its own simplified entry ngan2, and 行 reads
    // hang4 since the rule only matches 銀行.
    EXPECT_EQ(read(QStringLiteral("银行")), (QStringList{QStringLiteral("银 ngan2"), QStringLiteral("行 hang4")}));
}

// Every ScriptReadingTest case runs once for each database kind in TESSALY_BOTH_DATABASES, and
// test::kindName names the instances.
INSTANTIATE_TEST_SUITE_P(BothDatabases, ScriptReadingTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
