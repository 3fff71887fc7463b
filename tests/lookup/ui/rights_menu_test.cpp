// The window on a server set up with roles offers only what the login may do,
// names the login and its role in the title, and offers everything again on
// the local file.

#include "lookup/ui/MainWindow.h"
#include "session/Session.h"
#include "storage/Schema.h"
#include "storage/ServerRoles.h"
#include "support/FixedClipboard.h"
#include "support/Fixtures.h"
#include "support/ScriptedUser.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QUuid>

using namespace tessaly;

namespace {

// Object names of the menu entries, with the least role that may use each.
struct Entry {
    const char* name;
    ServerRole least;
};
// An entry is expected to be enabled exactly when the login's rank is at least the rank of its
// least role.
const Entry kEntries[] = {
    {"olikuytrfdgder", ServerRole::Editor},        // phrase rules
    {"iuoydrttytg", ServerRole::Editor},           // polyphone from the pane
    {"hgjdfdsrdgthf", ServerRole::Editor},         // new character
    {"upwav1", ServerRole::Editor},                // new reading
    {"kuytrdftyuy", ServerRole::Administrator},    // scenario text (config)
    {"hgukfsefsef", ServerRole::Administrator},    // import recordings
    {"yukgrfsefhf", ServerRole::Administrator},
    {"uhkhgdrg", ServerRole::Administrator},
    {"utgtrewderf", ServerRole::Administrator},
    {"gjkdfrthrgtrgre", ServerRole::Administrator},
    {"uytresdjuki", ServerRole::Administrator},
    {"kiuytrewrr", ServerRole::Administrator},     // remove duplicates
    {"yuiytres", ServerRole::Administrator},       // latest version
    {"mdb2sql", ServerRole::Administrator},
    {"sql2mdb", ServerRole::Administrator},
    {"yuresgtr", ServerRole::Administrator},       // reading gap
    {"hukjdrfstg", ServerRole::Learner},           // row counts
    {"readme", ServerRole::Learner},
};

// Parametrised by the login's role. Each instance uses the remote test dictionary with roles
// installed and adds a login with that role. It also creates a local dictionary file in the same
// folder, which the test later switches to.
class RightsMenuTest : public ::testing::TestWithParam<ServerRole> {
protected:
    void SetUp() override
    {
        // If this returns early, server stays null; TearDown's check covers that case.
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        server = std::make_unique<test::TestDictionary>(DatabaseKind::Remote);
        Database owner = server->open();
        setUpServerRoles(owner);
        // A random eight-character suffix keeps logins from separate or leftover runs apart. The
        // password's quote and backslash make the login path handle characters that need escaping.
        login = QStringLiteral("window ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        addServerLogin(owner, login, GetParam(), QStringLiteral("pass'word\\"));
        // The file is created in the server's folder, which is also the session's data folder, so
        // the local kind can find it after the switch.
        Database::createLocal(QDir(server->folder()).filePath(QStringLiteral("zidian.mdb")));
        Database local = Database::openLocal(QDir(server->folder()).filePath(QStringLiteral("zidian.mdb")));
        createDictionary(local);
    }

    void TearDown() override
    {
        if (!server)
            return;
        Database owner = server->open();
        // Removes the login so repeated runs do not leave it behind on the server.
        removeServerLogin(owner, login);
    }

    Settings loginSettings() const
    {
        // A copy of the owner's settings with the login's credentials put in place of the owner's.
        Settings settings = server->settings();
        settings.remote.user = login;
        settings.remote.password = QStringLiteral("pass'word\\");
        return settings;
    }

    std::unique_ptr<test::TestDictionary> server;
    QString login;
};

// Orders the roles for the >= comparison. Any other value ranks 0, below every entry's least role,
// so nothing would be enabled for it.
int rank(ServerRole role)
{
    switch (role) {
    case ServerRole::Learner:
        return 1;
    case ServerRole::Editor:
        return 2;
    case ServerRole::Administrator:
        return 3;
    default:
        return 0;
    }
}

TEST_P(RightsMenuTest, OnlyTheRolesWorkIsOfferedAndTheTitleNamesTheLogin)
{
    Session session(DataFolder(server->folder()), loginSettings());
    session.setCurrent(DatabaseKind::Remote);
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    MainWindow window(session, dialogs, clipboard, QString());

    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        // For example, an Editor ranks 2: Editor and Learner entries are enabled, Administrator
        // entries are not.
        EXPECT_EQ(window.findChild<QAction*>(QLatin1String(entry.name))->isEnabled(), rank(GetParam()) >= rank(entry.least));
    }
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Command9"))->isEnabled(),
              rank(GetParam()) >= rank(ServerRole::Editor));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Tessaly v"))) << "the program's title stays";
    EXPECT_TRUE(window.windowTitle().contains(login)) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.windowTitle().contains(roleCaption(GetParam()))) << window.windowTitle().toStdString();

    // A refused entry triggered anyway (rights read before a change) says why and asks nothing.
    auto* removeDuplicates = window.findChild<QAction*>(QStringLiteral("kiuytrewrr"));
    removeDuplicates->setEnabled(true);
    removeDuplicates->trigger();
    if (GetParam() != ServerRole::Administrator) {
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("当前登录"))) << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.prompts.isEmpty()) << "a password was asked";
    }

    dialogs.messages.clear();
    // The mdb action switches the session to the local file. There every entry is enabled again
    // and the login drops out of the title.
    window.findChild<QAction*>(QStringLiteral("mdb"))->trigger();
    ASSERT_EQ(session.current(), DatabaseKind::Local);
    for (const Entry& entry : kEntries)
        EXPECT_TRUE(window.findChild<QAction*>(QLatin1String(entry.name))->isEnabled()) << entry.name;
    EXPECT_FALSE(window.windowTitle().contains(login)) << window.windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roles, RightsMenuTest,
                         ::testing::Values(ServerRole::Learner, ServerRole::Editor, ServerRole::Administrator),
                         [](const ::testing::TestParamInfo<ServerRole>& info) {
                             // Names each instance by its role.
                             return std::string(info.param == ServerRole::Learner  ? "Learner"
                                                : info.param == ServerRole::Editor ? "Editor"
                                                                                   : "Administrator");
                         });

} // namespace
