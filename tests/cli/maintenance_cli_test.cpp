// The maintenance jobs from the command line: the password, the reports and
// report lines, and remove-duplicates deleting only with --yes.

#include "support/CliRunner.h"
#include "support/DictionaryTest.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// Fixture for the maintenance commands, run once per database kind; each test gets a connected
// dictionary whose db member is queried directly to check what a command changed.
class MaintenanceCliTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        // The base preparation runs first because the dictionary folder and the options derived
        // from it are only available after it.
        ConnectedDictionaryTest::prepare();
        const QString file = QDir(dictionary->folder()).filePath(QStringLiteral("password.txt"));
        // The password stored here is the one accepted later, where typing it on the input also
        // gives exit code 0.
        test::writeFile(file, "5169470\n");
        arguments_ = test::dictionaryOptions(*dictionary) << QStringLiteral("--password-file") << file;
    }

    // Every command gets the dictionary options and the password file prepended, so no test in
    // this fixture is asked for a password unless it calls runCli itself.
    test::CliResult cli(const QStringList& command) { return runCli(arguments_ + command); }
    qint64 count(const QString& sql) { return db->scalar(sql).toLongLong(); }

    QStringList arguments_;
};

TEST_P(MaintenanceCliTest, EachJobPrintsItsReport)
{
    // The two entries point at each other: 艾 names the extra reading AI3 through 爱, and 爱 mentions
    // ngai6; the ngai6 reading row has both list columns null.
    test::addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngai6"), 1, QStringLiteral("艾草。又[AI3（爱）]"));
    test::addEntry(*db, QStringLiteral("爱"), QStringLiteral("oi3"), 1, QStringLiteral("读若ngai6"));
    test::addReading(*db, QStringLiteral("ngai6"), QVariant(), QVariant());

    struct Case {
        QStringList command;
        QString out;
    };
    // The cases run in order against one database, so later reports count what earlier jobs added:
    // reset-priorities reports 3 after add-polyphones has added one polyphone to the two entries.
    const Case cases[] = {
        {{QStringLiteral("fill-lists"), QStringLiteral("pinyin")}, QStringLiteral("完成，共处理:1\n")},
        {{QStringLiteral("fill-lists"), QStringLiteral("meaning")}, QStringLiteral("完成，共处理:1\n")},
        {{QStringLiteral("add-polyphones")},
         QStringLiteral("艾→AI3\n完成，共搜索表[zidian1]的字形:2 ，其中新增多音字:1(具体报告请看主界面右边栏)\n")},
        {{QStringLiteral("reset-priorities")}, QStringLiteral("完成，共处理:3\n")},
        {{QStringLiteral("clear-lists")}, QStringLiteral("完成，共处理:1\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        const test::CliResult result = cli(c.command);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
        // Filling the meaning lists joins the characters of both entries with a vertical bar.
        if (c.command.value(1) == QStringLiteral("meaning")) {
            EXPECT_EQ(db->scalar(QStringLiteral("select xin from zidian2")).toString(), QStringLiteral("艾|爱"));
        }
    }
    // Resetting the priorities left no entry with a nonzero yx.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1 where yx<>0")), 0);
    // Clearing the lists empties xin and keeps the row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian2 where xin=''")), 1);
}

TEST_P(MaintenanceCliTest, RemoveDuplicatesListsAndDeletesOnlyWithYes)
{
    // Three 艾 entries, the middle one in lower case; all three are treated as duplicates, so the
    // comparison ignores case, and the lowest ID is the one kept.
    for (int i = 0; i < 3; ++i)
        test::addEntry(*db, QStringLiteral("艾"), i == 1 ? QStringLiteral("ai3") : QStringLiteral("AI3"), 0);
    const QString lines = QStringLiteral("艾→准备删除重复字 ID:3\n艾→准备删除重复字 ID:2\n");

    const test::CliResult listed = cli({QStringLiteral("remove-duplicates")});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, lines + QStringLiteral("共搜索3个，找到2个；未删除（加 --yes 删除）。\n"));
    // Without --yes the same lines are printed but nothing is deleted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 3);

    const test::CliResult removed = cli({QStringLiteral("remove-duplicates"), QStringLiteral("--yes")});
    EXPECT_EQ(removed.out, lines + QStringLiteral("完成删除zidian1重复字检查或删除... 已删除2个。\n"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 1);

    // A third run has nothing left to find and says so instead of printing a count.
    EXPECT_EQ(cli({QStringLiteral("remove-duplicates"), QStringLiteral("--yes")}).out,
              QStringLiteral("zidian1检查没有发现重复字！\n"));
}

TEST_P(MaintenanceCliTest, RefusesAWrongPasswordAndAnUnknownSource)
{
    // This reading's xin is the witness: a refused clear-lists must leave it as 艾.
    test::addReading(*db, QStringLiteral("ka5"), QVariant(), QStringLiteral("艾"));
    // A misspelt source is a usage error, and the message names the two accepted sources.
    const test::CliResult unknown = cli({QStringLiteral("fill-lists"), QStringLiteral("pinyins")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("pinyin or meaning"))) << unknown.err.toStdString();

    test::writeFile(QDir(dictionary->folder()).filePath(QStringLiteral("password.txt")), "wrong\n");
    const test::CliResult refused = cli({QStringLiteral("clear-lists")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(db->scalar(QStringLiteral("select xin from zidian2")).toString(), QStringLiteral("艾"));
}

// With no password file and nothing to read from the input, the command says
// that no password was given rather than that it was wrong; an empty line
// typed is a wrong password, and a last line without its line end is read.
TEST_P(MaintenanceCliTest, SaysWhenNoPasswordWasGivenRatherThanThatItWasWrong)
{
    test::addReading(*db, QStringLiteral("ka5"), QVariant(), QStringLiteral("艾"));
    struct Case {
        QByteArray input;
        int exitCode;
        const char16_t* said;
    };
    const Case cases[] = {
        {"", 1, u"没有给出管理员密码"},
        {"\n", 1, u"密码错误！"},
        {"516947\n", 1, u"密码错误！"},
        {"5169470", 0, nullptr},
    };
    for (const char* command : {"synthesise-missing", "clear-lists"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.input.toStdString());
            // No password file is passed here, so the password can only come from the bytes fed to
            // the input.
            const test::CliResult result =
                runCli(test::dictionaryOptions(*dictionary) << QString::fromLatin1(command), c.input);
            // Only the accepted password's outcome depends on the voice, so the refusals are still
            // checked for synthesise-missing.
            if (c.exitCode == 0 && QLatin1String(command) == QLatin1String("synthesise-missing"))
                continue; // whether the voice is installed decides the rest
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
            if (!c.said)
                continue;
            EXPECT_EQ(db->scalar(QStringLiteral("select xin from zidian2")).toString(), QStringLiteral("艾"));
            EXPECT_TRUE(result.err.contains(QString::fromUtf16(c.said))) << result.err.toStdString();
            // The wrong-password text must appear exactly when something was typed, even an empty
            // line, and never when the input was empty.
            EXPECT_NE(result.err.contains(wrongPasswordText()), c.input.isEmpty()) << result.err.toStdString();
        }
    }
    // Only the accepted clear-lists run could have emptied xin.
    EXPECT_EQ(db->scalar(QStringLiteral("select xin from zidian2")).toString(), QString());
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, MaintenanceCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
