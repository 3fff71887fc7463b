/*
 * Runs the search, lookup and read commands of the command-line program against a dictionary
 * seeded with three entries, once for each database kind. The fixture adds the entries after the
 * base dictionary is prepared, and cli() puts that dictionary's options in front of each argument
 * list, so every run reads the same data. Each test compares the exact standard output, expects
 * exit code 0 on success and expects 2 when the arguments are refused.
 */
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"

#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class SearchCliTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        // 行 gets two readings, one added with 1 and one with 0, and 航 shares the hong4 reading, so
        // a search for hong finds entries of two different characters.
        test::addEntry(*db, s(u"行"), QStringLiteral("hang4"), 1, s(u"走路"));
        test::addEntry(*db, s(u"行"), QStringLiteral("hong4"), 0, s(u"行列；排成的行"));
        test::addEntry(*db, s(u"航"), QStringLiteral("hong4"), 1, s(u"船只在水上走"));
    }

    test::CliResult cli(const QStringList& arguments) { return runCli(test::dictionaryOptions(*dictionary) + arguments); }
};

TEST_P(SearchCliTest, PrintsOneLineAResultThenTheCount)
{
    const test::CliResult reading = cli({QStringLiteral("search"), QStringLiteral("hong")});
    EXPECT_EQ(reading.exitCode, 0) << reading.err.toStdString();
    // Each result is the character, its bracketed reading, a tag shown only for entries added with
    // 1, two spaces and the meaning; the count comes last.
    EXPECT_EQ(reading.out, s(u"航 [hong4] [常用]  船只在水上走\n行 [hong4]  行列；排成的行\n2 found\n"));

    const test::CliResult meaning =
        cli({QStringLiteral("search"), s(u"走"), QStringLiteral("--kind"), QStringLiteral("meaning"),
             QStringLiteral("--limit"), QStringLiteral("1")});
    EXPECT_EQ(meaning.exitCode, 0) << meaning.err.toStdString();
    // Two meanings contain the query, but --limit 1 prints one row: the count reports every match,
    // not only the rows printed.
    EXPECT_EQ(meaning.out, s(u"行 [hang4] [常用]  走路\n2 found\n"));

    // Each set is refused with 2: no query, a blank query, an unknown kind, a negative limit and a
    // limit past 100000.
    for (const QStringList& bad : {QStringList{QStringLiteral("search")}, {QStringLiteral("search"), QStringLiteral(" ")},
                                   {QStringLiteral("search"), QStringLiteral("a"), QStringLiteral("--kind"), QStringLiteral("words")},
                                   {QStringLiteral("search"), QStringLiteral("a"), QStringLiteral("--limit"), QStringLiteral("-1")},
                                   {QStringLiteral("search"), QStringLiteral("a"), QStringLiteral("--limit"), QStringLiteral("100001")}})
        EXPECT_EQ(cli(bad).exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
    // 100000 itself is the largest limit taken.
    EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("a"), QStringLiteral("--limit"), QStringLiteral("100000")}).exitCode, 0);
    // A limit of 0 prints no rows, only the count.
    EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("hong"), QStringLiteral("--limit"), QStringLiteral("0")}).out,
              QStringLiteral("2 found\n"));
}

TEST_P(SearchCliTest, LookupAllPrintsEveryReadingsEntry)
{
    const test::CliResult all = cli({QStringLiteral("lookup"), s(u"行"), QStringLiteral("--all")});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, s(u"行 → [hang4] [常用]\n行 → [hong4]\n\n行\n\n【字义】\n走路\n\n行\n\n【字义】\n行列；排成的行\n"));
}

// Readings printed in the scheme asked for; what is stored and searched stays Jyutping.
TEST_P(SearchCliTest, ReadingsInTheChosenRomanisation)
{
    EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("hong"), QStringLiteral("--romanisation"), QStringLiteral("yale")}).out,
              s(u"航 [hòhng] [常用]  船只在水上走\n行 [hòhng]  行列；排成的行\n2 found\n"));
    // section(…, 0, 1) keeps the first two lines, the reading headers.
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"行"), QStringLiteral("--romanisation"), QStringLiteral("ipa")}).out.section(QLatin1Char('\n'), 0, 1),
              s(u"行 → [hɐŋ˨˩] [常用]\n行 → [hɔːŋ˨˩]"));
    EXPECT_EQ(cli({QStringLiteral("read"), s(u"行"), QStringLiteral("--romanisation"), QStringLiteral("yale")}).out, s(u"行\thàhng\n"));
    EXPECT_EQ(cli({QStringLiteral("read"), s(u"行"), QStringLiteral("--romanisation"), QStringLiteral("stored")}).out, s(u"行\thang4\n"));
    // Scheme names are matched case by case, so Yale is refused where yale is taken.
    EXPECT_EQ(cli({QStringLiteral("read"), s(u"行"), QStringLiteral("--romanisation"), QStringLiteral("Yale")}).exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, SearchCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
