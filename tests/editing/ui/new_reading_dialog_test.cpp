#include "editing/ui/NewReadingDialog.h"
#include "support/DictionaryTest.h"
#include "support/FixedClipboard.h"
#include "support/RecordingSound.h"
#include "support/ScriptedUser.h"
#include "support/ScriptedFileChooser.h"
#include "support/TableRows.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// The upload, close and uploaded-then-close questions as the dialog words them; the last one is a
// completion notice followed by the close question after a blank CRLF line.
const QString kUploadQuestion = QStringLiteral("【现在要上传录音文件吗？】必须为wav格式...");
const QString kCloseQuestion = QStringLiteral("■要关闭窗口吗？");
const QString kUploadedQuestion = QStringLiteral("录音上传完成\r\n\r\n■要关闭窗口吗？");

// The new-reading window driven through its own controls.
class NewReadingDialogTest : public test::DictionaryTest {
protected:
    // The recording path is built from the dictionary folder, so it is absolute; cases that need a
    // relative answer move the current folder to its directory instead.
    void prepare() override
    {
        form = std::make_unique<NewReadingDialog>(*session, dialogs, clipboard, chooser, sound);
        form->show();
        wavPath = QDir(dictionary->folder()).filePath(QStringLiteral("rec/录音 1.wav"));
        test::writeFile(wavPath, wav);
    }
    // Some cases answer with a path relative to the recording's folder.
    void enterRecordingFolder() { QDir::setCurrent(QFileInfo(wavPath).absolutePath()); }
    // enterRecordingFolder changes the working folder for the whole process, so it is put back
    // here or later cases would resolve relative paths against the recording folder.
    void TearDown() override { QDir::setCurrent(startFolder); }

    // Text1, Text2 and Text3 hold the reading, the introduction and the characters, in the order
    // save() fills them.
    QLineEdit* box(int n) { return form->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); }
    void click(const char* name) { form->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // Every box is set, so omitted arguments empty the intro and characters boxes; the click runs
    // the whole save-and-upload exchange before it returns, consuming the queued answers.
    void save(const QString& reading, const QString& intro = {}, const QString& characters = {})
    {
        box(1)->setText(reading);
        box(2)->setText(intro);
        box(3)->setText(characters);
        click("Command1");
    }
    // Opens a fresh connection each time, so it sees what the dialog committed; a renamed table
    // can be named to read rows that survived a rename.
    std::vector<test::Row> readings(const QString& table = QStringLiteral("zidian2"))
    {
        Database database = dictionary->open();
        return test::rows(database, QStringLiteral("select * from %1 order by id").arg(table));
    }

    // The exact bytes an accepted upload must store in the du column.
    const QByteArray wav = test::toneWav(8000, 0.05);
    // Captured when the fixture is built, before any case changes the working folder.
    const QString startFolder = QDir::currentPath();
    QString wavPath;
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    ScriptedFileChooser chooser;
    RecordingSound sound;
    std::unique_ptr<NewReadingDialog> form;
};

using NewReadingDialogOnSqlite = NewReadingDialogTest;

// Answers in order: upload yes, accept the input box's default (the path the chooser returned),
// confirm that file, close the window.
TEST_P(NewReadingDialogTest, SavesThenUploadsTheChosenFileAndCloses)
{
    chooser.answers.enqueue(wavPath);
    dialogs.answerYesNo(true);        // upload
    dialogs.answerInputWithDefault(); // the chosen path
    dialogs.answerYesNo(true);        // this file
    dialogs.answerYesNo(true);        // close
    save(QStringLiteral("[ka5]"), QStringLiteral("说明"), QStringLiteral("家|加"));

    // The brackets are stripped from the reading and the cleaned text is written back into the
    // box.
    EXPECT_EQ(box(1)->text(), QStringLiteral("ka5"));
    EXPECT_EQ(dialogs.inputDefaults, QStringList{wavPath});
    EXPECT_EQ(dialogs.inputTitles, QStringList{QStringLiteral("请输入文件路径")});
    // The confirmation question carries the chosen path after a CRLF, so the path the user
    // accepted is visible in it.
    EXPECT_EQ(dialogs.questions, (QStringList{kUploadQuestion, QStringLiteral("输入的路径可以，确定用这个文件吗？\r\n") + wavPath,
                                              kUploadedQuestion}));
    EXPECT_EQ(dialogs.questionTitles, (QStringList{QStringLiteral("是否上传录音文件"), QStringLiteral("确认文件路径"),
                                                   QStringLiteral("完成，是否要关闭窗口")}));
    // Answering yes to the final question hides the form.
    EXPECT_FALSE(form->isVisible());
    const auto rows = readings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("yin").toString(), QStringLiteral("ka5"));
    EXPECT_EQ(rows[0].value("intro").toString(), QStringLiteral("说明"));
    EXPECT_EQ(rows[0].value("xin").toString(), QStringLiteral("家|加"));
    EXPECT_EQ(rows[0].value("du").toByteArray(), wav);
}

