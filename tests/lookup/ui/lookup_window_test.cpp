/*
 * Tests the main window's lookup path: text typed or selected, and a lookup started by button or
 * Enter. It covers the reading slots that fill with one option and one play button per entry, the
 * pane and title that follow, and the command that marks one reading as common. The fixture
 * locates the pane (Text2) and the character box (Text1) after building the window. It seeds
 * entries straight into the dictionary and reads priorities back over fresh connections, so checks
 * see committed rows. lookUp records every title change during one click, so tests see the working
 * title as well as the one left standing, on both database kinds.
 */
#include "lookup/ui/MainWindow.h"
#include "widgets/ReadingSlots.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "storage/NativeConnection.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"
#include "storage/UserFile.h"
#include "storage/Version.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QInputMethodEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tessaly;

namespace {

const QString kAskForCharacter = QStringLiteral("请输入一个字查询！");
const QString kSelectFirst = QStringLiteral("请先选中一个再设置为常用读音");
const QString kCommonSet = QStringLiteral("常用读音设置成功");
const QString kIdleTitle = QStringLiteral("Tessaly v") + programVersion() + QStringLiteral("  - 编程:Danrel");

// A main window over a fresh dictionary of the parameter's kind.
class LookupWindowTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        window = std::make_unique<MainWindow>(*session, dialogs, clipboard, QString());
        pane = window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        characterBox = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
    }

    // Adds entries of `character` with readings r1, r2, ... and the given priorities;
    // meaning "义N" for the N-th. Returns their ids.
    QList<qint64> addEntries(const QString& character, const QList<int>& priorities)
    {
        Database database = dictionary->open();
        return test::addEntries(database, character, QList<QVariant>(priorities.begin(), priorities.end()),
                                [](int n) { return QStringLiteral("义%1").arg(n); });
    }

    QList<int> priorities(const QString& character)
    {
        Database database = dictionary->open();
        QList<int> result;
        // Rows come in the statement's order, which tests compare position by position with the
        // priorities given to addEntries; the yx column holds each entry's priority.
        for (const test::Row& row : test::rows(database, sql::kEntriesOfCharacter, {character}))
            result << row.value(QStringLiteral("yx")).toInt();
        return result;
    }

    // Looks `text` up; returns the titles shown meanwhile, the last one standing.
    QStringList lookUp(const QString& text)
    {
        QStringList titles;
        // The lambda captures the local list by reference, so the connection is dropped right
        // after the click; a later title change would otherwise write into a destroyed list.
        const QMetaObject::Connection seen = QObject::connect(
            window.get(), &QWidget::windowTitleChanged, [&titles](const QString& title) { titles << title; });
        characterBox->setText(text);
        // The click runs the whole lookup synchronously, so every title it sets is recorded before
        // disconnecting.
        click("Command7");
        QObject::disconnect(seen);
        return titles;
    }

    void click(const char* name) { window->findChild<QPushButton*>(QLatin1String(name))->click(); }

    QStringList shownCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < kReadingSlotCount; ++i) {
            // An option and its play button must be shown or hidden together; only shown options
            // contribute captions, in slot order.
            const bool optionShown = !window->readingSlots().option(i)->isHidden();
            EXPECT_EQ(optionShown, !window->readingSlots().playButton(i)->isHidden()) << i;
            if (optionShown)
                captions << window->readingSlots().option(i)->text();
        }
        return captions;
    }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    std::unique_ptr<MainWindow> window;
    QPlainTextEdit* pane = nullptr;
    QLineEdit* characterBox = nullptr;
};

} // namespace

