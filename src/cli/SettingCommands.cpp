/*
 * Both setting commands check their argument in check and keep the parsed value in a field. run
 * only stores that value in the database and reports it.
 */
#include "cli/SettingCommands.h"

#include "cli/CliContext.h"
#include "editing/ConfigSettings.h"
#include "editing/EditRefused.h"
#include "storage/Database.h"

namespace tessaly::cli {

bool SetVersionCommand::check(CliContext& context)
{
    // Refused before the password is asked: there is nothing to authorise.
    version_ = context.arguments().first();
    // versionOf rejects text that is not a version, such as "1.x".
    if (!versionOf(version_))
        throw EditRefused(notAVersionText(version_));
    return true;
}

int SetVersionCommand::run(CliContext& context, Database& database)
{
    setLatestVersion(database, version_);
    context.out() << "latest version set to " << version_ << '\n';
    return 0;
}

bool SetGapCommand::check(CliContext& context)
{
    const QString answer = context.arguments().first();
    const GapAnswer gap = readingGapOf(answer);
    // Text that is not a number is a usage error; a number outside the stored range is refused as
    // an edit, with its own message.
    if (gap.kind == GapAnswer::Kind::NotANumber)
        throw UsageError(QStringLiteral("set-gap takes a number of milliseconds, not \"%1\"").arg(answer));
    if (gap.kind == GapAnswer::Kind::OutOfRange)
        throw EditRefused(gapOutOfRangeText(answer));
    gap_ = gap.gap;
    return true;
}

int SetGapCommand::run(CliContext& context, Database& database)
{
    setReadingGap(database, gap_);
    context.out() << "reading gap set to " << gap_ << " ms\n";
    return 0;
}

} // namespace tessaly::cli
