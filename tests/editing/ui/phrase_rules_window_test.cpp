/*
 * Tests the phrase-rules window, which stores a phrase, a character taken from it and one of that
 * character's readings as a rule in zidian3, and the main-window menu entry that opens it. The
 * first fixture seeds entries for 人 and 民 plus one recording, then builds the window with scripted
 * dialogs, clipboard and sound. Cases type into Text1 and Text2, pick reading slots and press
 * buttons, then check messages, questions and stored rules; one case also checks that the
 * character lookup and the command-line reader apply a saved rule. A closed window is only deleted
 * by a deferred delete, so it is held in QPointer and the posted deletions are flushed before
 * checking it.
 */
#include "editing/ui/PhraseRulesWindow.h"
#include "editing/ui/PhraseRulesWiring.h"
#include "lookup/CharacterLookup.h"
#include "lookup/ui/MainWindow.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/FixedClipboard.h"
#include "support/RecordingSound.h"
#include "support/ScriptedUser.h"
#include "support/TableRows.h"
#include "widgets/ReadingSlots.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

using namespace tessaly;

namespace {

const QString kChooseFirst = QStringLiteral("请先选中一个再设置");
const QString kTooShort = QStringLiteral("词组不能是一个字，2个字以上，6个字或以下");
const QString kLacksCharacter = QStringLiteral("词组中没有这个字");
const QString kCloseTitle = QStringLiteral("完成，是否要关闭窗口");
const QByteArray kClipOfJan4("RIFF jan4");

// Deletes what a closed window left for the event loop to delete.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The phrase rules window over a dictionary where 人 reads jan4 (common) or
// jan1, and only jan4 has a recording.
class PhraseRulesWindowTest : public test::DictionaryTest {
protected:
    // The window is held only by a QPointer, so TearDown must delete it unless it already closed
    // and was deleted.
    void prepare() override
    {
        Database database = dictionary->open();
        test::addEntry(database, QStringLiteral("人"), QStringLiteral("jan4"), 1, QStringLiteral("义"));
        test::addEntry(database, QStringLiteral("人"), QStringLiteral("jan1"), 0, QStringLiteral("义"));
        test::addEntry(database, QStringLiteral("民"), QStringLiteral("man4"), 0, QStringLiteral("义"));
        test::addReading(database, QStringLiteral("jan4"), kClipOfJan4);
        window = new PhraseRulesWindow(*session, dialogs, clipboard, sound);
        window->show();
    }

    // Flushing first lets a window that closed itself be deleted and the QPointer become null, so
    // the delete below is then a delete of null.
    void TearDown() override
    {
        deleteClosedWindows();
        delete window.data();
    }

    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    void click(const char* name) const { window->findChild<QPushButton*>(QLatin1String(name))->click(); }

    // Captions of the visible slots in slot order; hidden slots are skipped, so the list is empty
    // when no reading is shown.
    QStringList shownCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < kReadingSlotCount; ++i) {
            if (window->readingSlots().isShown(i))
                captions << window->readingSlots().option(i)->text();
        }
        return captions;
    }

    // Types the phrase, queries `character` and saves its reading in slot `slot`.
    void saveRule(const QString& phrase, const QString& character, int slot)
    {
        box("Text1")->setText(phrase);
        box("Text2")->setText(character);
        if (slot >= 0)
            window->readingSlots().option(slot)->setChecked(true);
        click("Command9");
    }

    // Each rule reads as character/phrase/reading in id order, so a replaced rule keeps its place.
    QStringList rules()
    {
        Database database = dictionary->open();
        QStringList found;
        for (const test::Row& row : test::rows(database, QStringLiteral("select xin, ci, yin from zidian3 order by id")))
            found << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString() + QLatin1Char('/')
                         + row.value(2).toString();
        return found;
    }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    RecordingSound sound;
    QPointer<PhraseRulesWindow> window;
};

