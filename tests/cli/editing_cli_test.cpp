/*
 * Runs the add-phrase, add-polyphone and set-common commands of the built tool against a
 * dictionary of each database kind, and checks what they print, their exit codes and the rows they
 * leave. Each parameterised test starts from the two entries prepare() adds and runs commands
 * through cli(). It reads the results back either with the lookup and read commands or with
 * allRows() snapshots, which the refusal test compares before and after every case. The last test
 * needs no dictionary: it runs each command in an empty data folder to check its help text and the
 * error naming the missing zidian.mdb.
 */
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <QTemporaryDir>

using namespace tessaly;

namespace {

// The editing commands run as the built tool on a dictionary of each kind
// where 人 reads jan4 (common) or jan1.
class EditingCliTest : public test::DictionaryTest {
protected:
    // The 1 on jan4 and the 0 on jan1 place the common mark that the lookups below show as [常用];
    // jan4 is added first, matching the order in which lookup later lists the two readings.
    void prepare() override
    {
        Database database = dictionary->open();
        test::addEntry(database, QStringLiteral("人"), QStringLiteral("jan4"), 1, QStringLiteral("义一"));
        test::addEntry(database, QStringLiteral("人"), QStringLiteral("jan1"), 0, QStringLiteral("义二"));
    }

    // Prepends the options that point the tool at this fixture's dictionary, so each test passes
    // only the command and its arguments.
    test::CliResult cli(const QStringList& arguments) const
    {
        return test::runCli(test::dictionaryOptions(*dictionary) + arguments);
    }

    // Opens the dictionary afresh for each snapshot of every row; tests compare whole snapshots,
    // so any row a command adds, drops or changes shows up.
    QStringList allRows() const
    {
        Database database = dictionary->open();
        return test::dictionaryRows(database);
    }
};

TEST_P(EditingCliTest, AddPhraseSavesOrReplacesAndTheReaderUsesIt)
{
    // The quote characters in the phrase argument are dropped: the tool reports and stores the
    // rule for 有人们.
    test::CliResult result = cli({QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("有'人\"们"),
                                  QStringLiteral("jan1")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("added phrase rule: 人 in 有人们 reads jan1\n"));

    result = cli({QStringLiteral("lookup"), QStringLiteral("人")});
    EXPECT_TRUE(result.out.contains(QStringLiteral("【词组情景读音】\n有人们 →此词组中读 [jan1]"))) << result.out.toStdString();
    result = cli({QStringLiteral("read"), QStringLiteral("人有人们")});
    // Only the first three lines are compared. The lone 人 before the phrase keeps its common
    // reading jan4, while the 人 inside 有人们 takes the rule's jan1.
    EXPECT_EQ(result.out.split(QLatin1Char('\n')).mid(0, 3),
              QStringList({QStringLiteral("人\tjan4"), QStringLiteral("有\tccc1"), QStringLiteral("人\tjan1")}));

    const QStringList before = allRows();
    // The character argument 人们 is reported as 人, so only its first character counts; with the
    // same character and phrase the rule is replaced, not added.
    result = cli({QStringLiteral("add-phrase"), QStringLiteral("人们"), QStringLiteral("有人们"), QStringLiteral("jan4")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("replaced phrase rule: 人 in 有人们 reads jan4\n"));
    QStringList expected = before;
    // The expected rows are the earlier snapshot with only the rule's reading changed, so a
    // replacement rewrites that row and adds none.
    expected.replaceInStrings(QStringLiteral("ci=有人们|yin=jan1"), QStringLiteral("ci=有人们|yin=jan4"));
    EXPECT_EQ(allRows(), expected);

    // Readings compare as keys do, ASCII case aside; the rule keeps the entry's spelling.
    result = cli({QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("有人们"), QStringLiteral("JAN1")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("replaced phrase rule: 人 in 有人们 reads jan1\n"));
}

TEST_P(EditingCliTest, RefusalsAndUsageErrorsWriteNothing)
{
    {
        // An earlier rule a refused one must not replace.
        Database database = dictionary->open();
        test::addPhraseRule(database, QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan4"));
    }
    // Taken after the 人民 rule exists, so a refused add-phrase that replaced that rule would change
    // this snapshot.
    const QStringList before = allRows();
    // Exit code 1 marks a refusal with a message, while 2 marks a usage error: an empty character
    // argument, an omitted argument or an extra one. The usage cases give no message start, so
    // only their code, empty output and unchanged rows are checked. jan4 with a trailing space is
    // refused, so readings are not trimmed.
    const struct {
        QStringList arguments;
        int exitCode;
        QString message; // the start of what goes to the error stream
    } cases[] = {
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("民主"), QStringLiteral("x")}, 1,
         QStringLiteral("tessaly-cli: 词组中没有这个字")},
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("'人'"), QStringLiteral("x")}, 1,
         QStringLiteral("tessaly-cli: 词组不能是一个字")},
        {{QStringLiteral("add-phrase"), QString(), QStringLiteral("人民"), QStringLiteral("x")}, 2, {}},
        // Only a reading the character has, as the window offers: near misses of jan4 and jan1.
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民"), QString()}, 1,
         QStringLiteral("tessaly-cli: 请选择一个读音，文字【人】的读音有：jan4、jan1")},
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan")}, 1,
         QStringLiteral("tessaly-cli: 文字【人】没有读音【jan】，它的读音有：jan4、jan1")},
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan41")}, 1,
         QStringLiteral("tessaly-cli: 文字【人】没有读音【jan41】")},
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan4 ")}, 1,
         QStringLiteral("tessaly-cli: 文字【人】没有读音【jan4 】")},
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan2")}, 1,
         QStringLiteral("tessaly-cli: 文字【人】没有读音【jan2】")},
        {{QStringLiteral("add-phrase"), QStringLiteral("无"), QStringLiteral("无人"), QStringLiteral("mou4")}, 1,
         QStringLiteral("tessaly-cli: 文字【无】还没有读音")},
        {{QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民")}, 2, {}},
        {{QStringLiteral("add-polyphone"), QStringLiteral("人"), QStringLiteral("a")}, 1,
         QStringLiteral("tessaly-cli: 读音至少要两个字符")},
        {{QStringLiteral("add-polyphone"), QStringLiteral("无"), QStringLiteral("mou4")}, 1,
         QStringLiteral("tessaly-cli: 文字【无】还没有字条可复制")},
        {{QStringLiteral("add-polyphone"), QStringLiteral("人")}, 2, {}},
        {{QStringLiteral("set-common"), QStringLiteral("人"), QStringLiteral("jan")}, 1,
         QStringLiteral("tessaly-cli: 文字【人】没有读音【jan】")},
        {{QStringLiteral("set-common"), QStringLiteral("人"), QStringLiteral("jan1"), QStringLiteral("x")}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const test::CliResult result = cli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
        // Checked after every case, so a stray write fails at the case that made it rather than at
        // the end.
        EXPECT_EQ(allRows(), before);
    }
}

TEST_P(EditingCliTest, AddPolyphoneTwiceAddsOneRow)
{
    const QStringList before = allRows();
    // The reading is typed in upper case and stays that way in the message and in the lookup
    // below.
    test::CliResult result = cli({QStringLiteral("add-polyphone"), QStringLiteral("人"), QStringLiteral("NGAN4")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("added reading NGAN4 to 人\n"));
    const QStringList afterFirst = allRows();
    // Exactly one new row, for the new reading.
    EXPECT_EQ(afterFirst.size(), before.size() + 1);

    result = cli({QStringLiteral("add-polyphone"), QStringLiteral("人"), QStringLiteral("NGAN4")});
    EXPECT_EQ(result.exitCode, 1);
    // The same reading a second time is refused with exit code 1 and leaves the rows as the first
    // run left them.
    EXPECT_EQ(result.err, QStringLiteral("tessaly-cli: 文字【人】已有读音【NGAN4】，没有再创建\n"));
    EXPECT_EQ(allRows(), afterFirst);

    result = cli({QStringLiteral("lookup"), QStringLiteral("人")});
    // The new reading is listed last and without the common mark, which stays on jan4.
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("人 → [jan4] [常用]\n人 → [jan1]\n人 → [NGAN4]\n")))
        << result.out.toStdString();
}

