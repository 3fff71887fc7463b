/*
 * Checks the pane's three views, meaning, common and scenario, which are switched by their
 * buttons. It also checks the two paste buttons. Leaving a view saves the pane's text into that
 * view with CRLF line breaks. Entering a view shows its text with LF breaks, gives the pane that
 * view's colour and disables that view's own button. The fixture builds a real session over a
 * temporary folder and reaches every widget by object name, so the tests depend on those names.
 */
#include "lookup/ui/MainWindow.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "session/Session.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tessaly;

namespace {

// The pane's colour before any view button has been clicked; the other three colours belong to the
// views.
const QColor kGrey(224, 224, 224);
const QColor kBlue(192, 192, 255);
const QColor kWhite(255, 255, 255);
const QColor kGreen(192, 255, 192);

class PaneViewsTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, not in the order of this list. folder comes
    // before session and session before window, so the folder path exists before the session opens
    // it, and the dialogs and clipboard exist before the window takes them.
    PaneViewsTest()
        : session(DataFolder(folder.path())), window(session, dialogs, clipboard, QStringLiteral("情景文字"))
    {
        pane = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        // The text the pane shows before any view is chosen. It becomes the meaning view's text
        // once that view is first left.
        introduction = pane->toPlainText();
    }

    void click(const char* name) { window.findChild<QPushButton*>(QLatin1String(name))->click(); }
    QColor paneColour() const { return pane->palette().color(QPalette::Base); }
    QString characterBox() const { return window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(); }
    // Buttons come in the order meaning, common, scenario, matching the enabled arrays in the step
    // table.
    std::array<bool, 3> viewButtonsEnabled() const
    {
        return {window.findChild<QPushButton*>(QStringLiteral("Command6"))->isEnabled(),
                window.findChild<QPushButton*>(QStringLiteral("Command10"))->isEnabled(),
                window.findChild<QPushButton*>(QStringLiteral("Command11"))->isEnabled()};
    }

    QTemporaryDir folder;
    Session session;
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    MainWindow window;
    QPlainTextEdit* pane = nullptr;
    QString introduction;
};

} // namespace

// Each step clicks a view button and checks the pane, its colour and which button is disabled.
TEST_F(PaneViewsTest, ViewButtonsSaveTheLeftViewAndShowTheChosenOne)
{
    struct Step {
        const char* button;
        // A default-constructed QString is null, so isNull tells "type nothing" apart from typing
        // an empty text.
        QString typed; // typed into the pane before the click; null types nothing
        QString shown;
        QColor colour;
        PaneView current;
        std::array<bool, 3> enabled;
    };
    const QString typedCommon = QStringLiteral("我自己的笔记");
    // Trace: the common view opens with its default text. The note typed there is saved when the
    // meaning view is chosen, and shown again in step four. The scenario text typed in step four
    // is saved on leaving and shown in step five.
    const Step steps[] = {
        {"Command10", {}, QStringLiteral("粘贴及自定义"), kWhite, PaneView::Common, {true, false, true}},
        {"Command6", typedCommon, introduction, kBlue, PaneView::Meaning, {false, true, true}},
        {"Command11", {}, QStringLiteral("情景文字"), kGreen, PaneView::Scenario, {true, true, false}},
        {"Command10", QStringLiteral("改过的情景"), typedCommon, kWhite, PaneView::Common, {true, false, true}},
        {"Command11", {}, QStringLiteral("改过的情景"), kGreen, PaneView::Scenario, {true, true, false}},
    };
    EXPECT_EQ(paneColour(), kGrey);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        if (!step.typed.isNull())
            pane->setPlainText(step.typed);
        click(step.button);
        EXPECT_EQ(pane->toPlainText(), step.shown);
        EXPECT_EQ(paneColour(), step.colour);
        EXPECT_EQ(window.currentView(), step.current);
        EXPECT_EQ(viewButtonsEnabled(), step.enabled);
    }
    // The introduction went into the meaning view's text when it was first left.
    EXPECT_EQ(window.viewText(PaneView::Meaning), QString(introduction).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

TEST_F(PaneViewsTest, MultiLineTextKeepsItsLineBreaksThroughTheViews)
{
    click("Command10");
    pane->setPlainText(QStringLiteral("第一行\n第二行"));
    click("Command11");
    // The LF typed into the editor is stored as CRLF. A CRLF text set directly shows as LF in the
    // editor, yet paneText returns it with CRLF.
    EXPECT_EQ(window.viewText(PaneView::Common), QStringLiteral("第一行\r\n第二行"));
    window.setViewText(PaneView::Meaning, QStringLiteral("甲\r\n\r\n乙"));
    click("Command6");
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("甲\n\n乙"));
    EXPECT_EQ(window.paneText(), QStringLiteral("甲\r\n\r\n乙"));
}

TEST_F(PaneViewsTest, CommonViewPastePutsTheClipboardOnTop)
{
    click("Command11");
    pane->setPlainText(QStringLiteral("新情景"));
    clipboard.content = QStringLiteral("剪贴板\r\n两行");

    // The paste first saves the scenario text, then switches to the common view and puts the
    // clipboard plus CRLF above the existing text. The second paste stacks another copy on top.
    click("Command4");

    EXPECT_EQ(window.viewText(PaneView::Scenario), QStringLiteral("新情景"));
    EXPECT_EQ(window.currentView(), PaneView::Common);
    EXPECT_EQ(window.paneText(), QStringLiteral("剪贴板\r\n两行\r\n粘贴及自定义"));
    EXPECT_EQ(paneColour(), kWhite);

    click("Command4");
    EXPECT_EQ(window.paneText(), QStringLiteral("剪贴板\r\n两行\r\n剪贴板\r\n两行\r\n粘贴及自定义"));
}

TEST_F(PaneViewsTest, CommonViewPasteWithAnEmptyClipboardOnlySaves)
{
    click("Command11");
    pane->setPlainText(QStringLiteral("新情景"));
    clipboard.content.clear();

    // With an empty clipboard, the scenario text is still saved, but the view, pane, colour and
    // common text all stay as they were.
    click("Command4");

    EXPECT_EQ(window.viewText(PaneView::Scenario), QStringLiteral("新情景"));
    EXPECT_EQ(window.currentView(), PaneView::Scenario);
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("新情景"));
    EXPECT_EQ(paneColour(), kGreen);
    EXPECT_EQ(window.viewText(PaneView::Common), QStringLiteral("粘贴及自定义"));
}

TEST_F(PaneViewsTest, CharacterBoxPasteTakesTheWholeClipboard)
{
    clipboard.content = QStringLiteral("许多人");
    // The whole clipboard goes into the box, several characters included. The title stays the
    // program's own, which shows that no lookup runs. An empty clipboard afterwards leaves the box
    // unchanged.
    click("Command3");
    EXPECT_EQ(characterBox(), QStringLiteral("许多人"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessaly v1.4  - 编程:Danrel")); // no lookup follows

    clipboard.content.clear();
    click("Command3");
    EXPECT_EQ(characterBox(), QStringLiteral("许多人"));
}
