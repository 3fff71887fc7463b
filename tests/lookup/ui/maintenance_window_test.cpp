// The maintenance jobs reached through the main window's Data menu: the gate
// in its keeping and clearing forms, titles, the pane's report and the boxes.

#include "lookup/ui/MainWindow.h"
#include "support/DictionaryTest.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"

#include <QAction>

using namespace tessaly;
using namespace tessaly::test;

namespace {

const QString kPassword = QStringLiteral("5169470");

// Parametrised fixture that runs once for each database kind named by the instantiation at the
// end. Each test builds its own MainWindow over the connected session, with scripted dialogs and a
// fixed clipboard, so every prompt, answer and message can be checked afterwards.
class MaintenanceWindowTest : public ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        window = std::make_unique<MainWindow>(*session, dialogs, clipboard, QString());
    }

    // Finds the menu action by object name. A failed ASSERT_NE returns only from this helper, not
    // from the whole test; the item name is streamed so the failure says which lookup missed.
    void trigger(const char* item)
    {
        QAction* action = window->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    // Runs a one-value query and reads it as qint64; the tests use it for row counts before and
    // after a job.
    qint64 count(const QString& sql) { return db->scalar(sql).toLongLong(); }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    std::unique_ptr<MainWindow> window;
};

// Each row of the table below is one menu item, triggered in order, and the gate's cache is
// expected to carry over from one step to the next. The counter then goes 1, 1, 1, 2, 2, 3.
TEST_P(MaintenanceWindowTest, ListJobsKeepThePasswordAndPolyphoneAndDuplicateJobsClearIt)
{
    // One entry whose meaning cites another reading, plus a reading row for ai5 with null fields,
    // so both the list jobs and the polyphone job have rows to work on.
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ai5"), 1, QStringLiteral("又[NGAI6（碍）]"));
    test::addReading(*db, QStringLiteral("ai5"), QVariant(), QVariant());

    struct Step {
        const char* item;
        bool asks; // whether the password is asked for
    };
    const Step steps[] = {
        {"yukgrfsefhf", true},  // fill by reading: asks, then keeps it
        {"uhkhgdrg", false},    // fill by meaning: cached
        {"uytresdjuki", false}, // polyphones: cached, then emptied
        {"utgtrewderf", true},  // clear: asks again, keeps it
        {"kiuytrewrr", false},  // duplicates: cached, then emptied
        {"yukgrfsefhf", true},
    };
    // Expected number of password prompts so far. Comparing it after every step makes a step that
    // prompts when it should use the cache fail, and the reverse as well.
    qsizetype prompts = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        if (step.asks)
            dialogs.answerInput(kPassword);
        trigger(step.item);
        prompts += step.asks ? 1 : 0;
        EXPECT_EQ(dialogs.prompts.size(), prompts);
        // An empty answer queue shows that the queued password was actually taken by a prompt in
        // this step.
        EXPECT_TRUE(dialogs.inputAnswers.isEmpty());
    }
    EXPECT_FALSE(dialogs.messages.contains(QStringLiteral("密码错误！")));
}

TEST_P(MaintenanceWindowTest, ARefusedGateRunsNothing)
{
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ngai6"), 1, QStringLiteral("又[AI3（爱）]"));
    // Each gated job gets a wrong answer. The message list must then hold only the error, with no
    // completion report.
    for (const char* item : {"uytresdjuki", "kiuytrewrr", "utgtrewderf"}) {
        SCOPED_TRACE(item);
        dialogs.messages.clear();
        dialogs.answerInput(QStringLiteral("wrong"));
        trigger(item);
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("密码错误！")});
    }
    // Still one row, so the polyphone job added nothing, although the entry cites AI3.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), 1);

    // Once accepted by a list job, the password is kept for the next one.
    dialogs.answerInput(kPassword);
    // Three wrong prompts plus this one make four. The second job takes the kept password without
    // prompting; with only one answer queued, a fifth prompt would show up in the count.
    trigger("utgtrewderf");
    trigger("yukgrfsefhf");
    EXPECT_EQ(dialogs.prompts.size(), 4);
}

