#include "platform/KeychainPasswordStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace tessaly {

namespace {

const QString kService = QStringLiteral("Tessaly");

// Long enough for the user to unlock the keyring when it asks; a keyring
// that never answers is then taken as none.
constexpr int kJobWaitMs = 60000;

const QStringList kKeyringServices{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                                   QStringLiteral("org.kde.kwalletd5")};

// Without an address D-Bus would try to start a bus of its own (autolaunch),
// which on a machine without a desktop is slow or spawns daemons.
bool sessionBusNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts `job` and waits for its end. The job deletes itself once finished,
// also after a wait that gave up on it.
JobOutcome run(QKeychain::Job* job)
{
    auto outcome = std::make_shared<JobOutcome>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kJobWaitMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!outcome->finished)
        loop.exec();
    return *outcome;
}

} // namespace

bool KeychainPasswordStore::available()
{
    if (!available_) {
        available_ = false;
        if (sessionBusNamed()) {
            const QDBusConnection bus = QDBusConnection::sessionBus();
            if (bus.isConnected() && bus.interface()) {
                const QStringList activatable = bus.interface()->activatableServiceNames().value();
                for (const QString& service : kKeyringServices) {
                    if (bus.interface()->isServiceRegistered(service).value() || activatable.contains(service))
                        available_ = true;
                }
            }
        }
    }
    return *available_;
}

std::optional<QString> KeychainPasswordStore::read(const PasswordAccount& account)
{
    if (!available())
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(account.key());
    const JobOutcome outcome = run(job);
    if (!outcome.finished)
        available_ = false;
    if (outcome.error != QKeychain::NoError)
        return std::nullopt;
    return outcome.text;
}

bool KeychainPasswordStore::write(const PasswordAccount& account, const QString& password)
{
    if (!available())
        return false;
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(account.key());
    job->setTextData(password);
    const JobOutcome outcome = run(job);
    if (!outcome.finished)
        available_ = false;
    return outcome.error == QKeychain::NoError;
}

void KeychainPasswordStore::remove(const PasswordAccount& account)
{
    if (!available())
        return;
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(account.key());
    if (!run(job).finished)
        available_ = false;
}

} // namespace tessaly