// The whole path, on each database: the phrase, the character taken from it,
// the readings listened to, one saved, then another saved over it.
TEST_P(PhraseRulesWindowTest, SavesThenReplacesARuleThatTheLookupAndTheReaderUse)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("添加常用词多音字用法"));
    // Selecting from position 1 with length 1 takes 人 out of the phrase; Command1 copies it into
    // the character box and queries it.
    box("Text1")->setText(QStringLiteral("有人们"));
    box("Text1")->setSelection(1, 1);
    click("Command1");
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("人"));
    // The common reading is listed first and selected by default.
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("人 → [jan4] [常用]"), QStringLiteral("人 → [jan1]")}));
    EXPECT_EQ(window->readingSlots().selectedSlot(), 0);
    // The lookup has ended: the window's own title is back.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("添加常用词多音字用法"));

    // A slot's play button for a reading without a recording only sets the title.
    window->readingSlots().playButton(1)->click(); // jan1 has no recording
    EXPECT_EQ(window->windowTitle(), QStringLiteral("没有录音:jan1"));
    EXPECT_TRUE(sound.played.isEmpty());
    window->readingSlots().playButton(0)->click();
    ASSERT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.played[0].bytes, kClipOfJan4);

    // Saving asks the close question with Yes as default; answering no keeps the window open.
    window->readingSlots().option(1)->setChecked(true);
    dialogs.answerYesNo(false);
    click("Command9");
    EXPECT_EQ(dialogs.questions,
              QStringList({QStringLiteral("保存设置成功【人】→【有人们】→【jan1】\r\n\r\n■要关闭窗口吗？")}));
    EXPECT_EQ(dialogs.questionTitles, QStringList({kCloseTitle}));
    EXPECT_EQ(dialogs.questionDefaults, QList<DefaultAnswer>({DefaultAnswer::Yes}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rules(), QStringList({QStringLiteral("人/有人们/jan1")}));

    {
        // The character lookup shows the saved rule in the entry text.
        Database database = dictionary->open();
        const CharacterLookupResult shown = lookUpCharacter(database, QStringLiteral("人"));
        ASSERT_TRUE(shown.entryText);
        EXPECT_TRUE(shown.entryText->contains(QStringLiteral("【词组情景读音】\r\n有人们 →此词组中读 [jan1]")))
            << shown.entryText->toStdString();
    }
    // Inside the phrase the rule's reading, outside it the common one.
    const test::CliResult read = test::runCli(test::dictionaryOptions(*dictionary)
                                              + QStringList{QStringLiteral("read"), QStringLiteral("人有人们")});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QStringList lines = read.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("人\tjan4"));
    EXPECT_EQ(lines[2], QStringLiteral("人\tjan1"));

    // The same phrase again: the reading changes, no rule is added; Yes closes.
    window->readingSlots().option(0)->setChecked(true);
    // Saving the same phrase and character again replaces the rule's reading; answering yes closes
    // the window, which the deferred delete then removes.
    dialogs.answerYesNo(true);
    click("Command9");
    EXPECT_EQ(rules(), QStringList({QStringLiteral("人/有人们/jan4")}));
    deleteClosedWindows();
    EXPECT_TRUE(window.isNull());
}

TEST_P(PhraseRulesWindowTest, PhraseIsCutWhenTypedAndCleanedWhenSaved)
{
    // Typing keeps six characters; saving also strips quotes, then refuses phrases under two
    // characters or lacking the queried character; 𠀋 counts as one character, so seven become six.
    const struct {
        QString typed;
        QString shown;   // in the phrase box once typed
        QString saved;   // in the phrase box after the save, and stored
        QString refusal; // empty: saved
    } cases[] = {
        {QStringLiteral("中华人民共和国"), QStringLiteral("中华人民共和"), QStringLiteral("中华人民共和"), {}},
        {QStringLiteral("有'人\"们"), QStringLiteral("有'人\"们"), QStringLiteral("有人们"), {}},
        {QStringLiteral("人们"), QStringLiteral("人们"), QStringLiteral("人们"), {}},
        {QStringLiteral("'人'"), QStringLiteral("'人'"), QStringLiteral("人"), kTooShort},
        {QStringLiteral("人"), QStringLiteral("人"), QStringLiteral("人"), kTooShort},
        {QString(), QString(), QString(), kTooShort},
        {QStringLiteral("民主"), QStringLiteral("民主"), QStringLiteral("民主"), kLacksCharacter},
        {QStringLiteral("𠀋人𠀋𠀋𠀋𠀋𠀋"), QStringLiteral("𠀋人𠀋𠀋𠀋𠀋"), QStringLiteral("𠀋人𠀋𠀋𠀋𠀋"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.messages.clear();
        const QStringList before = rules();
        box("Text1")->setText(c.typed);
        EXPECT_EQ(box("Text1")->text(), c.shown);
        // A close answer is queued before each save; refused saves ask no question, so it is
        // cleared to keep the next case's answers in step.
        dialogs.answerYesNo(false);
        saveRule(c.typed, QStringLiteral("人"), 1);
        EXPECT_EQ(box("Text1")->text(), c.saved);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(rules().last(), QStringLiteral("人/") + c.saved + QStringLiteral("/jan1"));
            EXPECT_TRUE(dialogs.messages.isEmpty());
        } else {
            EXPECT_EQ(dialogs.messages, QStringList({c.refusal}));
            EXPECT_EQ(rules(), before);
            dialogs.yesNoAnswers.clear();
        }
    }
}

// An empty clipboard leaves the phrase; a longer text replaces it and is cut to six characters.
TEST_P(PhraseRulesWindowTest, PasteReplacesThePhraseOnlyWithText)
{
    box("Text1")->setText(QStringLiteral("人民"));
    clipboard.content.clear();
    click("Command2");
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("人民"));
    clipboard.content = QStringLiteral("中华人民共和国万岁");
    click("Command2");
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("中华人民共和"));
}

