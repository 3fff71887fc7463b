/*
 * Tests the main window's editing and settings menu items once EditingWiring has attached its
 * handlers. The tests drive those items through scripted dialogs and check both what the user is
 * asked and what the config table holds afterwards. prepare builds the window over the test
 * session and then the wiring over the window's controls, with the window as Qt parent and owner.
 * Tests queue answers on ScriptedUser before triggering an item by object name, and read stored
 * values back over a fresh connection.
 */
#include "editing/ConfigSettings.h"
#include "lookup/ui/EditingWiring.h"
#include "lookup/ui/MainWindow.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"
#include "support/FixedClipboard.h"
#include "support/RecordingSound.h"
#include "support/ScriptedUser.h"
#include "support/ScriptedFileChooser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// The main window's editing and settings menu items.
class EditingMenuTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        window = std::make_unique<MainWindow>(*session, dialogs, clipboard, QString());
        // The wiring is never stored: the window parents and deletes it, so it must be created
        // after the window whose controls it wires.
        new EditingWiring(window->controls(), *session, dialogs, clipboard, chooser, sound, window.get());
    }

    void trigger(const char* name) { window->findChild<QAction*>(QLatin1String(name))->trigger(); }
    // A fresh connection per read shows what the handler committed, not what the session keeps in
    // memory.
    QVariant config(QLatin1String statement)
    {
        Database database = dictionary->open();
        return database.scalar(statement);
    }
    // Changes the gap behind the session's back, so a test can tell whether a handler rereads it.
    void setGapInDatabase(int gap)
    {
        Database database = dictionary->open();
        database.execute(sql::kSetReadingGap, {gap});
    }

    ScriptedUser dialogs;
    FixedClipboard clipboard;
    ScriptedFileChooser chooser;
    RecordingSound sound;
    std::unique_ptr<MainWindow> window;
};

using EditingMenuOnSqlite = EditingMenuTest;

TEST_P(EditingMenuOnSqlite, EntriesOpenTheirWindowsModallyWithEmptyBoxesEachTime)
{
    for (const auto& [item, form] : {std::pair{"hgjdfdsrdgthf", "Form4"}, std::pair{"upwav1", "Form3"}}) {
        for (int opening = 0; opening < 2; ++opening) {
            QString shown;
            bool modal = false;
            bool emptyBox = false;
            // The zero-delay timer fires inside the modal dialog's event loop. Rejecting the
            // dialog ends that loop so trigger returns, and the second opening then shows whether
            // the typed text was kept.
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                shown = dialog->objectName();
                modal = dialog->isModal();
                auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
                emptyBox = box->text().isEmpty();
                box->setText(QStringLiteral("typed"));
                static_cast<QDialog*>(dialog)->reject();
            });
            trigger(item);
            EXPECT_EQ(shown, QLatin1String(form));
            EXPECT_TRUE(modal);
            EXPECT_TRUE(emptyBox) << item << " opening " << opening;
        }
    }
}

TEST_P(EditingMenuTest, VersionPassesTheGateShowsTheStoredOneAndStoresText)
{
    // The first queued answer goes to the password gate, the second to the version prompt.
    dialogs.answerInput(QStringLiteral("5169470"));
    dialogs.answerInput(QStringLiteral("1.10"));
    trigger("yuiytres");
    ASSERT_EQ(dialogs.prompts.size(), 2);
    EXPECT_EQ(dialogs.prompts[0], QStringLiteral("请输入管理员密码:"));
    EXPECT_EQ(dialogs.prompts[1], QStringLiteral("请输入要设置的软件最新版本，提示大家升级，当前为:") + programVersion());
    EXPECT_EQ(dialogs.inputTitles[1], QStringLiteral("输入版本号"));
    EXPECT_EQ(dialogs.inputDefaults[1], programVersion());
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("设置成功！")});
    EXPECT_EQ(config(sql::kLatestVersion).toString(), QStringLiteral("1.10"));

    // The password stays cached; a malformed answer is refused and nothing changes.
    for (const QString& answer : {QStringLiteral("1."), QStringLiteral("a.b"), QStringLiteral(" 1.5")}) {
        dialogs.answerInput(answer);
        trigger("yuiytres");
        EXPECT_TRUE(dialogs.messages.last().endsWith(answer)) << dialogs.messages.last().toStdString();
        EXPECT_NE(dialogs.messages.last(), QStringLiteral("设置成功！"));
    }
    // Two prompts from the first run plus one per refused answer make five, so the gate was not
    // asked again.
    EXPECT_EQ(dialogs.prompts.size(), 5);
    EXPECT_EQ(config(sql::kLatestVersion).toString(), QStringLiteral("1.10"));
}