TEST_P(LookupWindowTest, SlotsCaptionsTipsAndSelection)
{
    struct Case {
        const char* name;
        QString character;
        QList<int> priorities;
        int selected;
    };
    QList<int> twelve(12, 0);
    twelve[11] = 1; // the twelfth entry has no slot to mark
    // Selection follows the common entry that has a shown slot, the later one when two are common.
    // With none, or with the only common entry beyond the slots, nothing is selected and the
    // result is -1.
    const Case cases[] = {
        {"one, not common", QStringLiteral("甲"), {0}, 0},
        {"three, second common", QStringLiteral("乙"), {0, 1, 0}, 1},
        {"two common: the later wins", QStringLiteral("丙"), {1, 0, 1}, 2},
        {"three, none common", QStringLiteral("丁"), {0, 0, 0}, -1},
        {"twelve", QStringLiteral("戊"), twelve, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qint64> ids = addEntries(c.character, c.priorities);

        const QStringList titles = lookUp(c.character);

        // Entries past kReadingSlotCount get no slot, so only the first usedSlots captions are
        // expected.
        const int usedSlots = std::min<int>(int(c.priorities.size()), kReadingSlotCount);
        QStringList expected;
        for (int i = 0; i < usedSlots; ++i) {
            // A caption is the character, an arrow and the bracketed reading, plus " [常用]" for
            // priority 1; e.g. 乙 with {0, 1, 0} shows "乙 → [r2] [常用]" in slot 1.
            expected << c.character + QStringLiteral(" → [r%1]").arg(i + 1)
                            + (c.priorities[i] == 1 ? QStringLiteral(" [常用]") : QString());
            // The option's tool tip carries the entry id and the play button's carries the
            // reading.
            EXPECT_EQ(window->readingSlots().option(i)->toolTip(), QString::number(ids[i]));
            EXPECT_EQ(window->readingSlots().playButton(i)->toolTip(), QStringLiteral("r%1").arg(i + 1));
        }
        EXPECT_EQ(shownCaptions(), expected);
        EXPECT_EQ(window->readingSlots().selectedSlot(), c.selected);
        // The working title shows while the lookup runs, then the window's own comes back.
        EXPECT_EQ(titles, QStringList({QStringLiteral("正在查询字音:") + c.character, kIdleTitle}));
        // The pane holds the last entry's text, the twelfth one's too.
        const QString last = c.character + QStringLiteral("\r\n\r\n【字义】\r\n义%1").arg(c.priorities.size());
        // The window starts in the meaning view, so the pane and the stored meaning text must
        // agree.
        EXPECT_EQ(window->paneText(), last);
        EXPECT_EQ(window->viewText(PaneView::Meaning), last);
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

TEST_P(LookupWindowTest, CharacterWithoutEntriesSaysSoAndClearsThePane)
{
    addEntries(QStringLiteral("许"), {0, 1});
    {
        SCOPED_TRACE("at start the introduction gives way to the empty entry text");
        // In a fresh window the pane holds the introduction; a miss replaces it with nothing and
        // titles the window with the character not found.
        lookUp(QStringLiteral("无"));
        EXPECT_EQ(shownCaptions(), QStringList());
        EXPECT_EQ(pane->toPlainText(), QString());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("没有找到:无"));
    }
    lookUp(QStringLiteral("许"));
    // Text the user typed into the pane must also be cleared by a lookup that finds nothing.
    pane->setPlainText(QStringLiteral("用户在释义栏打的字"));
    {
        SCOPED_TRACE("after a lookup the previous character's entry does not stay");
        // 𠮶 lies outside the basic plane, two UTF-16 units, and the title shows it whole.
        lookUp(QStringLiteral("𠮶"));
        EXPECT_EQ(shownCaptions(), QStringList());
        EXPECT_EQ(window->paneText(), QString());
        EXPECT_EQ(window->viewText(PaneView::Meaning), QString());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("没有找到:𠮶"));
        // The hidden first slot is taken as selected.
        EXPECT_EQ(window->readingSlots().selectedSlot(), 0);
    }
    {
        SCOPED_TRACE("a character found again puts the window's own title back");
        lookUp(QStringLiteral("许"));
        EXPECT_EQ(window->paneText(), QStringLiteral("许\r\n\r\n【字义】\r\n义2"));
        EXPECT_EQ(window->windowTitle(), kIdleTitle);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(LookupWindowTest, OnlyTheFirstCharacterIsLookedUpAndAwkwardTextFindsNothing)
{
    addEntries(QStringLiteral("许"), {1});
    addEntries(QStringLiteral("𠀀"), {0, 1});
    struct Case {
        QString typed;
        QString lookedUp;
        QStringList captions;
    };
    // 𠀀 is two UTF-16 units, yet the lookup takes the whole first character rather than half of
    // it. A leading quote and a percent sign are searched as plain characters and simply find
    // nothing, with no error message.
    const Case cases[] = {
        {QStringLiteral("许多"), QStringLiteral("许"), {QStringLiteral("许 → [r1] [常用]")}},
        {QStringLiteral("𠀀许"), QStringLiteral("𠀀"), {QStringLiteral("𠀀 → [r1]"), QStringLiteral("𠀀 → [r2] [常用]")}},
        {QStringLiteral("'许"), QStringLiteral("'"), {}},
        {QStringLiteral("%"), QStringLiteral("%"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        lookUp(c.typed);
        EXPECT_EQ(shownCaptions(), c.captions);
        // The box keeps everything typed; only the lookup is cut to the first character.
        EXPECT_EQ(characterBox->text(), c.typed);
        EXPECT_EQ(window->windowTitle(),
                  c.captions.isEmpty() ? QStringLiteral("没有找到:") + c.lookedUp : kIdleTitle);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(LookupWindowTest, EnterAndTheSelectionButtonStartTheLookup)
{
    addEntries(QStringLiteral("许"), {0});
    addEntries(QStringLiteral("行"), {0, 1});

    characterBox->setText(QStringLiteral("许"));
    // Return in the character box starts the same lookup as the button.
    QTest::keyClick(characterBox, Qt::Key_Return);
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("许 → [r1]")}));

    pane->setPlainText(QStringLiteral("一行文字"));
    QTextCursor cursor = pane->textCursor();
    // Selects positions 1 to 4 of "一行文字", that is "行文字"; the button copies the selection into the
    // box and looks up its first character, 行.
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    click("Command2");
    EXPECT_EQ(characterBox->text(), QStringLiteral("行文字"));
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("行 → [r1]"), QStringLiteral("行 → [r2] [常用]")}));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A cursor with no selection leaves nothing to copy: the box empties and the user is asked for
    // a character.
    pane->setTextCursor(QTextCursor(pane->document()));
    click("Command2");
    EXPECT_EQ(characterBox->text(), QString());
    EXPECT_EQ(dialogs.messages, QStringList({kAskForCharacter}));
    // The refused lookup leaves the slots as they were.
    EXPECT_EQ(shownCaptions().size(), 2);
}

TEST_P(LookupWindowTest, LookupOutsideTheMeaningViewLeavesThePaneAlone)
{
    addEntries(QStringLiteral("许"), {1});
    // Command10 switches the pane to the common view, whose text is typed here; the lookup must
    // leave it alone while still refreshing the slots.
    click("Command10");
    pane->setPlainText(QStringLiteral("常用栏的字"));

    lookUp(QStringLiteral("许"));

    EXPECT_EQ(pane->toPlainText(), QStringLiteral("常用栏的字"));
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("许 → [r1] [常用]")}));
    // Back in the meaning view the lookup's entry text shows, and returning to the common view
    // shows its own text again, so each view keeps its own text.
    click("Command6");
    EXPECT_EQ(window->paneText(), QStringLiteral("许\r\n\r\n【字义】\r\n义1"));
    click("Command10");
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("常用栏的字"));
}

