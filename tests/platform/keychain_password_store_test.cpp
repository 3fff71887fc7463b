// Whether the desktop's keyring is there: no session bus at all, and a bus
// that carries no keyring, are both "none", found without starting a job
// that would wait on D-Bus; a bus where a keyring's name is taken is one.

#include "platform/KeychainPasswordStore.h"
#include "support/ServerLogins.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::ScopedEnvironment;

namespace {

const PasswordAccount kAccount{QStringLiteral("127.0.0.1"), 5432, QStringLiteral("cidbank"), QStringLiteral("sa")};

// A session bus of the test's own that offers no services to start, so a
// keyring installed on the machine does not answer on it.
class PrivateBus {
public:
    explicit PrivateBus(const QString& folder)
    {
        const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(folder) + "</listen>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000))
            address_ = daemon_.readLine().trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    const QByteArray& address() const { return address_; }

private:
    QProcess daemon_;
    QByteArray address_;
};

TEST(KeychainPasswordStore, KeyringIsThereOnlyWhereTheSessionBusCarriesOne)
{
    QTemporaryDir folder;
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    {
        const ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        KeychainPasswordStore store;
        EXPECT_FALSE(store.available());
        EXPECT_EQ(store.read(kAccount), std::nullopt);
        EXPECT_FALSE(store.write(kAccount, QStringLiteral("secret")));
    }

    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "no dbus-daemon to start a bus without a keyring";
    const PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.address().isEmpty());
    const ScopedEnvironment busNamed("DBUS_SESSION_BUS_ADDRESS", bus.address());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    {
        KeychainPasswordStore store;
        EXPECT_FALSE(store.available());
        EXPECT_EQ(store.read(kAccount), std::nullopt);
    }
    // A near miss first: a name that is not a keyring's.
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(QStringLiteral("org.freedesktop.secretz")));
    EXPECT_FALSE(KeychainPasswordStore().available());
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(QStringLiteral("org.freedesktop.secrets")));
    EXPECT_TRUE(KeychainPasswordStore().available());
    QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.freedesktop.secrets"));
    QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.freedesktop.secretz"));
}

} // namespace
