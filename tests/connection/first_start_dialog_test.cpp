/*
 * Tests the first-start dialog's three choices through its command-link buttons: build from open
 * data, start empty, or connect to a server. Each fixture gets a fresh temporary data folder, a
 * ScriptedUser that records the messages shown, and an in-memory password store passed as the
 * keyring. Buttons are looked up by object name. whenModalOpens queues a zero-delay timer before a
 * click, so the callback runs inside the event loop of the modal that the click opens, such as the
 * progress dialog or the server form.
 */
#include "connection/ui/FirstStartDialog.h"
#include "session/Settings.h"
#include "support/OpenDataFixture.h"
#include "support/ScriptedUser.h"
#include "support/ServerLogins.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

class FirstStartDialogTest : public ::testing::Test {
protected:
    QCommandLinkButton* button(FirstStartDialog& dialog, const char* name)
    {
        // findChild returns nullptr if no button has that object name. Tests that call methods on
        // the result straight away depend on the name existing.
        return dialog.findChild<QCommandLinkButton*>(QLatin1String(name));
    }

    // Runs `act` once the next modal dialog is open (the progress or the server form).
    void whenModalOpens(std::function<void(QWidget*)> act)
    {
        // The timer only fires once an event loop runs, which here is the modal the click opens.
        // That is why each test registers this before clicking. If no modal is open at that
        // moment, act is skipped.
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal)
                act(modal);
        });
    }

    // dir must be declared before folder, because folder is built from dir.path().
    QTemporaryDir dir;
    DataFolder folder{dir.path()};
    ScriptedUser user;
    test::MemoryPasswordStore keyring;
};

TEST_F(FirstStartDialogTest, OpenDataIsDisabledAndNamesThePackageWhenTheLexiconIsMissing)
{
    test::OpenDataFixture data(/*withHanDatabase=*/false);
    // Removes the lexicon file from the fixture's Rime folder, so the open-data sources are
    // incomplete.
    QFile::remove(QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")));
    FirstStartDialog dialog(folder, OpenDataSources::onThisMachine(), user, keyring);
    QCommandLinkButton* openData = button(dialog, "firstStartOpenData");
    ASSERT_NE(openData, nullptr);
    EXPECT_FALSE(openData->isEnabled());
    // The fixture's folder is named by TESSALY_RIME_DIR: the description names it and what it lacks.
    EXPECT_TRUE(openData->description().contains(QStringLiteral("TESSALY_RIME_DIR 指向的文件夹 %1 里没有 jyut6ping3.chars.dict.yaml")
                                                     .arg(QDir(data.rimeFolder()).absolutePath())))
        << openData->description().toStdString();
    // The description also names the package that provides the missing file.
    EXPECT_TRUE(openData->description().contains(QStringLiteral("rime-data-jyut6ping3")));
    // The other two choices stay usable.
    EXPECT_TRUE(button(dialog, "firstStartEmpty")->isEnabled());
    EXPECT_TRUE(button(dialog, "firstStartServer")->isEnabled());
}

TEST_F(FirstStartDialogTest, EachChoiceCreatesWhatItSays)
{
    test::OpenDataFixture data(/*withHanDatabase=*/false);
    {
        FirstStartDialog dialog(folder, OpenDataSources::onThisMachine(), user, keyring);
        EXPECT_TRUE(button(dialog, "firstStartOpenData")->description().contains(QStringLiteral("unicode-data")));
        button(dialog, "firstStartOpenData")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(folder.hasLocalDatabase());
        EXPECT_TRUE(folder.hasMarker());
        ASSERT_EQ(user.messages.size(), 1);
        EXPECT_TRUE(user.messages.first().startsWith(QStringLiteral("词典已经建立。")));
        // One message, listing how many entries, readings and phrase rules were added.
        EXPECT_TRUE(user.messages.first().contains(QStringLiteral("加入字条 4 个、读音 4 个、词组规则")))
            << user.messages.first().toStdString();
    }
    QTemporaryDir other;
    const DataFolder emptyFolder(other.path());
    // A second, untouched folder shows that the empty choice also creates a local database.
    FirstStartDialog dialog(emptyFolder, OpenDataSources::onThisMachine(), user, keyring);
    button(dialog, "firstStartEmpty")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(emptyFolder.hasLocalDatabase());
}

TEST_F(FirstStartDialogTest, CancellingTheBuildLeavesNoDictionaryAndTheChoicesOpen)
{
    test::OpenDataFixture data;
    FirstStartDialog dialog(folder, OpenDataSources::onThisMachine(), user, keyring);
    whenModalOpens([](QWidget* modal) {
        // The only push button looked up on the progress dialog is the one clicked to cancel the
        // build.
        if (auto* progress = qobject_cast<QProgressDialog*>(modal))
            progress->findChild<QPushButton*>()->click();
    });
    button(dialog, "firstStartOpenData")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Hidden files are listed too, so a leftover marker or partial database would fail the check.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(user.messages, QStringList{QStringLiteral("已取消，没有建立词典。")});
}

TEST_F(FirstStartDialogTest, ServerChoiceIsTriedBeforeItIsKept)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    const RemoteSettings server = test::TestServer::settings(QStringLiteral("postgres"));
    const RemoteAddress address = *RemoteAddress::parse(test::TestServer::address());
    FirstStartDialog dialog(folder, OpenDataSources::onThisMachine(), user, keyring);
    // First a database that does not exist: refused, the form stays; then the right one.
    whenModalOpens([&](QWidget* form) {
        form->findChild<QLineEdit*>(QStringLiteral("serverHost"))->setText(address.host);
        form->findChild<QSpinBox*>(QStringLiteral("serverPort"))->setValue(address.port);
        form->findChild<QLineEdit*>(QStringLiteral("serverUser"))->setText(server.user);
        form->findChild<QLineEdit*>(QStringLiteral("serverDatabase"))->setText(QStringLiteral("no_such_dictionary"));
        auto* connectButton = form->findChild<QPushButton*>(QStringLiteral("serverConnect"));
        connectButton->click();
        // Checked straight after the failed connect: the form stays open for another try.
        EXPECT_TRUE(form->isVisible());
        form->findChild<QLineEdit*>(QStringLiteral("serverDatabase"))->setText(QStringLiteral("postgres"));
        connectButton->click();
    });
    button(dialog, "firstStartServer")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only the failed attempt produced a message; the successful connect showed none.
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.messages.first().startsWith(QStringLiteral("无法连接服务器：")));
    // The server address and database the form accepted are saved to the settings in the data
    // folder.
    const Settings settings = Settings::load(folder.path());
    EXPECT_EQ(settings.remote.defaultAddress(), test::TestServer::address());
    EXPECT_EQ(settings.remote.database, QStringLiteral("postgres"));
    // Choosing a server does not create a local database.
    EXPECT_FALSE(folder.hasLocalDatabase());
}

} // namespace
