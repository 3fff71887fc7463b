/*
 * Tests the main window's pane edits: creating a polyphone reading from text selected in the
 * meaning pane, and saving the scenario text to the database. The fixture stores one entry for 艾,
 * whose meaning cites AI3, and opens the window over it. Helpers drive the window the way a user
 * would: typing into the character box and clicking the lookup button, then selecting pane text
 * with a QTextCursor. Each test compares the shown reading slots and a full dump of the dictionary
 * rows before and after an action, so an action that wrote nothing is caught. Every test runs
 * against both database kinds.
 */
#include "lookup/ui/MainWindow.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "support/TableRows.h"
#include "widgets/ReadingSlots.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

using namespace tessaly;

namespace {

const QString kNothingSelected = QStringLiteral("【错误】右边释义栏未选中任何读音");
const QString kCreated = QStringLiteral("创建多音字成功！");
// The bracketed citation AI3 in this meaning is the text the polyphone tests select.
const QString kMeaning = QStringLiteral("草名。又[AI3（爱）]");

// The main window over a dictionary where 艾 has one reading whose meaning cites AI3.
class PaneEditTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        Database database = dictionary->open();
        // The 1 marks the reading as common, which shows up as [常用] in its slot caption.
        test::addEntry(database, QStringLiteral("艾"), QStringLiteral("ngaai6"), 1, kMeaning, QStringLiteral("艾草"),
                       QStringLiteral("康"), QStringLiteral("五盖切"));
        window = std::make_unique<MainWindow>(*session, dialogs, clipboard, QStringLiteral("开头的情景"));
    }

    // Goes through the box and the button instead of calling lookup code directly, so the lookup
    // takes the same path as a user's click.
    void lookUp(const QString& character)
    {
        window->controls().characterBox->setText(character);
        window->controls().buttons.lookUp->click();
    }

    // Selects `text` in the pane, the first place it occurs.
    void selectInPane(const QString& text)
    {
        QPlainTextEdit* pane = window->controls().pane;
        // indexOf takes the first occurrence. If the text is missing, ASSERT_GE leaves the helper
        // and the pane's selection is not changed.
        const int at = int(pane->toPlainText().indexOf(text));
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor = pane->textCursor();
        // Places the anchor at the start, then moves to the end with KeepAnchor, which makes a
        // selection. setTextCursor is what makes the window see that selection.
        cursor.setPosition(at);
        cursor.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }

    QStringList shownCaptions() const
    {
        QStringList captions;
        // Walks every slot in order but keeps only the captions of shown ones, so hidden slots do
        // not add empty entries.
        for (int i = 0; i < kReadingSlotCount; ++i) {
            if (window->readingSlots().isShown(i))
                captions << window->readingSlots().option(i)->text();
        }
        return captions;
    }

    QStringList allRows()
    {
        // Opens a fresh handle on each call, so the rows reflect what the window has written to
        // the database.
        Database database = dictionary->open();
        return test::dictionaryRows(database);
    }

    void createPolyphone() { window->controls().actions.createPolyphone->trigger(); }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    std::unique_ptr<MainWindow> window;
};

TEST_P(PaneEditTest, PolyphoneFromTheSelectedCitationOnceThenSaysItExists)
{
    lookUp(QStringLiteral("艾"));
    selectInPane(QStringLiteral("[AI3（爱）]"));
    dialogs.answerYesNo(true);
    createPolyphone();
    EXPECT_EQ(dialogs.questions, QStringList({QStringLiteral("确定要创建文字【艾】的多音字读音【AI3】吗?")}));
    EXPECT_EQ(dialogs.questionTitles, QStringList({QStringLiteral("是否创建多音字")}));
    EXPECT_EQ(dialogs.messages, QStringList({kCreated}));
    // The fresh lookup shows the new slot.
    EXPECT_EQ(shownCaptions(), QStringList({QStringLiteral("艾 → [ngaai6] [常用]"), QStringLiteral("艾 → [AI3]")}));
    // The lookup has ended: the window's own title is back.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Tessaly v"))) << window->windowTitle().toStdString();
    const QStringList afterFirst = allRows();

    // Again: one row only, and the editor is told why nothing was added.
    selectInPane(QStringLiteral("AI3"));
    dialogs.answerYesNo(true);
    createPolyphone();
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("文字【艾】已有读音【AI3】，没有再创建"));
    EXPECT_EQ(allRows(), afterFirst);
    EXPECT_EQ(shownCaptions().size(), 2);
}

