/*
 * Drives startUp with a data folder and settings, and checks which database becomes current, what
 * the user is told through ScriptedUser, and the StartUpOutcome: whether the window opens, the
 * exit code and the scenario text. A marker file makes start-up use the local file without trying
 * the server. Without it, the server is probed first and the local file is the fall-back. Config
 * values are seeded with setConfig before each start-up, and several tests then build a MainWindow
 * from the session to see which database item is ticked.
 */
#include "connection/ConnectionChoice.h"
#include "connection/StartUp.h"
#include "lookup/ui/MainWindow.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "session/Session.h"
#include "storage/Statements.h"
#include "support/CitextServer.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tessaly;
using tessaly::test::TestDictionary;
using tessaly::test::unreachableRemote;
using tessaly::test::writeFile;

namespace {

// The message expected whenever the server cannot be used. It is compared as a whole string in
// several tests.
const QString kRemoteFailure =
    QStringLiteral("【Tessaly】■连接Ostrand服务器失败(有时连不上)，请稍后尝试或联系管理员微信 marrowfin");
const QString kSwitchedToLocal = QStringLiteral("【Tessaly】已切换到本地数据库");

// Fills ver, qinjin and slee with bound values, so a null QVariant stores SQL null. The tests read
// qinjin back as the scenario text and slee as the reading gap. Because this is an update, it
// changes nothing when the config row is missing.
void setConfig(Database& database, const QVariant& version, const QVariant& scenario, const QVariant& gap)
{
    database.execute(QStringLiteral("update config set ver=?, qinjin=?, slee=?"), {version, scenario, gap});
}

void writeMarker(const QString& folder) { writeFile(QDir(folder).filePath(DataFolder::markerName()), "x"); }

// Finds the action by object name. findChild returns null when there is none, so the item must
// exist.
bool ticked(MainWindow& window, const char* item) { return window.findChild<QAction*>(QLatin1String(item))->isChecked(); }

} // namespace

TEST(StartUpTest, MarkerFileStartsOnTheLocalFileWithoutProbing)
{
    TestDictionary dictionary(DatabaseKind::Local);
    {
        // The database handle is scoped so that it ends before start-up opens the same file.
        Database database = dictionary.open();
        setConfig(database, programVersion(), QStringLiteral("情景用法"), 600);
    }
    writeMarker(dictionary.folder());
    // The remote settings could not be reached; the empty message list shows no attempt was made.
    Session session(DataFolder(dictionary.folder()), unreachableRemote());
    ScriptedUser dialogs;

    const StartUpOutcome outcome = startUp(session, dialogs);

    ASSERT_TRUE(outcome.showWindow);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(session.current(), DatabaseKind::Local);
    EXPECT_EQ(session.remoteAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(outcome.scenarioText, QStringLiteral("情景用法"));
    EXPECT_EQ(session.readingGap(), 600);

    FixedClipboard clipboard;
    MainWindow window(session, dialogs, clipboard, outcome.scenarioText);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessaly v1.4  - 编程:Danrel"));
    // The local file ticks the mdb item. Command11 copies the scenario text read at start-up into
    // Text2.
    EXPECT_TRUE(ticked(window, "mdb"));
    EXPECT_FALSE(ticked(window, "mssql"));
    window.findChild<QPushButton*>(QStringLiteral("Command11"))->click();
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->toPlainText(), QStringLiteral("情景用法"));
}