TEST_P(MaintenanceWindowTest, ListJobsShowTheirCountInTitleAndBox)
{
    // One reading row ka5 and one with an empty reading. Fill reports 1 processed, clear reports
    // 2, and afterwards both zidian2 rows have an empty xin.
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("ka5"), 1);
    test::addReading(*db, QStringLiteral("ka5"), QVariant(), QVariant());
    test::addReading(*db, QStringLiteral(""), QVariant(), QVariant());
    // One answer is enough for both jobs, because fill keeps the password for the clear job that
    // follows.
    dialogs.answerInput(kPassword);

    trigger("yukgrfsefhf");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("完成，共处理:1"));
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("完成，共处理:1"));
    trigger("utgtrewderf");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("完成，共处理:2"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian2 where xin=''")), 2);
}

TEST_P(MaintenanceWindowTest, PolyphoneJobReportsInThePane)
{
    // The meaning cites AI3, so the job searches 1 character form and adds 1 polyphone. That
    // polyphone is written with yx=0, and a CRLF-ended line is written to the pane in place of its
    // earlier text.
    addEntry(*db, QStringLiteral("艾"), QStringLiteral("NGAI6"), 1, QStringLiteral("艾草。又[AI3（爱）]"));
    window->setPaneText(QStringLiteral("earlier text"));
    dialogs.answerInput(kPassword);
    trigger("uytresdjuki");
    const QString report = QStringLiteral("完成，共搜索表[zidian1]的字形:1 ，其中新增多音字:1(具体报告请看主界面右边栏)");
    EXPECT_EQ(window->windowTitle(), report);
    EXPECT_EQ(dialogs.messages.last(), report);
    EXPECT_EQ(window->paneText(), QStringLiteral("艾→AI3\r\n"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1 where pinyin='AI3' and yx=0")), 1);
}

TEST_P(MaintenanceWindowTest, DuplicateJobDeletesOnlyOnYes)
{
    // Three identical rows with ids 1 to 3. The report lists ids 3 and 2, so it finds 2 of the 3
    // it searched.
    for (int i = 0; i < 3; ++i)
        addEntry(*db, QStringLiteral("艾"), QStringLiteral("AI3"), 0);
    const QString done = QStringLiteral("完成删除zidian1重复字检查或删除...");
    const QString lines = QStringLiteral("艾→准备删除重复字 ID:3\r\n艾→准备删除重复字 ID:2\r\n");

    // Both runs produce the same question, the same pane report and the same title; only the row
    // count differs, 3 after No and 1 after Yes. The password is queued again on each run because
    // the duplicate job empties the cache.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        dialogs.answerInput(kPassword);
        dialogs.answerYesNo(yes);
        trigger("kiuytrewrr");
        EXPECT_EQ(dialogs.questions.last(),
                  QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索3个，找到2个。(具体报告请看主界面右边栏)"));
        EXPECT_EQ(dialogs.questionTitles.last(), QStringLiteral("是否删除"));
        EXPECT_EQ(dialogs.questionDefaults.last(), DefaultAnswer::No);
        EXPECT_EQ(window->paneText(), lines);
        EXPECT_EQ(window->windowTitle(), done);
        EXPECT_EQ(dialogs.messages.last(), done);
        EXPECT_EQ(count(QStringLiteral("select count(*) from zidian1")), yes ? 1 : 3);
    }

    // Only one row is left, so nothing is found. No question is added to the two earlier ones, and
    // the pane ends up empty.
    dialogs.answerInput(kPassword);
    trigger("kiuytrewrr");
    EXPECT_EQ(dialogs.questions.size(), 2) << "nothing found, nothing asked";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("zidian1检查没有发现重复字！"));
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("zidian1检查没有发现重复字！"));
    EXPECT_EQ(window->paneText(), QString());
}

// kindName gives each instance a readable name for its database kind.
INSTANTIATE_TEST_SUITE_P(BothDatabases, MaintenanceWindowTest, TESSALY_BOTH_DATABASES, kindName);

} // namespace
