/*
 * Exercises the main window's database menu: switching between the remote server (mssql) and the
 * local file (mdb), the row-count item, a command whose database is missing, and exit. Each test
 * builds a Window helper that fixes the session's current database before the main window is
 * created, so the menu ticks start from that choice. Messages go to ScriptedUser, so the tests
 * compare their exact text and the database the session ends on.
 */
#include "lookup/ui/MainWindow.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "session/Session.h"
#include "support/DictionaryTest.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace tessaly;
using tessaly::test::TestDictionary;
using tessaly::test::unreachableRemote;

namespace {

// These texts are compared verbatim, so any change to the shown message must be made here too.
const QString kRemoteMenuFailure = QStringLiteral(
    "【Tessaly】■连接Corvale内网指定MSSQL服务器失败，可能服务器未开机或连接有问题，可联系管理员DanrelTaverick");
const QString kNoLocalFile = QStringLiteral("【错误】请先把数据库zidian.mdb复制到软件所在目录，才能切换..");

// A main window over a session whose current database the test chooses.
struct Window {
    // The current database is set before MainWindow is built, because the window reads it to tick
    // its menu items.
    Window(const QString& folder, const Settings& settings, DatabaseKind current)
        : session(DataFolder(folder), settings)
    {
        session.setCurrent(current);
        form = std::make_unique<MainWindow>(session, dialogs, clipboard, QString());
    }

    void trigger(const char* item) { form->findChild<QAction*>(QLatin1String(item))->trigger(); }
    bool ticked(const char* item) const { return form->findChild<QAction*>(QLatin1String(item))->isChecked(); }

    // The session is declared first and the form last, so the window is destroyed before the
    // session it uses.
    Session session;
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    std::unique_ptr<MainWindow> form;
};

} // namespace

TEST(ConnectionMenuTest, RemoteItemProbesOnlyWhenNotCurrent)
{
    QTemporaryDir folder;
    {
        SCOPED_TRACE("already remote: no new probe, no message");
        // When the session is already remote, triggering mssql changes nothing and shows no
        // message.
        Window window(folder.path(), unreachableRemote(), DatabaseKind::Remote);
        window.trigger("mssql");
        EXPECT_TRUE(window.dialogs.messages.isEmpty());
        EXPECT_TRUE(window.ticked("mssql"));
        EXPECT_FALSE(window.ticked("mdb"));
    }
    {
        SCOPED_TRACE("local, server unreachable: message, ticks unchanged");
        // An unreachable server leaves the session local and the ticks where they were, with one
        // failure message.
        Window window(folder.path(), unreachableRemote(), DatabaseKind::Local);
        window.trigger("mssql");
        EXPECT_EQ(window.dialogs.messages, QStringList({kRemoteMenuFailure}));
        EXPECT_FALSE(window.ticked("mssql"));
        EXPECT_TRUE(window.ticked("mdb"));
        EXPECT_EQ(window.session.current(), DatabaseKind::Local);
    }
}

TEST(ConnectionMenuTest, RemoteItemSwitchesToAReachableServer)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    TestDictionary remote(DatabaseKind::Remote);
    Window window(remote.folder(), remote.settings(), DatabaseKind::Local);

    window.trigger("mssql");

    EXPECT_TRUE(window.dialogs.messages.isEmpty());
    EXPECT_TRUE(window.ticked("mssql"));
    EXPECT_FALSE(window.ticked("mdb"));
    EXPECT_EQ(window.session.current(), DatabaseKind::Remote);
}

TEST(ConnectionMenuTest, LocalItemNeedsTheFile)
{
    struct Case {
        const char* name;
        bool fileExists;
        DatabaseKind before;
        QStringList messages;
        DatabaseKind after;
    };
    // Whether the local file exists alone decides the outcome. When it is missing, the current
    // database stays as it was, even if local was already ticked.
    const Case cases[] = {
        {"file, remote current", true, DatabaseKind::Remote, {}, DatabaseKind::Local},
        {"file, already local", true, DatabaseKind::Local, {}, DatabaseKind::Local},
        {"no file, remote current", false, DatabaseKind::Remote, {kNoLocalFile}, DatabaseKind::Remote},
        {"no file, local ticked", false, DatabaseKind::Local, {kNoLocalFile}, DatabaseKind::Local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        if (c.fileExists)
            test::writeFile(QDir(folder.path()).filePath(DataFolder::localDatabaseName()), "not opened by the switch");
        Window window(folder.path(), unreachableRemote(), c.before);

        window.trigger("mdb");

        EXPECT_EQ(window.dialogs.messages, c.messages);
        EXPECT_EQ(window.session.current(), c.after);
        // The ticks must follow the session's current database in every case.
        EXPECT_EQ(window.ticked("mdb"), c.after == DatabaseKind::Local);
        EXPECT_EQ(window.ticked("mssql"), c.after == DatabaseKind::Remote);
    }
}

class RowCountMenuTest : public test::DictionaryTest {};

TEST_P(RowCountMenuTest, ShowsTheCountsOfBothTables)
{
    {
        // The inner scope closes this handle before the window opens the database. Three entries
        // and two recordings give the counts 3 and 2 in the message, joined by CRLF.
        Database database = dictionary->open();
        for (const char* character : {"许", "行", "长"})
            test::addEntry(database, QString::fromUtf8(character), QStringLiteral("xu3"), 0);
        for (const char* reading : {"xu3", "hang2"})
            test::addRecording(database, QString::fromLatin1(reading), QByteArray("RIFF"));
    }
    Window window(dictionary->folder(), dictionary->settings(), GetParam());

    window.trigger("hukjdrfstg");

    EXPECT_EQ(window.dialogs.messages, QStringList({QStringLiteral("zidian1表共有数据:3\r\nzidian2表共有数据:2")}));
}

// Runs the row-count test once for each database kind.
INSTANTIATE_TEST_SUITE_P(BothDatabases, RowCountMenuTest, TESSALY_BOTH_DATABASES, test::kindName);

// A command whose database cannot be opened says why; the window goes on working.
TEST(ConnectionMenuTest, DatabaseErrorIsShownAndTheWindowKeepsWorking)
{
    TestDictionary dictionary(DatabaseKind::Local);
    Window window(dictionary.folder(), dictionary.settings(), DatabaseKind::Local);
    // The local file is deleted after the window is built, so the row-count item fails when it
    // opens the database.
    QFile::remove(window.session.folder().localDatabasePath());

    window.trigger("hukjdrfstg");
    ASSERT_EQ(window.dialogs.messages.size(), 1);
    EXPECT_TRUE(window.dialogs.messages[0].startsWith(QStringLiteral("【数据库错误】")));
    EXPECT_TRUE(window.dialogs.messages[0].contains(QStringLiteral("zidian.mdb")));

    // The readme item still shows a message, which proves the error left the window usable.
    window.trigger("readme");
    EXPECT_EQ(window.dialogs.messages.size(), 2);
}

TEST(ConnectionMenuTest, ExitEndsTheEventLoopAndClosingTakesTheOtherWindows)
{
    QTemporaryDir folder;
    Window window(folder.path(), unreachableRemote(), DatabaseKind::Local);
    window.form->show();

    // Exit is triggered from inside the event loop. The 5-second timer exits with 99, so a loop
    // that never ends fails the check instead of hanging.
    QTimer::singleShot(0, [&window] { window.trigger("jlikujyhdrf"); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);

    QWidget editingWindow;
    editingWindow.show();
    window.form->close();
    EXPECT_FALSE(editingWindow.isVisible());
}
