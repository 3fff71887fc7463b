// The Data menu's maintenance jobs through the user port: the progress of
// each batch, and the progress display closed before any question or report.

#include "maintenance/MaintenanceRun.h"
#include "support/DictionaryTest.h"
#include "support/FakeMainWindow.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The gate answer these runs accept; the refused-gate test answers something else and gets only
// wrongPasswordText.
const QString kPassword = QStringLiteral("5169470");

// Remembers how often the progress display had been closed when each box came.
class BoxWatchingUser : public ScriptedUser {
public:
    void message(const QString& text, const QString& title) override
    {
        // Recorded before handing on to the base, so the count is the one in force when the box
        // appeared.
        endsAtBox << progressEnds;
        ScriptedUser::message(text, title);
    }
    bool askYesNo(const QString& text, const QString& title, DefaultAnswer preferred) override
    {
        endsAtBox << progressEnds;
        return ScriptedUser::askYesNo(text, title, preferred);
    }
    // One value per message or yes/no box, in the order the boxes came.
    QList<int> endsAtBox;
};

// Runs once per database kind, through the instantiation at the end of the file.
class MaintenanceRunTest : public test::ConnectedDictionaryTest {
protected:
    // Tests that loop assign a fresh BoxWatchingUser each time, which clears its recorded boxes,
    // titles and progress and lets it take new scripted answers.
    BoxWatchingUser user;
    test::FakeMainWindow window;
};

TEST_P(MaintenanceRunTest, AListJobShowsEachBatchUpToItsTotalThenReports)
{
    test::addEntry(*db, QStringLiteral("艾"), QStringLiteral("ai5"), 1);
    test::addEntry(*db, QStringLiteral("爱"), QStringLiteral("ai5"), 1);
    test::addReading(*db, QStringLiteral("ai5"), QVariant(), QVariant());
    user.answerInput(kPassword);
    // There is one reading row, so the run ends at 1 of 1.
    runListJobShowing(*session, user, ListJob::FromReadings);

    ASSERT_GE(user.progress.size(), 2);
    EXPECT_EQ(user.progress.first(), (ScriptedUser::Progress{0, 0, characterListStartTitle()}));
    EXPECT_EQ(user.progress.last().done, 1);
    EXPECT_EQ(user.progress.last().total, 1);
    EXPECT_EQ(user.titles.first(), characterListStartTitle());
    // The titles after the start title, one per progress step: with two steps, mid(1, 1) holds
    // just the second title, and it must match the last step's text.
    EXPECT_EQ(user.titles.mid(1, user.progress.size() - 1).last(), user.progress.last().text)
        << "each batch's title is also the title";
    // The report is both the last title and the last message box.
    EXPECT_EQ(user.title, user.messages.last());
    // Only one box, the report, and it came after the progress display had closed once.
    EXPECT_EQ(user.endsAtBox, QList<int>{1});
}

TEST_P(MaintenanceRunTest, TheDuplicateQuestionComesWithNoProgressShownAndNoAnswerDeletesNothing)
{
    for (int i = 0; i < 3; ++i)
        test::addEntry(*db, QStringLiteral("艾"), QStringLiteral("AI3"), 0);
    // "No" must run first: the database is not reset between rounds, and only a "no" leaves all
    // three rows for the "yes" round.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        user = BoxWatchingUser();
        user.answerInput(kPassword);
        user.answerYesNo(yes);
        removeDuplicates(*session, window, user);
        // The question after the search's display closed; the report after the deletion's.
        EXPECT_EQ(user.endsAtBox, (QList<int>{1, yes ? 2 : 1}));
        // A "yes" adds the deletion's progress step, ending at 2 of 2 for the two extra copies.
        EXPECT_EQ(user.progress.size(), yes ? 2 : 1);
        if (yes)
            EXPECT_EQ(user.progress.last(), (ScriptedUser::Progress{2, 2, duplicateStartTitle()}));
        EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from zidian1")).toLongLong(), yes ? 1 : 3);
    }
}

TEST_P(MaintenanceRunTest, ARefusedGateShowsNoTitleNoProgressAndLeavesThePane)
{
    window.pane = QStringLiteral("kept");
    // The unary plus turns each captureless lambda into a plain function pointer, so the braced
    // list has one element type; the third ignores the window because runListJobShowing takes
    // none.
    for (const auto& run : {+[](Session& s, test::FakeMainWindow& w, UserPort& u) { addMissingPolyphones(s, w, u); },
                            +[](Session& s, test::FakeMainWindow& w, UserPort& u) { removeDuplicates(s, w, u); },
                            +[](Session& s, test::FakeMainWindow&, UserPort& u) {
                                runListJobShowing(s, u, ListJob::Clear);
                            }}) {
        user = BoxWatchingUser();
        user.answerInput(QStringLiteral("wrong"));
        run(*session, window, user);
        EXPECT_EQ(user.messages, QStringList{wrongPasswordText()});
        EXPECT_TRUE(user.titles.isEmpty());
        EXPECT_TRUE(user.progress.isEmpty());
        EXPECT_EQ(window.pane, QStringLiteral("kept"));
    }
}

// test::kindName names each instance after its database kind.
INSTANTIATE_TEST_SUITE_P(BothDatabases, MaintenanceRunTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
