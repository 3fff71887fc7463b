/*
 * Drives the main window offscreen on a small local dictionary to check the history window and the
 * word-list windows end to end. Each test types into the lookup box, clicks the lookup button and
 * triggers menu actions, finding every widget and action by its object name. It then checks the
 * child windows and the learner file the session keeps beside the dictionary. ScriptedUser answers
 * the note and name prompts and keeps every message and prompt shown, so a test queues an answer
 * before the action that asks for it.
 */
#include "learner/LearnerFile.h"
#include "learner/ui/HistoryWindow.h"
#include "learner/ui/WordListsWindow.h"
#include "lookup/ui/MainWindow.h"
#include "session/Session.h"
#include "support/FixedClipboard.h"
#include "support/Fixtures.h"
#include "support/ScriptedUser.h"
#include "support/TestDatabase.h"
#include "widgets/ReadingSlots.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace tessaly;
using namespace tessaly::test;

namespace {

// Builds a QString from a UTF-16 literal, so the Chinese texts compare as Qt strings without
// relying on the source encoding.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

// The main window's history and word lists, driven offscreen on a local dictionary.
class LearnerWindowsTest : public ::testing::Test {
protected:
    // Writes the entries before the session is pointed at the local database, so every lookup in a
    // test reads them: 行 gets the readings hang4 and hong4, and 香 gets hoeng1.
    void SetUp() override
    {
        Database database = dictionary.open();
        addEntry(database, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"));
        addEntry(database, s(u"行"), QStringLiteral("hong4"), 0, s(u"行列"));
        addEntry(database, s(u"香"), QStringLiteral("hoeng1"), 1, s(u"好闻"));
        session.setCurrent(DatabaseKind::Local);
    }

    // Returns null when no child has the name, and the helpers below dereference it at once, so
    // each test depends on the window's object names staying as written here.
    template <class T>
    T* child(const char* name) const
    {
        return window.findChild<T*>(QLatin1String(name));
    }

    // Looks a character up as a user would, by filling the box and clicking, so history recording
    // and the reading slots run through the window's own code.
    void lookUp(const QString& character)
    {
        child<QLineEdit>("Text1")->setText(character);
        child<QPushButton>("Command7")->click();
    }

    void trigger(const char* action) { child<QAction>(action)->trigger(); }

    // Members are built in declaration order: the dictionary exists before the session reads its
    // folder and settings, and the window is built last from the session, the scripted dialogs and
    // the clipboard.
    TestDictionary dictionary{DatabaseKind::Local};
    Session session{DataFolder(dictionary.folder()), dictionary.settings()};
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    MainWindow window{session, dialogs, clipboard, QString()};
};

TEST_F(LearnerWindowsTest, HistoryListsLookupsByDayAndLooksUpAgain)
{
    EXPECT_EQ(child<QAction>("historyMenuItem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    lookUp(s(u"行"));
    // Two lookups of 行 in a row are merged, so three lookups leave two history rows.
    lookUp(s(u"行")); // merged
    lookUp(s(u"香"));
    trigger("historyMenuItem");
    auto* history = child<HistoryWindow>("historyWindow");
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    auto* tree = history->findChild<QTreeWidget*>(QStringLiteral("historyTree"));
    // All three lookups happen today, so there is one day node, labelled in yyyy-MM-dd form, with
    // the newest lookup (香) listed first.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* today = tree->topLevelItem(0);
    EXPECT_EQ(today->text(0), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ASSERT_EQ(today->childCount(), 2);
    EXPECT_TRUE(today->child(0)->text(0).endsWith(s(u"查字 香"))) << today->child(0)->text(0).toStdString();
    EXPECT_TRUE(today->child(1)->text(0).endsWith(s(u"查字 行")));

    // Activating the 行 row puts the character back in the lookup box and looks it up again, which
    // shows reading slot 1.
    emit tree->itemActivated(today->child(1), 0);
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), s(u"行"));
    EXPECT_TRUE(window.readingSlots().isShown(1));

    // Clearing the history also empties the open tree, with no need to reopen the window.
    history->findChild<QPushButton*>(QStringLiteral("clearHistory"))->click();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(LearnerWindowsTest, AddShownCharacterThenSeeAndRemoveIt)
{
    EXPECT_EQ(child<QAction>("addToWordList")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    // Nothing on screen yet: nothing to add.
    trigger("addToWordList");
    // With nothing looked up, the add action shows only this message and does not prompt for a
    // note.
    EXPECT_EQ(dialogs.messages.last(), s(u"请先查询一个字"));

    lookUp(s(u"行"));
    // Clicking reading option 1 selects hong4, so the item is stored with that reading and not
    // with hang4.
    window.readingSlots().option(1)->click();
    // The answer is queued before the trigger because adding prompts for a note, and the note is
    // stored with the item.
    dialogs.answerInput(QStringLiteral("as in 银行"));
    trigger("addToWordList");
    lookUp(s(u"香"));
    // An empty answer still adds the character, with an empty note.
    dialogs.answerInput(QString());
    trigger("addToWordList");
    EXPECT_EQ(openUserFile(session).items(defaultWordList()),
              (std::vector<WordListItem>{{s(u"行"), QStringLiteral("hong4"), QStringLiteral("as in 银行")},
                                         {s(u"香"), QStringLiteral("hoeng1"), QString()}}));

    trigger("wordListsMenuItem");
    auto* lists = child<WordListsWindow>("wordListsWindow");
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->findChild<QComboBox*>(QStringLiteral("wordLists"))->currentText(), defaultWordList());
    auto* items = lists->findChild<QListWidget*>(QStringLiteral("wordListItems"));
    ASSERT_EQ(items->count(), 2);
    EXPECT_EQ(items->item(0)->text(), s(u"行 [hong4]  as in 银行"));
    emit items->itemActivated(items->item(1));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), s(u"香"));

    // Removal acts on the selected row, so row 0 is selected before the button is clicked.
    items->setCurrentRow(0);
    lists->findChild<QPushButton*>(QStringLiteral("removeFromWordList"))->click();
    ASSERT_EQ(items->count(), 1);
    EXPECT_EQ(items->item(0)->text(), s(u"香 [hoeng1]"));

    // The new list's name comes from the queued answer; the new list becomes the current one and
    // shows no items.
    dialogs.answerInput(QStringLiteral("HSK 1"));
    lists->findChild<QPushButton*>(QStringLiteral("newWordList"))->click();
    EXPECT_EQ(lists->findChild<QComboBox*>(QStringLiteral("wordLists"))->count(), 2);
    EXPECT_EQ(lists->findChild<QComboBox*>(QStringLiteral("wordLists"))->currentText(), QStringLiteral("HSK 1"));
    EXPECT_EQ(items->count(), 0);
}

// Cancel on the note's box adds nothing; OK with no note adds the character.
TEST_F(LearnerWindowsTest, CancelOnTheNoteAddsNothing)
{
    lookUp(s(u"行"));
    dialogs.cancelInput();
    trigger("addToWordList");
    // A single prompt shows that the note box was asked for once and that Cancel ended the action
    // there.
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_EQ(openUserFile(session).lists(), QList<WordListSummary>{});
    // A successful add announces itself in the title, so an unchanged title confirms that nothing
    // was added.
    EXPECT_FALSE(window.windowTitle().contains(defaultWordList())) << window.windowTitle().toStdString();

    // Unscripted, the box is closed as Cancel closes it.
    trigger("addToWordList");
    EXPECT_EQ(openUserFile(session).lists(), QList<WordListSummary>{});

    dialogs.answerInput(QString());
    trigger("addToWordList");
    // With no reading chosen, the item takes hang4, the reading shown in the first slot.
    EXPECT_EQ(openUserFile(session).items(defaultWordList()),
              (std::vector<WordListItem>{{s(u"行"), QStringLiteral("hang4"), QString()}}));
    EXPECT_TRUE(window.windowTitle().startsWith(s(u"已加入生字本：行 [hang4]"))) << window.windowTitle().toStdString();
}

// A lookup that finds nothing is not kept in the history.
TEST_F(LearnerWindowsTest, FailedLookupsStayOutOfTheHistory)
{
    // 无 is not in this dictionary and hello is not a Han character, so neither lookup finds
    // anything, and only the 香 lookup reaches the history.
    lookUp(s(u"无"));
    lookUp(QStringLiteral("hello"));
    lookUp(s(u"香"));
    EXPECT_EQ(openUserFile(session).history(10).size(), 1u);
    EXPECT_EQ(openUserFile(session).history(10).front().text, s(u"香"));
}

// A damaged file of the learner's: the lists say why, the dictionary goes on.
TEST_F(LearnerWindowsTest, DamagedUserFileLeavesTheDictionaryWorking)
{
    // 4096 bytes of x cannot be opened as the learner's file, but lookups read the dictionary and
    // still show reading slot 1.
    writeFile(session.folder().userFilePath(), QByteArray(4096, 'x'));
    lookUp(s(u"行"));
    EXPECT_TRUE(window.readingSlots().isShown(1));
    // The message count is taken before the trigger, so the check below shows that exactly one new
    // message was shown.
    const qsizetype before = dialogs.messages.size();
    trigger("historyMenuItem");
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_TRUE(dialogs.messages.last().startsWith(s(u"历史记录和生字本不可用："))) << dialogs.messages.last().toStdString();
    // The history window stays hidden when the learner's file cannot be opened.
    EXPECT_FALSE(child<HistoryWindow>("historyWindow")->isVisible());
}

} // namespace