// Each refusal is the same message, and no rule is stored and no question asked.
TEST_P(PhraseRulesWindowTest, RefusesASaveWithoutAShownReading)
{
    {
        SCOPED_TRACE("no query yet");
        saveRule(QStringLiteral("人民"), QString(), -1);
        EXPECT_EQ(dialogs.messages, QStringList({kChooseFirst}));
    }
    {
        SCOPED_TRACE("a character without entries hides every slot");
        dialogs.messages.clear();
        // Querying 人 first shows slots, so querying 无 proves they are hidden again.
        box("Text2")->setText(QStringLiteral("人"));
        box("Text2")->setText(QStringLiteral("无"));
        EXPECT_EQ(shownCaptions(), QStringList());
        saveRule(QStringLiteral("无人"), QStringLiteral("无"), -1);
        EXPECT_EQ(dialogs.messages, QStringList({kChooseFirst}));
    }
    {
        SCOPED_TRACE("emptying the character box keeps the slots");
        box("Text2")->setText(QStringLiteral("民"));
        box("Text1")->setText(QStringLiteral("人民"));
        box("Text1")->deselect();
        // With no selection Command1 empties the character box but keeps the slots from the
        // previous query.
        click("Command1"); // nothing selected: the character box empties
        EXPECT_EQ(box("Text2")->text(), QString());
        EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("民 → [man4]")}));
    }
    EXPECT_TRUE(rules().isEmpty());
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// The slots are filled before the database is made unreachable: the local file is removed, or the
// session gets a remote address for which opening fails.
TEST_P(PhraseRulesWindowTest, DatabaseThatCannotBeOpenedIsSaidAndNothingIsAsked)
{
    box("Text2")->setText(QStringLiteral("人"));
    if (GetParam() == DatabaseKind::Local) {
        ASSERT_TRUE(QFile::remove(session->folder().localDatabasePath()));
    } else {
        session->setRemoteAddress(QStringLiteral("127.0.0.1,1"));
    }
    saveRule(QStringLiteral("有人"), QStringLiteral("人"), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("【数据库错误】"))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PhraseRulesWindowTest, TESSALY_BOTH_DATABASES, test::kindName);

// The main window's menu entry: the pane's selection becomes the phrase.
class PhraseRuleMenuTest : public test::DictionaryTest {
protected:
    // The menu action comes from the main window's controls, and the wiring opens or reuses the
    // phrase-rules window when it fires.
    void prepare() override
    {
        Database database = dictionary->open();
        test::addEntry(database, QStringLiteral("人"), QStringLiteral("jan4"), 1);
        main = std::make_unique<MainWindow>(*session, dialogs, clipboard, QString());
        commands = new PhraseRulesWiring(*main, main->controls().actions.addPhraseRule, *session, dialogs,
                                          clipboard, sound, main.get());
        main->setPaneText(QStringLiteral("中华人民共和国人民"));
    }

    // Anchors at from and moves to to; equal positions give an empty selection.
    void selectInPane(int from, int to)
    {
        QPlainTextEdit* pane = main->controls().pane;
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }

    QLineEdit* box(const char* name) const
    {
        return commands->window()->findChild<QLineEdit*>(QLatin1String(name));
    }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    RecordingSound sound;
    std::unique_ptr<MainWindow> main;
    PhraseRulesWiring* commands = nullptr;
};

TEST_P(PhraseRuleMenuTest, FillsThePhraseAndReusesAnOpenWindow)
{
    // The first seven characters are selected, and the phrase box keeps six.
    selectInPane(0, 7);
    main->controls().actions.addPhraseRule->trigger();
    QPointer<PhraseRulesWindow> first = commands->window();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("中华人民共和"));
    box("Text2")->setText(QStringLiteral("人"));

    // Open already: the same window, its other contents kept.
    selectInPane(7, 9);
    main->controls().actions.addPhraseRule->trigger();
    EXPECT_EQ(commands->window(), first.data());
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("人民"));
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("人"));
    EXPECT_TRUE(first->readingSlots().isShown(0));

    // Closed, it starts afresh; an empty selection empties the phrase.
    first->close();
    deleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    selectInPane(3, 3);
    main->controls().actions.addPhraseRule->trigger();
    ASSERT_NE(commands->window(), nullptr);
    EXPECT_EQ(box("Text1")->text(), QString());
    EXPECT_EQ(box("Text2")->text(), QString());
    EXPECT_FALSE(commands->window()->readingSlots().isShown(0));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Local, PhraseRuleMenuTest, ::testing::Values(DatabaseKind::Local), test::kindName);

} // namespace