// A local file that cannot be used ends the run with a message instead of a
// window: with the marker file nothing is tested first; without it, the file
// is the fall-back after the server failed.
TEST(StartUpTest, AnUnusableLocalFileEndsTheProgram)
{
    const QByteArray notADatabase = QByteArray("this is a text file, not a dictionary\n").repeated(200);
    struct Case {
        const char* name;
        bool marker;
        QByteArray fileContent; // empty: no file at all
        QStringList messagesBefore;
    };
    // messagesBefore holds what precedes the final open error: nothing when the marker skips the
    // server, and the server failure in the fall-back case.
    const Case cases[] = {
        {"marker, missing file", true, {}, {}},
        {"marker, not a database", true, notADatabase, {}},
        {"fall-back, not a database", false, notADatabase, {kRemoteFailure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        if (c.marker)
            writeMarker(folder.path());
        if (!c.fileContent.isEmpty())
            writeFile(QDir(folder.path()).filePath(DataFolder::localDatabaseName()), c.fileContent);
        Session session(DataFolder(folder.path()), unreachableRemote());
        ScriptedUser dialogs;

        const StartUpOutcome outcome = startUp(session, dialogs);

        EXPECT_FALSE(outcome.showWindow);
        EXPECT_NE(outcome.exitCode, 0);
        // In the fall-back case that is 1 + 1 = 2 messages, the last one being the open error.
        ASSERT_EQ(dialogs.messages.size(), c.messagesBefore.size() + 1);
        EXPECT_EQ(dialogs.messages.mid(0, c.messagesBefore.size()), c.messagesBefore);
        EXPECT_TRUE(dialogs.messages.last().startsWith(QStringLiteral("【错误】无法打开本地数据库："))) << dialogs.messages.last().toStdString();
    }
}

TEST(StartUpTest, ReachableRemoteDatabaseBecomesCurrent)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    TestDictionary dictionary(DatabaseKind::Remote);
    {
        Database database = dictionary.open();
        setConfig(database, programVersion(), QStringLiteral("远程情景"), 300);
    }
    Session session(DataFolder(dictionary.folder()), dictionary.settings());
    ScriptedUser dialogs;

    const StartUpOutcome outcome = startUp(session, dialogs);

    ASSERT_TRUE(outcome.showWindow);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(session.current(), DatabaseKind::Remote);
    EXPECT_EQ(outcome.scenarioText, QStringLiteral("远程情景"));
    EXPECT_EQ(session.readingGap(), 300);

    FixedClipboard clipboard;
    MainWindow window(session, dialogs, clipboard, outcome.scenarioText);
    EXPECT_TRUE(ticked(window, "mssql"));
    EXPECT_FALSE(ticked(window, "mdb"));
}

// A port outside 1..65535 in the settings is the "cannot connect" path, never
// the server on the default port.
TEST(StartUpTest, RemotePortOutOfRangeCannotConnect)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    TestDictionary dictionary(DatabaseKind::Remote);
    {
        Database database = dictionary.open();
        setConfig(database, programVersion(), QStringLiteral("远程情景"), 300);
    }
    const int reachablePort = dictionary.settings().remote.defaultPort;
    // 0 and 65536 fall outside 1..65535. reachablePort + 65536 would land back on the working port
    // if it were cut to 16 bits, so a failure there shows the value is rejected rather than
    // wrapped.
    for (const int port : {0, 65536, reachablePort + 65536}) {
        Settings settings = dictionary.settings();
        settings.remote.defaultPort = port;
        Session session(DataFolder(dictionary.folder()), settings);
        ScriptedUser dialogs;

        const StartUpOutcome outcome = startUp(session, dialogs);

        EXPECT_FALSE(outcome.showWindow) << port;
        EXPECT_EQ(dialogs.messages, QStringList{kRemoteFailure}) << port;
    }
}

// A server that answers but lacks the tables or an announced version counts as unreachable.
TEST(StartUpTest, RemoteWithoutUsableConfigCountsAsUnreachable)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    struct Case {
        const char* name;
        const char* change;
        std::optional<QString> probed;
    };
    // Only a non-empty ver is returned by the probe. An empty or null version, a missing row and a
    // missing table all yield nullopt, the same result as an unreachable server.
    const Case cases[] = {
        {"version set", "update config set ver='1.4'", QStringLiteral("1.4")},
        {"empty version", "update config set ver=''", std::nullopt},
        {"null version", "update config set ver=null", std::nullopt},
        {"no config row", "delete from config", std::nullopt},
        {"no tables", "drop table config", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDictionary dictionary(DatabaseKind::Remote);
        {
            Database database = dictionary.open();
            database.execute(QLatin1String(c.change));
        }
        Session session(DataFolder(dictionary.folder()), dictionary.settings());
        EXPECT_EQ(probeRemoteDatabase(session), c.probed);
    }
}

TEST(StartUpTest, UnreachableRemoteFallsBackToTheLocalFileOrEnds)
{
    {
        SCOPED_TRACE("with zidian.mdb");
        TestDictionary dictionary(DatabaseKind::Local);
        Session session(DataFolder(dictionary.folder()), unreachableRemote());
        ScriptedUser dialogs;

        const StartUpOutcome outcome = startUp(session, dialogs);

        EXPECT_TRUE(outcome.showWindow);
        EXPECT_EQ(dialogs.messages, QStringList({kRemoteFailure, kSwitchedToLocal}));
        EXPECT_EQ(session.current(), DatabaseKind::Local);
    }
    {
        // With no local file to fall back on, start-up ends with a nonzero exit code after the
        // single server message.
        SCOPED_TRACE("without zidian.mdb");
        QTemporaryDir folder;
        Session session(DataFolder(folder.path()), unreachableRemote());
        ScriptedUser dialogs;

        const StartUpOutcome outcome = startUp(session, dialogs);

        EXPECT_FALSE(outcome.showWindow);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(dialogs.messages, QStringList({kRemoteFailure}));
    }
}

