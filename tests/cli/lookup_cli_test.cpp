#include "support/CliRunner.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// A program folder whose zidian.mdb holds 许 with two readings, the second common.
class LookupCliTest : public test::LocalCliTest {
protected:
    void SetUp() override
    {
        Database db = dictionary.open();
        test::addEntry(db, QStringLiteral("许"), QStringLiteral("hoi2"), 0, QStringLiteral("姓"));
        test::addEntry(db, QStringLiteral("许"), QStringLiteral("heoi2"), 1, QStringLiteral("答应"),
                       QStringLiteral("许可"), QStringLiteral("《说文》：听也。"), QStringLiteral("虚吕切"));
        test::addPhraseRule(db, QStringLiteral("许"), QStringLiteral("许多"), QStringLiteral("heoi2"));
    }

    test::CliResult lookup(const QStringList& arguments)
    {
        return cli(QStringList{QStringLiteral("lookup")} + arguments);
    }
};

TEST_F(LookupCliTest, PrintsSlotsThenEntryTextWithHostLineBreaks)
{
    // Like the main window, only the first character of the text is looked up.
    const test::CliResult result = lookup({QStringLiteral("许多")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("许 → [hoi2]\n"
                                         "许 → [heoi2] [常用]\n"
                                         "\n"
                                         "许\n\n【字义】\n答应\n\n【例子】\n许可\n\n"
                                         "【词组情景读音】\n许多 →此词组中读 [heoi2]\n\n"
                                         "【《康熙字典》等典籍摘录】\n《说文》：听也。\n\n"
                                         "【《广韵》字音】\n虚吕切\n"));
}

TEST_F(LookupCliTest, NothingFoundPrintsNothing)
{
    // A Han character without entries is found wanting; a text without one is no lookup at all.
    for (const auto& [typed, exitCode] : {std::pair{QStringLiteral("无"), 0}, {QStringLiteral("'"), 2}, {QStringLiteral("%"), 2}}) {
        const test::CliResult result = lookup({typed});
        EXPECT_EQ(result.exitCode, exitCode) << typed.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
}

TEST_F(LookupCliTest, UsageAndDatabaseErrors)
{
    EXPECT_EQ(lookup({}).exitCode, 2);
    EXPECT_EQ(lookup({QString()}).exitCode, 2);
    EXPECT_EQ(lookup({QStringLiteral("许"), QStringLiteral("多")}).exitCode, 2);

    QTemporaryDir empty; // no zidian.mdb there
    const test::CliResult missing =
        runCli({QStringLiteral("--data-dir"), empty.path(), QStringLiteral("lookup"), QStringLiteral("许")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_FALSE(missing.err.isEmpty());
}

} // namespace