TEST_P(LookupWindowTest, SettingTheCommonReadingMarksTheSelectedSlot)
{
    const QList<qint64> ids = addEntries(QStringLiteral("许"), {1, 0, 0});
    lookUp(QStringLiteral("许"));
    // Clicking the second option selects slot 1. The command then sets that entry's priority to 1
    // and every other entry of the character to 0, turning {1, 0, 0} into {0, 1, 0}.
    window->readingSlots().option(1)->click();

    click("Command9");

    EXPECT_EQ(priorities(QStringLiteral("许")), QList<int>({0, 1, 0}));
    EXPECT_EQ(dialogs.messages, QStringList({kCommonSet}));
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("许 → [r1]"), QStringLiteral("许 → [r2] [常用]"),
                                            QStringLiteral("许 → [r3]")}));
    // The refreshed lookup reselects the newly common slot.
    EXPECT_EQ(window->readingSlots().selectedSlot(), 1);

    // Setting it again writes the same values and says so again.
    click("Command9");
    EXPECT_EQ(priorities(QStringLiteral("许")), QList<int>({0, 1, 0}));
    EXPECT_EQ(dialogs.messages, QStringList({kCommonSet, kCommonSet}));
}

// The command acts on the character whose reading is selected, even after the
// user has typed another one; the other character's readings stay untouched.
TEST_P(LookupWindowTest, CommonReadingIgnoresAnotherCharacterTypedSince)
{
    addEntries(QStringLiteral("许"), {0, 0});
    addEntries(QStringLiteral("行"), {1, 0});
    lookUp(QStringLiteral("许"));
    window->readingSlots().option(1)->click();
    characterBox->setText(QStringLiteral("行"));

    click("Command9");

    EXPECT_EQ(priorities(QStringLiteral("许")), QList<int>({0, 1}));
    EXPECT_EQ(priorities(QStringLiteral("行")), QList<int>({1, 0}));
    EXPECT_EQ(dialogs.messages, QStringList({kCommonSet}));
    // The refreshed lookup shows the character whose mark was set.
    EXPECT_EQ(characterBox->text(), QStringLiteral("许"));
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("许 → [r1]"), QStringLiteral("许 → [r2] [常用]")}));
}

