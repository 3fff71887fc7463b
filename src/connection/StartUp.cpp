/*
 * Decides at launch which database the session works on and what the main window receives. startUp
 * first assumes the remote server and switches to the local file when the folder's marker asks for
 * it or the probe fails. It then reads the scenario text, reading gap and announced version from
 * config, and each of these reads can fail without stopping the others. The Connection menu also
 * uses remoteDatabaseUsable to test the server.
 */
#include "connection/StartUp.h"

#include "ports/UserPort.h"
#include "storage/ReadingGap.h"
#include "storage/ConfigTable.h"


namespace tessaly {

namespace {

// Exit code of a run that ends before the main window is shown.
constexpr int kNoUsableDatabase = 1;

QString remoteFailureText()
{
    return QStringLiteral("【Tessaly】■连接Ostrand服务器失败(有时连不上)，请稍后尝试或联系管理员微信 marrowfin");
}

QString localFileFailureText(const DatabaseError& error)
{
    return QStringLiteral("【错误】无法打开本地数据库：") + error.message();
}

QString updateNoticeText(const QString& announced)
{
    return QStringLiteral("【更新提示】这个软件已经有更高的版本【v") + announced
           + QStringLiteral("】，请发OA给Danrel索取最新版本，获取后，退出本软件，再解压覆盖文件即可。");
}

// The settings below are each read on their own: one that fails or is missing
// leaves its default and the next is still read.
template <typename Read>
auto readOrNothing(Read read) -> std::optional<decltype(read())>
{
    // Only DatabaseError is swallowed; the result wraps what read returns, so a read that returns
    // an optional gives an optional of an optional.
    try {
        return read();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> probeRemoteDatabase(Session& session)
{
    try {
        Database database = session.openRemote();
        const std::optional<ConfigRow> config = ConfigTable(database).first();
        // A config row without a version counts the same as an unreachable server.
        if (!config || !config->version || config->version->isEmpty())
            return std::nullopt;
        return *config->version;
    } catch (const ServerUpgradeNeeded&) {
        throw;
    } catch (const RemoteLoginError&) {
        throw;
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

bool remoteDatabaseUsable(Session& session, UserPort& user, const QString& unreachableText)
{
    try {
        if (probeRemoteDatabase(session))
            return true;
        user.message(unreachableText);
    } catch (const ServerUpgradeNeeded& refused) {
        user.message(refused.message());
    } catch (const RemoteLoginError& refused) {
        user.message(QStringLiteral("【Tessaly】") + refused.message());
    }
    return false;
}

StartUpOutcome startUp(Session& session, UserPort& user)
{
    StartUpOutcome outcome;
    // Defaults are set first so that every early return leaves the session in a known state.
    session.setRemoteAddress(session.settings().remote.defaultAddress());
    session.setCurrent(DatabaseKind::Remote);
    session.setReadingGap(kDefaultReadingGap);

    std::optional<Database> database;
    // A local file that cannot be opened leaves no database to work on: say so and end.
    const auto openLocalFile = [&] {
        try {
            database.emplace(session.openCurrentDatabase());
            return true;
        } catch (const DatabaseError& error) {
            user.message(localFileFailureText(error));
            outcome.exitCode = kNoUsableDatabase;
            return false;
        }
    };
    if (session.folder().hasMarker()) {
        // With the marker, the server is never probed and the remote address is set to the
        // loopback address.
        session.setRemoteAddress(QStringLiteral("127.0.0.1"));
        session.setCurrent(DatabaseKind::Local);
        if (!openLocalFile())
            return outcome;
    } else if (!remoteDatabaseUsable(session, user, remoteFailureText())) {
        // With no server and no local file, the program ends without a window and without a
        // further message here.
        if (!session.folder().hasLocalDatabase()) {
            outcome.exitCode = kNoUsableDatabase;
            return outcome;
        }
        session.setCurrent(DatabaseKind::Local);
        if (!openLocalFile())
            return outcome;
        user.message(QStringLiteral("【Tessaly】已切换到本地数据库"));
    } else {
        // The probe succeeded, but opening again can still fail; the window is then shown with the
        // defaults.
        database = readOrNothing([&session] { return session.openCurrentDatabase(); });
    }

    outcome.showWindow = true;
    // Without a database the window still shows, with empty scenario text and the default gap.
    if (!database)
        return outcome;

    if (const auto scenario = readOrNothing([&] { return ConfigTable(*database).scenarioText(); }))
        outcome.scenarioText = scenario->value_or(QString());
    if (const auto gap = readOrNothing([&] { return readReadingGap(*database); }))
        session.setReadingGap(*gap);

    const auto announced = readOrNothing([&] { return ConfigTable(*database).latestVersion(); });
    // Both optional layers must hold a value, meaning the read succeeded and config had a version;
    // any difference from this program's version, older or newer, warns.
    if (announced && *announced && **announced != programVersion())
        user.message(updateNoticeText(**announced));
    return outcome;
}

} // namespace tessaly