// A server whose tables are still to be upgraded is refused with the upgrade
// to run rather than taken for one out of reach, at start-up and from the menu.
TEST(StartUpTest, AServerStillToBeUpgradedIsRefusedNamingTheUpgrade)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    TestDictionary server(DatabaseKind::Remote);
    // The server is rebuilt with citext keys, which is the state this test expects to be refused
    // as still awaiting the upgrade.
    test::remakeWithCitextKeys(server);
    TestDictionary local(DatabaseKind::Local);
    Session session(DataFolder(local.folder()), server.settings());
    ScriptedUser dialogs;

    const StartUpOutcome outcome = startUp(session, dialogs);

    EXPECT_TRUE(outcome.showWindow);
    EXPECT_EQ(dialogs.messages, QStringList({ServerUpgradeNeeded().message(), kSwitchedToLocal}));
    EXPECT_TRUE(dialogs.messages.first().contains(QStringLiteral("tessaly-cli server-upgrade")));
    EXPECT_EQ(session.current(), DatabaseKind::Local);

    ScriptedUser menu;
    // Choosing the server from the menu shows only the upgrade message. There is no switch message
    // because the session stays on the local file.
    chooseRemoteDatabase(session, menu);
    EXPECT_EQ(menu.messages, QStringList{ServerUpgradeNeeded().message()});
    EXPECT_EQ(session.current(), DatabaseKind::Local);
}

// A refused login is the user's to mend, not an outage: it says so.
TEST(StartUpTest, RemoteThatRefusesTheLoginSaysSoRatherThanUnreachable)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    TestDictionary dictionary(DatabaseKind::Remote);
    struct Case {
        const char* password;
        QString message;
    };
    // A missing password and a wrong one get different messages. The first also names the login
    // followed by @.
    const Case cases[] = {
        {"", QStringLiteral("【Tessaly】服务器需要登录密码: no_such_login@")},
        {"x", QStringLiteral("【Tessaly】服务器拒绝了登录密码: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        Settings settings = dictionary.settings();
        settings.remote.user = QStringLiteral("no_such_login");
        settings.remote.password = QString::fromUtf8(c.password);
        Session session(DataFolder(dictionary.folder()), settings);
        // The probe throws RemoteLoginError instead of returning nullopt, and remoteDatabaseUsable
        // reports that reason rather than the failure text passed to it.
        EXPECT_THROW((void)probeRemoteDatabase(session), RemoteLoginError);
        ScriptedUser user;
        EXPECT_FALSE(remoteDatabaseUsable(session, user, kRemoteFailure));
        ASSERT_EQ(user.messages.size(), 1);
        EXPECT_TRUE(user.messages[0].startsWith(c.message)) << user.messages[0].toStdString();
    }
}

// Any announced version other than the running one is reported, older ones too.
TEST(StartUpTest, UpdateNoticeForAnyOtherAnnouncedVersion)
{
    struct Case {
        QVariant announced;
        QStringList messages;
    };
    const auto notice = [](const QString& version) {
        return QStringLiteral("【更新提示】这个软件已经有更高的版本【v") + version
               + QStringLiteral("】，请发OA给Danrel索取最新版本，获取后，退出本软件，再解压覆盖文件即可。");
    };
    // 1.5 and 1.3 both differ from the running version, which the first test's window title shows
    // as v1.4, so both get the notice. 1.4 itself and a null ver get none.
    const Case cases[] = {
        {QStringLiteral("1.5"), {notice(QStringLiteral("1.5"))}},
        {QStringLiteral("1.3"), {notice(QStringLiteral("1.3"))}},
        {QStringLiteral("1.4"), {}},
        {QVariant(QMetaType::fromType<QString>()), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced.toString().toStdString());
        TestDictionary dictionary(DatabaseKind::Local);
        {
            Database database = dictionary.open();
            setConfig(database, c.announced, QString(), 450);
        }
        writeMarker(dictionary.folder());
        Session session(DataFolder(dictionary.folder()), unreachableRemote());
        ScriptedUser dialogs;

        EXPECT_TRUE(startUp(session, dialogs).showWindow);
        EXPECT_EQ(dialogs.messages, c.messages);
    }
}

// A missing or null setting keeps its default; the others are still read.
TEST(StartUpTest, MissingSettingsKeepTheirDefaults)
{
    struct Case {
        const char* name;
        const char* change;
        QString scenario;
        qint16 gap;
    };
    // A null slee keeps the default 450 while qinjin is still read. -20 is taken as it is, with no
    // range check. With no config row, both keep their defaults.
    const Case cases[] = {
        {"null gap", "update config set slee=null, qinjin='情景'", QStringLiteral("情景"), 450},
        {"negative gap", "update config set slee=-20", QString(), -20},
        {"no config row", "delete from config", QString(), 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDictionary dictionary(DatabaseKind::Local);
        {
            Database database = dictionary.open();
            database.execute(QString::fromUtf8(c.change));
        }
        writeMarker(dictionary.folder());
        Session session(DataFolder(dictionary.folder()), unreachableRemote());
        // The gap is set to 1 first, so reading 450 afterwards shows that start-up put the default
        // back rather than leaving the session's value.
        session.setReadingGap(1);
        ScriptedUser dialogs;

        const StartUpOutcome outcome = startUp(session, dialogs);

        EXPECT_TRUE(outcome.showWindow);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(outcome.scenarioText, c.scenario);
        EXPECT_EQ(session.readingGap(), c.gap);
    }
}
