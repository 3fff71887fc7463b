/*
 * Drives NewCharacterDialog through its named child widgets: boxes Text1 to Text6, the save button
 * Command1, the paste button Command3, and labels. A ScriptedUser records messages and answers
 * questions in place of message boxes, and a FixedClipboard supplies paste content. zidian1 is
 * read through a fresh connection to see what was written. Most tests run on both database kinds.
 * The NewCharacterDialogOnSqlite alias runs the ones about cleaning, paste, labels and a missing
 * database file on the local kind only.
 */
#include "editing/ui/NewCharacterDialog.h"
#include "support/DictionaryTest.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "support/TableRows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// The new-character window driven through its own controls.
class NewCharacterDialogTest : public test::DictionaryTest {
protected:
    // Showing the dialog lets isVisible tell whether saving closed it.
    void prepare() override { form = std::make_unique<NewCharacterDialog>(*session, dialogs, clipboard); form->show(); }

    // Box n is Text{n}. Their order follows the labels: character, reading, meaning, example,
    // Kangxi, Guangyun.
    QLineEdit* box(int n) { return form->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); }
    void click(const char* name) { form->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // Fills boxes from the first onward. Boxes past the list keep whatever text they hold.
    void fill(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            box(i + 1)->setText(texts[i]);
    }
    std::vector<test::Row> entries()
    {
        // A fresh connection reads zidian1 in id order.
        Database database = dictionary->open();
        return test::rows(database, QStringLiteral("select * from zidian1 order by id"));
    }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    std::unique_ptr<NewCharacterDialog> form;
};

using NewCharacterDialogOnSqlite = NewCharacterDialogTest;

// The brackets around 许 are stripped on save. The dialog reports success, accepts and hides, and
// the sixth box lands in gy.
TEST_P(NewCharacterDialogTest, SavesTheBoxesSaysSoAndCloses)
{
    fill({QStringLiteral("[许]"), QStringLiteral("heoi2"), QStringLiteral("义"), QStringLiteral("例"),
          QStringLiteral("康"), QStringLiteral("广")});
    click("Command1");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("记录保存成功！")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const auto rows = entries();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("xin").toString(), QStringLiteral("许"));
    EXPECT_EQ(rows[0].value("pinyin").toString(), QStringLiteral("heoi2"));
    EXPECT_EQ(rows[0].value("gy").toString(), QStringLiteral("广"));
}

// Saving a character that already has a row asks first, with No as the default. A No leaves the
// row and the window as they were. A Yes overwrites only the filled box (yi); li, kx, gy and
// priority yx keep their values.
TEST_P(NewCharacterDialogTest, OverwriteAsksStartingOnNoAndWritesOnlyFilledBoxes)
{
    {
        Database database = dictionary->open();
        test::addEntry(database, QStringLiteral("许"), QStringLiteral("heoi2"), 1, QStringLiteral("旧"),
                       QStringLiteral("例"), QStringLiteral("康"), QStringLiteral("广"));
    }
    fill({QStringLiteral("许"), QStringLiteral("heoi2"), QStringLiteral("新")});
    dialogs.answerYesNo(false);
    click("Command1");
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("这个字形【许】记录已经存在，要覆盖信息吧一?")});
    EXPECT_EQ(dialogs.questionTitles, QStringList{QStringLiteral("是否覆盖")});
    EXPECT_EQ(dialogs.questionDefaults, QList<DefaultAnswer>{DefaultAnswer::No});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(entries()[0].value("yi").toString(), QStringLiteral("旧"));

    dialogs.answerYesNo(true);
    click("Command1");
    EXPECT_FALSE(form->isVisible());
    const auto rows = entries();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("yi").toString(), QStringLiteral("新"));
    EXPECT_EQ(rows[0].value("li").toString(), QStringLiteral("例"));
    EXPECT_EQ(rows[0].value("kx").toString(), QStringLiteral("康"));
    EXPECT_EQ(rows[0].value("gy").toString(), QStringLiteral("广"));
    EXPECT_EQ(rows[0].value("yx").toInt(), 1);
}