TEST_P(EditingMenuOnSqlite, VersionRefusedGateOrEmptyAnswerWritesNothing)
{
    // The gate compares exactly, so the password with a trailing space is refused before any
    // version prompt.
    dialogs.answerInput(QStringLiteral("5169470 "));
    trigger("yuiytres");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("密码错误！")});
    EXPECT_EQ(dialogs.prompts.size(), 1);
    dialogs.answerInput(QStringLiteral("5169470"));
    trigger("yuiytres"); // the version prompt is cancelled
    EXPECT_EQ(dialogs.messages.size(), 1);
    // A fresh test dictionary already stores programVersion(), so an unchanged value shows nothing
    // was written.
    EXPECT_EQ(config(sql::kLatestVersion).toString(), programVersion());
}

TEST_P(EditingMenuTest, GapRefreshesTheSessionBeforeAskingAndStoresTheRoundedAnswer)
{
    // The database holds 480 while the session holds 1; a prompt showing 480 proves the handler
    // reloads the gap before asking.
    setGapInDatabase(480);
    session->setReadingGap(1);
    dialogs.answerInput(QStringLiteral("600.7"));
    trigger("yuresgtr");
    EXPECT_EQ(dialogs.prompts, QStringList{QStringLiteral("请输入要设置的句子连读文字相隔毫秒数，当前为:480")});
    EXPECT_EQ(dialogs.inputTitles, QStringList{QStringLiteral("输入数字")});
    EXPECT_EQ(dialogs.inputDefaults, QStringList{QStringLiteral("480")});
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("设置成功！")});
    // 600.7 is stored as 600 here and -0.5 as -1 in the bounds test: the answer is rounded down,
    // not to the nearest whole number.
    EXPECT_EQ(session->readingGap(), 600);
    EXPECT_EQ(config(sql::kReadingGap).toInt(), 600);
}

TEST_P(EditingMenuOnSqlite, GapBoundsAndNonNumbers)
{
    struct Case {
        const char* answer;
        int stored;     // what config holds afterwards, having held 123
        bool saidSaved; // "设置成功！"
        bool refused;   // a message that names the answer
    };
    // The accepted range is -32768 to 32767. One past either end is refused with a message naming
    // the answer, while non-numbers and an empty answer leave no message at all.
    const Case cases[]{{"32767", 32767, true, false},  {"32768", 123, false, true},
                       {"-32768", -32768, true, false}, {"-32769", 123, false, true},
                       {"-0.5", -1, true, false},       {"abc", 123, false, false},
                       {"", 123, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Reset for every case, since accepted answers overwrite the value.
        setGapInDatabase(123);
        dialogs.messages.clear();
        dialogs.answerInput(QString::fromUtf8(c.answer));
        trigger("yuresgtr");
        EXPECT_EQ(config(sql::kReadingGap).toInt(), c.stored);
        // Refused or cancelled answers still leave the session on what the database holds.
        EXPECT_EQ(session->readingGap(), c.stored);
        EXPECT_EQ(dialogs.messages, c.saidSaved ? QStringList{QStringLiteral("设置成功！")}
                                    : c.refused ? QStringList{gapOutOfRangeText(QString::fromUtf8(c.answer))}
                                                : QStringList{});
    }
}

TEST_P(EditingMenuTest, GapWithoutAConfigRowIsRefusedAndTheSessionKeepsTheDefault)
{
    {
        // The inner braces close this connection before the menu item runs.
        Database database = dictionary->open();
        database.execute(QStringLiteral("delete from config"));
    }
    dialogs.answerInput(QStringLiteral("600"));
    trigger("yuresgtr");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("config表中没有设置记录，未保存")});
    EXPECT_EQ(session->readingGap(), kDefaultReadingGap);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, EditingMenuTest, TESSALY_BOTH_DATABASES, test::kindName);
INSTANTIATE_TEST_SUITE_P(Local, EditingMenuOnSqlite, ::testing::Values(DatabaseKind::Local), test::kindName);

} // namespace