TEST_P(PaneEditTest, PolyphoneAsksNothingWithoutAReadingAndWritesNothingOnNo)
{
    const QStringList before = allRows();
    {
        SCOPED_TRACE("no lookup shown: silent");
        createPolyphone();
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
    lookUp(QStringLiteral("艾"));
    {
        SCOPED_TRACE("nothing selected");
        // A cursor at the document start with no selection.
        window->controls().pane->setTextCursor(QTextCursor(window->controls().pane->document()));
        createPolyphone();
        EXPECT_EQ(dialogs.messages, QStringList({kNothingSelected}));
    }
    // These selections are refused silently: the message count stays at the one error from above,
    // and no question is asked.
    for (const QString& selection : {QStringLiteral("（爱）"), QStringLiteral("[A"), QStringLiteral("艾")}) {
        SCOPED_TRACE(selection.toStdString()); // fewer than two characters remain: silent
        selectInPane(selection);
        createPolyphone();
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.questions.isEmpty());
    }
    {
        SCOPED_TRACE("No");
        // Answering No still asks exactly one question, but adds no message and writes nothing.
        selectInPane(QStringLiteral("AI3（爱）"));
        dialogs.answerYesNo(false);
        createPolyphone();
        EXPECT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(dialogs.messages.size(), 1);
    }
    EXPECT_EQ(allRows(), before);
}

// The character is the one in the input box, whatever the slots show.
TEST_P(PaneEditTest, PolyphoneOfATypedCharacterWithoutEntriesSaysSo)
{
    lookUp(QStringLiteral("艾"));
    // 许 is typed after 艾 was looked up, so the slots still show 艾 while the question names 许.
    window->controls().characterBox->setText(QStringLiteral("许"));
    selectInPane(QStringLiteral("AI3"));
    const QStringList before = allRows();
    dialogs.answerYesNo(true);
    createPolyphone();
    EXPECT_EQ(dialogs.questions, QStringList({QStringLiteral("确定要创建文字【许】的多音字读音【AI3】吗?")}));
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("文字【许】还没有字条可复制，没有创建多音字")}));
    EXPECT_EQ(allRows(), before);
    // The lookup still runs, for 许 now.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("没有找到:许"));
    EXPECT_EQ(shownCaptions(), QStringList());
}

TEST_P(PaneEditTest, ScenarioSavedFromTheViewOrAsLastLeft)
{
    {
        Database database = dictionary->open();
        // The config table is emptied first, so the first save has to create its row.
        database.execute(QStringLiteral("delete from config"));
    }
    window->controls().buttons.scenarioView->click();
    // The quote and percent sign check that the text is stored and read back literally.
    window->setPaneText(QStringLiteral("正在写的情景'%"));
    window->controls().actions.saveScenario->trigger();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("情景保存到数据库成功...")}));
    {
        Database database = dictionary->open();
        EXPECT_EQ(database.scalar(sql::kScenarioText).toString(), QStringLiteral("正在写的情景'%"));
        EXPECT_EQ(database.scalar(sql::kLatestVersion).toString(), QStringLiteral("1.0"));
    }

    // From another view: the text as it was when the scenario view was left.
    window->controls().buttons.meaningView->click();
    window->setPaneText(QStringLiteral("释义栏的字"));
    window->controls().actions.saveScenario->trigger();
    Database database = dictionary->open();
    EXPECT_EQ(database.scalar(sql::kScenarioText).toString(), QStringLiteral("正在写的情景'%"));
    EXPECT_EQ(test::tableRows(database, QStringLiteral("config")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PaneEditTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