// The first save is answered no, so nothing is stored, the chooser is never opened and the form
// stays open; the overwrite question defaults to No.
TEST_P(NewReadingDialogTest, OverwriteAsksStartingOnNoAndKeepsTextsOfEmptyBoxes)
{
    addReading(QStringLiteral("ka5"), QByteArray("old"), QStringLiteral("家"), QStringLiteral("说明"));
    dialogs.answerYesNo(false);
    save(QStringLiteral("ka5"), QStringLiteral("新"));
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("这个拼音【ka5】记录已经存在，要覆盖信息吧一?")});
    EXPECT_EQ(dialogs.questionTitles, QStringList{QStringLiteral("是否覆盖")});
    EXPECT_EQ(dialogs.questionDefaults, QList<DefaultAnswer>{DefaultAnswer::No});
    EXPECT_TRUE(chooser.titles.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(readings()[0].value("intro").toString(), QStringLiteral("说明"));

    dialogs.answerYesNo(true);  // overwrite
    dialogs.answerYesNo(false); // no upload
    dialogs.answerYesNo(false); // stay open
    // Saving with empty intro and characters boxes keeps the stored intro and characters, and
    // declining the upload keeps the old recording bytes.
    save(QStringLiteral("ka5"));
    // The first question belongs to the earlier save, so only the later ones are compared.
    EXPECT_EQ(dialogs.questions.mid(1), (QStringList{QStringLiteral("这个拼音【ka5】记录已经存在，要覆盖信息吧一?"),
                                                     kUploadQuestion, kCloseQuestion}));
    EXPECT_TRUE(form->isVisible());
    const auto rows = readings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("intro").toString(), QStringLiteral("说明"));
    EXPECT_EQ(rows[0].value("xin").toString(), QStringLiteral("家"));
    EXPECT_EQ(rows[0].value("du").toByteArray(), QByteArray("old"));
}

// Runs the cases above once per database kind, named by test::kindName.
INSTANTIATE_TEST_SUITE_P(BothDatabases, NewReadingDialogTest, TESSALY_BOTH_DATABASES, test::kindName);

// Cleaning strips the apostrophe and brackets, then keeps ten characters: 11 letters become 10,
// and 11 copies of 𠀀, each a surrogate pair, become 10 whole characters.
TEST_P(NewReadingDialogOnSqlite, CleaningCutsToTenCharactersAndShowsIt)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij")},
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
        {QStringLiteral("'[𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀]"), QStringLiteral("𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀")},
        {QStringLiteral("["), QString()}};
    for (const auto& [typed, shown] : cases) {
        save(typed);
        EXPECT_EQ(box(1)->text(), shown) << typed.toStdString();
    }
    // The first two cases clean to the same reading, so one row holds it, and the lone bracket
    // cleans to an empty reading that stores nothing.
    QStringList stored;
    for (const test::Row& row : readings())
        stored << row.value("yin").toString();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("abcdefghij"), QStringLiteral("𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀")}));
}

