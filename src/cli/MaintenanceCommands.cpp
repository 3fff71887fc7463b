/*
 * Implements the administrator's maintenance commands as thin wrappers. Each passes the database
 * to one maintenance routine, with {} as the last argument where there is one, then prints the
 * report. fill-lists turns its SOURCE word into a ListJob in check. remove-duplicates always lists
 * what it finds and deletes only with --yes.
 */
#include "cli/MaintenanceCommands.h"

#include "base/Text.h"
#include "cli/CliContext.h"
#include "maintenance/MaintenanceRows.h"
#include "lookup/CommonReading.h"

namespace tessaly::cli {

namespace {

const QString kYes = QStringLiteral("yes");

// The report lines, newest first, as the window's pane holds them.
void printLines(CliContext& context, const QStringList& newestFirst)
{
    // An empty list prints nothing rather than a blank line.
    if (!newestFirst.isEmpty())
        context.printText(newestFirst.join(kLineBreak));
}

} // namespace

bool FillListsCommand::check(CliContext& context)
{
    const QString source = context.arguments().value(0);
    // Only the exact words pinyin and meaning are accepted, so "Pinyin" is a usage error.
    if (source == QStringLiteral("pinyin"))
        job_ = ListJob::FromReadings;
    else if (source == QStringLiteral("meaning"))
        job_ = ListJob::FromMeanings;
    else
        throw UsageError(QStringLiteral("SOURCE is pinyin or meaning, not: %1").arg(source));
    return true;
}

int FillListsCommand::run(CliContext& context, Database& database)
{
    context.printText(runListJob(database, job_, {}).report());
    return 0;
}

int ClearListsCommand::run(CliContext& context, Database& database)
{
    context.printText(runListJob(database, ListJob::Clear, {}).report());
    return 0;
}

int ResetPrioritiesCommand::run(CliContext& context, Database& database)
{
    const qint64 count = resetPriorities(database, {});
    context.printText(resetPrioritiesReport(count));
    return 0;
}

int AddPolyphonesCommand::run(CliContext& context, Database& database)
{
    const PolyphoneOutcome outcome = runPolyphoneCompletion(database, {});
    // The per-row lines are printed before the summary report.
    printLines(context, outcome.reportLines);
    context.printText(outcome.report());
    return 0;
}

QList<QCommandLineOption> RemoveDuplicatesCommand::options() const
{
    return {QCommandLineOption(kYes, QStringLiteral("Delete the repeated entries (without it they are only listed)."))};
}

int RemoveDuplicatesCommand::run(CliContext& context, Database& database)
{
    const DuplicateOutcome found = findDuplicateEntries(database);
    printLines(context, found.reportLines);
    // When nothing is found, the final title is printed and --yes has no effect.
    if (found.found() == 0) {
        context.printText(found.finalTitle());
        return 0;
    }
    if (!context.hasOption(kYes)) {
        // Without --yes nothing is deleted. The message gives the searched and found counts, for
        // example 200 searched and 3 found.
        context.printText(QStringLiteral("共搜索%1个，找到%2个；未删除（加 --yes 删除）。")
                              .arg(found.searched)
                              .arg(found.found()));
        return 0;
    }
    const qint64 deleted = deleteDuplicates(database, found, {});
    // The count appended here is the one deleteDuplicates returns.
    context.printText(found.finalTitle() + QStringLiteral(" 已删除%1个。").arg(deleted));
    return 0;
}

} // namespace tessaly::cli
