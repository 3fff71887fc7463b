/*
 * Runs a table copy between the local file and the server. openSyncConnections opens both ends as
 * source and target by direction, turning an open failure into a SyncOpenError with a readable
 * message. copyBetween runs copyTables and composes the report, and runSync drives the whole copy
 * for the menu. The confirmation and progress callbacks are placed in CopyOptions, so copyTables
 * asks and reports through UserPort while ProgressShown is alive.
 */
#include "maintenance/SyncRun.h"

#include "base/Text.h"
#include "ports/UserPort.h"
#include "session/Session.h"

namespace tessaly::sync {

namespace {

Database openLocal(Session& session)
{
    try {
        // Only a DatabaseError is turned into a SyncOpenError, with the local file's path added.
        return session.openLocal();
    } catch (const DatabaseError& error) {
        throw SyncOpenError(QStringLiteral("无法打开本地数据库 %1：\r\n%2")
                                .arg(session.folder().localDatabasePath(), error.message()));
    }
}

Database openRemote(Session& session)
{
    try {
        return session.openRemote();
    } catch (const DatabaseError& error) {
        throw SyncOpenError(
            QStringLiteral("无法连接远程数据库 %1：\r\n%2").arg(session.remoteAddress(), error.message()));
    }
}

} // namespace

SyncConnections openSyncConnections(Session& session, Direction direction)
{
    if (direction == Direction::LocalToRemote) {
        Database target = openRemote(session);
        // Opened before the braces because the braced list evaluates left to right and would
        // otherwise open the source first. If the target fails, the source is never opened.
        return {openLocal(session), std::move(target)};
    }
    Database target = openLocal(session);
    return {openRemote(session), std::move(target)};
}

SyncOutcome copyBetween(SyncConnections& connections, Direction direction, const CopyOptions& options)
{
    SyncOutcome outcome;
    outcome.result = copyTables(connections.source, connections.target, options);
    const CopyResult& result = outcome.result;
    // The first line always holds the counts. Failed tables and row causes add lines only when
    // present.
    QStringList lines{report(direction, result.tables, result.rows.done(), result.rows.failed())};
    if (!result.failedTables.isEmpty()) {
        QList<Table> failed;
        for (const FailedTable& table : result.failedTables)
            failed << table.table;
        lines << failedTablesLine(failed);
    }
    const QString causes = result.rows.causesText();
    if (!causes.isEmpty())
        lines << causes;
    outcome.report = lines.join(kLineBreak);
    return outcome;
}

std::optional<SyncOutcome> runSync(Session& session, Direction direction, UserPort& user)
{
    // On a server set up with roles only administrators copy, either way;
    // elsewhere only a copy to the server asks for the password, as before.
    const bool rolesDecide = session.rightsOn(DatabaseKind::Remote).managed();
    // RemoteToLocal on a server without managed roles skips the gate; LocalToRemote always faces
    // it.
    if ((direction == Direction::LocalToRemote || rolesDecide)
        && !session.passAdministrator(DatabaseKind::Remote, AdminGate::Form::Keeping, user))
        return std::nullopt;
    std::optional<SyncConnections> connections;
    try {
        connections = openSyncConnections(session, direction);
    } catch (const SyncOpenError& error) {
        user.message(error.message());
        return std::nullopt;
    }
    // The question says so: Yes leaves the recordings out.
    const bool copyRecordings =
        !user.askYesNo(recordingsQuestionText(), recordingsQuestionTitle(), DefaultAnswer::Yes);
    user.setTitle(startTitle());

    CopyOptions options;
    options.copyRecordings = copyRecordings;
    // Captures `user` by reference, so `options` must not be used after this call.
    options.confirm = [&](Table table) {
        return user.askYesNo(confirmationText(table), confirmationTitle(), DefaultAnswer::Yes);
    };
    options.progress = [&](const CopyProgress& progress) {
        const QString title = progressTitle(progress.table, progress.rowsCounted);
        // Config rows give an empty title, which leaves the previous title showing.
        if (!title.isEmpty())
            user.setTitle(title);
        user.showProgress(progress.tableRowsDone, progress.tableRowsTotal,
                          QStringLiteral("%1\n%2 / %3")
                              .arg(tableName(progress.table))
                              .arg(progress.tableRowsDone)
                              .arg(progress.tableRowsTotal));
    };
    SyncOutcome outcome;
    {
        const ProgressShown shown(user);
        outcome = copyBetween(*connections, direction, options);
    }
    // A title holds one line: the counts; the message gives the causes too.
    user.setTitle(outcome.report.section(kLineBreak, 0, 0));
    user.message(outcome.report, QString());
    return outcome;
}

} // namespace tessaly::sync