// Declining the upload goes straight to the close question; yes hides the form and the saved row
// remains.
TEST_P(NewReadingDialogOnSqlite, UploadNoThenCloseYesClosesTheWindow)
{
    dialogs.answerYesNo(false);
    dialogs.answerYesNo(true);
    save(QStringLiteral("ka5"));
    EXPECT_EQ(dialogs.questions, (QStringList{kUploadQuestion, kCloseQuestion}));
    EXPECT_EQ(dialogs.questionTitles.last(), QStringLiteral("完成，是否要关闭窗口"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readings().size(), 1u);
}

// No chooser answer and no input answer are queued, so the prompt falls back to the reading's name
// as a .wav file in the home folder.
TEST_P(NewReadingDialogOnSqlite, CancelledChooserSuggestsTheReadingInTheHomeFolder)
{
    dialogs.answerYesNo(true);
    save(QStringLiteral("ka5"));
    ASSERT_EQ(dialogs.inputDefaults.size(), 1);
    EXPECT_EQ(dialogs.inputDefaults[0], QDir::home().filePath(QStringLiteral("ka5.wav")));
    EXPECT_TRUE(dialogs.prompts[0].startsWith(QStringLiteral("请输入文件绝对路径: 如 ") + QDir::homePath()));
    // The example path in the prompt uses forward slashes only.
    EXPECT_FALSE(dialogs.prompts[0].contains(QLatin1Char('\\')));
    // The cancelled prompt gives up silently: the row stays, nothing more is asked.
    EXPECT_EQ(dialogs.questions, QStringList{kUploadQuestion});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(readings()[0].value("du").isNull());
}

// A relative name that exists in the current folder is still refused at the first prompt,
// silently: no confirmation, no second prompt, no message.
TEST_P(NewReadingDialogOnSqlite, FirstAnswerMustBeAbsolute)
{
    enterRecordingFolder();
    dialogs.answerYesNo(true);
    dialogs.answerInput(QStringLiteral("录音 1.wav")); // exists here, but is not absolute
    save(QStringLiteral("ka5"));
    EXPECT_EQ(dialogs.questions, QStringList{kUploadQuestion});
    EXPECT_EQ(dialogs.prompts.size(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(readings()[0].value("du").isNull());
}

// A missing absolute path gets the 'wrong path' prompt; a relative name is then accepted because
// inside the loop only existence is checked; declining it prompts again with the normal wording.
TEST_P(NewReadingDialogOnSqlite, PathLoopAsksAgainUntilTheFileExistsAndIsConfirmed)
{
    const QString missing = QDir(dictionary->folder()).filePath(QStringLiteral("missing.wav"));
    enterRecordingFolder();
    dialogs.answerYesNo(true);
    dialogs.answerInput(missing);
    dialogs.answerInput(QStringLiteral("录音 1.wav")); // inside the loop only existence counts
    dialogs.answerYesNo(false);                        // not this one
    dialogs.answerInput(wavPath);
    dialogs.answerYesNo(true);
    dialogs.answerYesNo(false); // stay open
    save(QStringLiteral("ka5"));

    // Each repeated prompt offers the previous answer as its default, and the loop's title differs
    // from the first prompt's.
    EXPECT_EQ(dialogs.prompts.mid(1), (QStringList{QStringLiteral("路径不对，请输入正确的文件绝对路径: 如 /home/user/1.wav"),
                                                   QStringLiteral("请输入文件绝对路径: 如 /home/user/1.wav")}));
    EXPECT_EQ(dialogs.inputTitles.mid(1), (QStringList(2, QStringLiteral("请输入文件路径(留空撤消上传)"))));
    EXPECT_EQ(dialogs.inputDefaults.mid(1), (QStringList{missing, QStringLiteral("录音 1.wav")}));
    EXPECT_EQ(dialogs.questions.last(), kUploadedQuestion);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(readings()[0].value("du").toByteArray(), wav);
}

// A declined confirmation followed by an empty answer ends the exchange after two questions: no
// close question and no message.
TEST_P(NewReadingDialogOnSqlite, EmptyAnswerInsideTheLoopGivesUp)
{
    dialogs.answerYesNo(true);
    dialogs.answerInput(wavPath);
    dialogs.answerYesNo(false);
    dialogs.answerInput(QString());
    save(QStringLiteral("ka5"));
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(readings()[0].value("du").isNull());
}

// The overwrite itself succeeds before the file is checked, so the new intro is stored while the
// earlier recording bytes stay.
TEST_P(NewReadingDialogOnSqlite, FileThatIsNotAudioIsRefusedNamingItAndNothingIsStored)
{
    addReading(QStringLiteral("ka5"), QByteArray("earlier"), QStringLiteral("家"));
    const QString text = QDir(dictionary->folder()).filePath(QStringLiteral("notes.wav"));
    test::writeFile(text, QByteArrayLiteral("these are notes, not a recording"));
    dialogs.answerYesNo(true); // overwrite
    dialogs.answerYesNo(true); // upload
    dialogs.answerInput(text);
    dialogs.answerYesNo(true); // this file
    save(QStringLiteral("ka5"), QStringLiteral("说明"));
    // A file named .wav whose content is text is refused with one message naming its path.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("不是可读的wav录音，未上传：") + text);
    EXPECT_TRUE(form->isVisible());
    const auto rows = readings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("du").toByteArray(), QByteArray("earlier"));
    EXPECT_EQ(rows[0].value("intro").toString(), QStringLiteral("说明"));
}

// The rename runs while the chooser is open, after the row was saved, so only the upload statement
// fails.
TEST_P(NewReadingDialogOnSqlite, FailingUploadReportsTheDatabaseAndKeepsTheSavedRow)
{
    // The table goes away while the user browses: the upload's statement fails.
    chooser.whileOpen = [this] {
        Database database = dictionary->open();
        database.execute(QStringLiteral("alter table zidian2 rename to kept"));
    };
    chooser.answers.enqueue(wavPath);
    dialogs.answerYesNo(true);
    dialogs.answerInputWithDefault();
    dialogs.answerYesNo(true);
    save(QStringLiteral("ka5"), QStringLiteral("说明"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("【数据库错误】"))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    // The saved row survives under the new table name with its intro and no recording.
    const auto kept = readings(QStringLiteral("kept"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value("intro").toString(), QStringLiteral("说明"));
    EXPECT_TRUE(kept[0].value("du").isNull());
}

// Listening cleans the reading box, puts the reading in the window title and plays the stored
// bytes.
TEST_P(NewReadingDialogOnSqlite, ListenPlaysTheStoredRecordingAndSetsTheCaption)
{
    addReading(QStringLiteral("ka5"), wav);
    box(1)->setText(QStringLiteral("[ka5]"));
    click("Command2");
    EXPECT_EQ(box(1)->text(), QStringLiteral("ka5"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("正在朗读字音:ka5"));
    ASSERT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.played[0].bytes, wav);

    // A reading without a recording only changes the title; nothing more is played.
    box(1)->setText(QStringLiteral("hoi2"));
    click("Command2");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("没有录音:hoi2"));
    EXPECT_EQ(sound.played.size(), 1);
}

// Checks the fixed captions and modality, then that pasting with nothing set on the clipboard
// leaves the reading box unchanged.
TEST_P(NewReadingDialogOnSqlite, ShowsItsControlsAndPastesIntoTheReadingBox)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("添加一个新读音及上传录音"));
    EXPECT_TRUE(form->isModal());
    QStringList labels;
    for (int n = 3; n <= 5; ++n)
        labels << form->findChild<QLabel*>(QStringLiteral("Label%1").arg(n))->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("拼音:"), QStringLiteral("说明:"), QStringLiteral("字形:")}));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("创建记录 上传录音"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Command2"))->text(), QStringLiteral("试听"));
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("Label2"))->text().startsWith(QStringLiteral("说明：在这里可以创建一个新字的拼音")));
    box(1)->setText(QStringLiteral("ka5"));
    click("Command3");
    EXPECT_EQ(box(1)->text(), QStringLiteral("ka5"));
    clipboard.content = QStringLiteral("hoi2");
    // A set clipboard text replaces the reading box.
    click("Command3");
    EXPECT_EQ(box(1)->text(), QStringLiteral("hoi2"));
}

// These cases run on the local database only.
INSTANTIATE_TEST_SUITE_P(Local, NewReadingDialogOnSqlite, ::testing::Values(DatabaseKind::Local), test::kindName);

} // namespace