// What was typed stays when it starts with the character whose reading was
// set; otherwise the box shows that character.
TEST_P(LookupWindowTest, CommonReadingKeepsTypedTextStartingWithItsCharacter)
{
    addEntries(QStringLiteral("许"), {0, 0});
    // Each pair is the text typed before the command and the box text after it. "多许" and "𨋢许" hold
    // 许 but do not start with it, so the box reverts to 许, and so does an empty box.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("许多"), QStringLiteral("许多")},
        {QStringLiteral("许"), QStringLiteral("许")},
        {QStringLiteral("多许"), QStringLiteral("许")},
        {QStringLiteral("𨋢许"), QStringLiteral("许")},
        {QString(), QStringLiteral("许")},
    };
    for (const auto& [typed, shown] : cases) {
        lookUp(QStringLiteral("许"));
        window->readingSlots().option(1)->click();
        characterBox->setText(typed);
        click("Command9");
        EXPECT_EQ(characterBox->text(), shown) << typed.toStdString();
        EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("许 → [r1]"), QStringLiteral("许 → [r2] [常用]")}))
            << typed.toStdString();
    }
}

TEST_P(LookupWindowTest, WhatIsTypedFirstReplacesTheSampleCharacter)
{
    addEntries(QStringLiteral("多"), {1});
    window->show();
    // Showing the window puts focus in the character box with its sample character selected, so a
    // first input replaces it rather than adding to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(characterBox->hasFocus());
    EXPECT_EQ(characterBox->selectedText(), QStringLiteral("许"));

    // Chinese arrives from the input method as committed text.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("多"));
    // sendEvent delivers synchronously; the commit string replaces the selected sample just as
    // typing would.
    QApplication::sendEvent(characterBox, &typed);
    QTest::keyClick(characterBox, Qt::Key_Return);

    EXPECT_EQ(characterBox->text(), QStringLiteral("多"));
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("多 → [r1] [常用]")}));
}

TEST_P(LookupWindowTest, CommonReadingNeedsAShownSelectedSlot)
{
    addEntries(QStringLiteral("许"), {0, 0});
    {
        SCOPED_TRACE("nothing selected");
        lookUp(QStringLiteral("许"));
        // These entries are not common, so the lookup selects no slot and the command asks for a
        // selection.
        click("Command9");
        EXPECT_EQ(dialogs.messages, QStringList({kSelectFirst}));
    }
    {
        SCOPED_TRACE("selected slot belongs to an earlier lookup");
        // Slot 1 is selected, then hidden by a lookup that finds nothing; a hidden slot does not
        // qualify.
        window->readingSlots().option(1)->click();
        lookUp(QStringLiteral("无"));
        click("Command9");
        EXPECT_EQ(dialogs.messages, QStringList({kSelectFirst, kSelectFirst}));
    }
    EXPECT_EQ(priorities(QStringLiteral("许")), QList<int>({0, 0}));
}