TEST_P(EditingCliTest, SetCommonMovesTheMark)
{
    // The character argument is reduced to 人, and JAN1 matches jan1 whatever the case. The message
    // echoes the typed JAN1, while lookup shows that the mark has moved from jan4 to jan1.
    const test::CliResult result = cli({QStringLiteral("set-common"), QStringLiteral("人们"), QStringLiteral("JAN1")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("common reading of 人 is now JAN1\n"));
    EXPECT_TRUE(cli({QStringLiteral("lookup"), QStringLiteral("人")})
                    .out.startsWith(QStringLiteral("人 → [jan4]\n人 → [jan1] [常用]\n")));
}

// Runs every TEST_P above once per database kind, named through kindName.
INSTANTIATE_TEST_SUITE_P(BothDatabases, EditingCliTest, TESSALY_BOTH_DATABASES, test::kindName);

TEST(EditingCli, EachCommandHasItsHelpAndAMissingDatabaseIsSaid)
{
    QTemporaryDir empty; // no zidian.mdb there
    const QStringList commands[] = {
        {QStringLiteral("add-phrase"), QStringLiteral("人"), QStringLiteral("人民"), QStringLiteral("jan4")},
        {QStringLiteral("add-polyphone"), QStringLiteral("人"), QStringLiteral("jan4")},
        {QStringLiteral("set-common"), QStringLiteral("人"), QStringLiteral("jan4")},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        // Help must succeed with exit code 0 even though the folder holds no dictionary.
        const test::CliResult help =
            test::runCli({QStringLiteral("--data-dir"), empty.path(), command.first(), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tessaly-cli [global options] ") + command.first()));

        // The same command with full arguments fails with code 1, prints nothing to standard
        // output and names zidian.mdb in its error.
        const test::CliResult missing = test::runCli(QStringList{QStringLiteral("--data-dir"), empty.path()} + command);
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_TRUE(missing.out.isEmpty());
        EXPECT_TRUE(missing.err.contains(QStringLiteral("zidian.mdb"))) << missing.err.toStdString();
    }
}

} // namespace