// The reading is the one box that must be filled: empty or blank, nothing is
// written, not even a second time; one space around a reading still saves.
TEST_P(NewCharacterDialogTest, AnEmptyReadingIsRefusedAndNothingIsWritten)
{
    // An empty reading, a space, a tab and an ideographic space are all refused. Clicking twice
    // shows the message twice and still writes nothing. The ScriptedUser is reset for each case,
    // so messages counts only that case.
    for (const QString& reading : {QString(), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("　")}) {
        SCOPED_TRACE(reading.toStdString());
        dialogs = ScriptedUser();
        fill({QStringLiteral("许"), reading, QStringLiteral("义")});
        click("Command1");
        click("Command1");
        EXPECT_EQ(dialogs.messages, (QStringList{QStringLiteral("请填写拼音"), QStringLiteral("请填写拼音")}));
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(entries().empty());
    }
    // Only the first two boxes change, so 义 stays in the third. A reading with a leading space is
    // accepted.
    fill({QStringLiteral("许"), QStringLiteral(" a")});
    click("Command1");
    EXPECT_EQ(entries().size(), 1u);
}

// A character box of blanks is refused with the reason the command line
// gives too, and nothing is written.
TEST_P(NewCharacterDialogTest, ABlankCharacterIsRefusedAndNothingIsWritten)
{
    // A character made only of an ASCII or ideographic space is refused with a message and writes
    // nothing.
    for (const QString& character : {QStringLiteral(" "), QStringLiteral("　")}) {
        SCOPED_TRACE(character.toStdString());
        dialogs = ScriptedUser();
        fill({character, QStringLiteral("heoi2")});
        click("Command1");
        EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("字形不能是空白，没有保存")});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(entries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, NewCharacterDialogTest, TESSALY_BOTH_DATABASES, test::kindName);

TEST_P(NewCharacterDialogOnSqlite, CleaningIsShownInTheBoxAndAnEmptyResultSavesNothing)
{
    // Each typed character cleans to an empty one. The box shows the cleaned text, and no message
    // or row appears.
    const QList<std::pair<QString, QString>> cases{{QStringLiteral("["), QString()},
                                                   {QStringLiteral("'"), QString()},
                                                   {QStringLiteral("[]"), QString()},
                                                   {QString(), QString()}};
    for (const auto& [typed, shown] : cases) {
        fill({typed, QStringLiteral("heoi2")});
        click("Command1");
        EXPECT_EQ(box(1)->text(), shown) << typed.toStdString();
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(entries().empty());

    // Each of these text forms cleans to 许 in a new dialog. The same text goes in as the reading,
    // and three rows exist afterwards.
    for (const QString& typed : {QStringLiteral("许字"), QStringLiteral("'许"), QStringLiteral("x[许]y")}) {
        NewCharacterDialog again(*session, dialogs, clipboard);
        again.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(typed);
        again.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(typed);
        again.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("许"));
    }
    EXPECT_EQ(entries().size(), 3u);
}

// With an empty clipboard, paste leaves the box alone. Otherwise the clipboard text is put in as
// it is, brackets included.
TEST_P(NewCharacterDialogOnSqlite, PasteReplacesTheCharacterBoxUnlessTheClipboardIsEmpty)
{
    box(1)->setText(QStringLiteral("甲"));
    click("Command3");
    EXPECT_EQ(box(1)->text(), QStringLiteral("甲"));
    clipboard.content = QStringLiteral("[许]");
    click("Command3");
    EXPECT_EQ(box(1)->text(), QStringLiteral("[许]"));
}

TEST_P(NewCharacterDialogOnSqlite, ShowsTheLabelsAndTheNote)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("添加一个新字形到zidian1"));
    EXPECT_TRUE(form->isModal());
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(box(n)->text().isEmpty());
    QStringList labels;
    for (int n = 3; n <= 8; ++n)
        labels << form->findChild<QLabel*>(QStringLiteral("Label%1").arg(n))->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("字形:"), QStringLiteral("拼音:"), QStringLiteral("释义:"),
                                   QStringLiteral("例子:"), QStringLiteral("康熙:"), QStringLiteral("广韵:")}));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral("说明：在这里可以创建一个新字的字形，除了拼音，其它可不填写"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("创建记录 保存"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Command3"))->text(), QStringLiteral("粘贴"));
}

TEST_P(NewCharacterDialogOnSqlite, AFailingDatabaseIsReportedAndTheWindowStays)
{
    // Deleting the local database file makes the save fail. There is one message, marked as a
    // database error, and the window stays open.
    QFile::remove(QDir(dictionary->folder()).filePath(QStringLiteral("zidian.mdb")));
    fill({QStringLiteral("许"), QStringLiteral("heoi2")});
    click("Command1");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("【数据库错误】")));
    EXPECT_TRUE(form->isVisible());
}

// Runs the OnSqlite tests only with DatabaseKind::Local.
INSTANTIATE_TEST_SUITE_P(Local, NewCharacterDialogOnSqlite, ::testing::Values(DatabaseKind::Local), test::kindName);

} // namespace