TEST_P(LookupWindowTest, ResetPrioritiesPassesTheClearingGateAndCounts)
{
    const QList<qint64> ids = addEntries(QStringLiteral("许"), {1, 0});
    const QList<qint64> more = addEntries(QStringLiteral("行"), {1});
    QAction* reset = window->findChild<QAction*>(QStringLiteral("gjkdfrthrgtrgre"));

    // The password with a trailing space is refused and no priority changes.
    dialogs.answerInput(QStringLiteral("5169470 "));
    reset->trigger();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("密码错误！")}));
    EXPECT_EQ(priorities(QStringLiteral("许")), QList<int>({1, 0}));

    QStringList titles;
    QObject::connect(window.get(), &QWidget::windowTitleChanged, [&titles](const QString& title) { titles << title; });
    dialogs.answerInput(QStringLiteral("5169470"));
    reset->trigger();
    EXPECT_EQ(priorities(QStringLiteral("许")), QList<int>({0, 0}));
    EXPECT_EQ(priorities(QStringLiteral("行")), QList<int>({0}));
    // One title opens the run, one per entry names its id and character, and the last gives the
    // count: 3, the entries of both characters together.
    EXPECT_EQ(titles, QStringList({QStringLiteral("正在设置....."),
                                   QString::number(ids[0]) + QStringLiteral(")正在处理 许"),
                                   QString::number(ids[1]) + QStringLiteral(")正在处理 许"),
                                   QString::number(more[0]) + QStringLiteral(")正在处理 行"),
                                   QStringLiteral("完成，共处理:3")}));
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("完成，共处理:3"));

    // The clearing form leaves no password cached: the next run asks again.
    reset->trigger();
    // No answer was queued for this run: the gate prompts a third time and refuses, having nothing
    // cached.
    EXPECT_EQ(dialogs.prompts.size(), 3);
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("密码错误！"));
}

// A database that goes away between commands: each command says why and stops;
// the window stays usable.
TEST_P(LookupWindowTest, LostDatabaseIsReportedAndTheWindowGoesOn)
{
    addEntries(QStringLiteral("许"), {0, 1});
    lookUp(QStringLiteral("许"));
    window->readingSlots().option(0)->click();
    // The local kind loses its database file; the remote kind is pointed at a loopback address
    // instead.
    if (GetParam() == DatabaseKind::Local)
        ASSERT_TRUE(QFile::remove(session->folder().localDatabasePath()));
    else
        session->setRemoteAddress(QStringLiteral("127.0.0.1,1"));

    click("Command9");
    // Exactly one message, starting with the database error tag.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("【数据库错误】"))) << dialogs.messages[0].toStdString();

    // A failed lookup still shows the working title and then restores the window's own.
    EXPECT_EQ(lookUp(QStringLiteral("许")), QStringList({QStringLiteral("正在查询字音:许"), kIdleTitle}));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].startsWith(QStringLiteral("【数据库错误】")));
    // The failed lookup empties the slots.
    EXPECT_EQ(shownCaptions(), QStringList());
    // The pane keeps what it showed: the clicked first slot's entry.
    EXPECT_EQ(window->paneText(), QStringLiteral("许\r\n\r\n【字义】\r\n义1"));

    click("Command10");
    EXPECT_EQ(window->currentView(), PaneView::Common);
}

// A lookup never waits for a learner's file another program holds: its history entry is dropped.
TEST_P(LookupWindowTest, ABusyLearnerFileDelaysNoLookup)
{
    addEntries(QStringLiteral("好"), {1});
    lookUp(QStringLiteral("好"));
    const QString userFile = session->folder().userFilePath();
    {
        Database holder = Database::openLocal(userFile);
        // A second connection holds a writing transaction on the learner's file for the scope of
        // these braces, so the lookup of 人 cannot write its history entry.
        ScopedTransaction lock(holder, ScopedTransaction::Lock::Writing);
        QElapsedTimer timer;
        timer.start();
        lookUp(QStringLiteral("人"));
        // Half of kLocalBusyWaitMs is the bound: a lookup that waited out the busy timeout would
        // exceed it.
        EXPECT_LT(timer.elapsed(), kLocalBusyWaitMs / 2);
    }
    lookUp(QStringLiteral("好"));
    // history(10) asks for at most ten entries, more than this test can have written.
    const std::vector<HistoryEntry> kept = UserFile::open(userFile).history(10);
    ASSERT_EQ(kept.size(), 1u) << "人 dropped: the two lookups of 好 are one entry";
    EXPECT_EQ(kept[0].text, QStringLiteral("好"));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, LookupWindowTest, TESSALY_BOTH_DATABASES, test::kindName);
