/*
 * Parses the direction and the table list, authorises, opens both connections and hands the
 * copying to copyBetween. options.confirm answers for each table from the chosen set, and progress
 * is shown only when the error-stream progress line is watched. The exit code is 0 only when the
 * copy result is complete.
 */
#include "cli/SyncCommand.h"

#include "cli/CliContext.h"
#include "maintenance/SyncRun.h"

#include <QSet>

namespace tessaly::cli {

namespace {

sync::Direction directionOf(const QString& argument)
{
    if (argument == QLatin1String("local-to-remote"))
        return sync::Direction::LocalToRemote;
    if (argument == QLatin1String("remote-to-local"))
        return sync::Direction::RemoteToLocal;
    // Any other spelling throws, so the function never returns without a direction.
    throw UsageError(QStringLiteral("sync: the direction is local-to-remote or remote-to-local, not '%1'").arg(argument));
}

// The tables named by --tables; all four without it.
QSet<sync::Table> tablesOf(const CliContext& context)
{
    QSet<sync::Table> tables;
    // Without --tables, every table in kTableOrder is taken.
    if (!context.hasOption(QStringLiteral("tables"))) {
        for (const sync::Table table : sync::kTableOrder)
            tables.insert(table);
        return tables;
    }
    // Each name is trimmed before matching, so "zidian1, config" works; a repeated name adds
    // nothing more to the set.
    for (const QString& name : context.option(QStringLiteral("tables")).split(QLatin1Char(','))) {
        const auto known = std::find_if(sync::kTableOrder.begin(), sync::kTableOrder.end(),
                                        [&](sync::Table table) { return sync::tableName(table) == name.trimmed(); });
        if (known == sync::kTableOrder.end())
            throw UsageError(QStringLiteral("sync: no table '%1' (zidian1, zidian2, zidian3, config)").arg(name));
        tables.insert(*known);
    }
    return tables;
}

} // namespace

QList<QCommandLineOption> SyncCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("tables"),
                               QStringLiteral("The tables to copy, separated by commas (default: all four)."),
                               QStringLiteral("zidian1,zidian2,zidian3,config")),
            QCommandLineOption(QStringLiteral("recordings"), QStringLiteral("Copy the recordings too."))};
}

int SyncCommand::run(CliContext& context)
{
    const sync::Direction direction = directionOf(context.arguments().first());
    const QSet<sync::Table> tables = tablesOf(context);
    // On a server set up with roles only administrators copy, either way.
    if (!context.authorise(Work::Administering, DatabaseKind::Remote, direction == sync::Direction::LocalToRemote))
        return 1;
    sync::SyncConnections connections = sync::openSyncConnections(context.session(), direction);

    ProgressLine line = context.errProgressLine();
    sync::CopyOptions options;
    options.copyRecordings = context.hasOption(QStringLiteral("recordings"));
    // tables is captured by reference; it outlives copyBetween, which is called in this scope.
    options.confirm = [&tables](sync::Table table) { return tables.contains(table); };
    // Without a watched line, no progress callback is set at all.
    if (line.watched()) {
        // A shorter table name than the last leaves no tail of it behind.
        options.progress = [&line](const sync::CopyProgress& progress) {
            // Shows, for example, "zidian2 1200/5000" for the table being copied.
            line.show(QStringLiteral("%1 %2/%3\x1b[K")
                          .arg(sync::tableName(progress.table), QString::number(progress.tableRowsDone),
                               QString::number(progress.tableRowsTotal)));
        };
    }
    const sync::SyncOutcome outcome = sync::copyBetween(connections, direction, options);
    // The progress line is erased before the report is printed, so the two do not mix on screen.
    line.erase();
    context.printText(outcome.report);
    return outcome.result.complete() ? 0 : 1;
}

} // namespace tessaly::cli
