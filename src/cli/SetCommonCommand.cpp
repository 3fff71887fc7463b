#include "cli/SetCommonCommand.h"

#include "cli/CliContext.h"
#include "editing/EditRefused.h"
#include "mainwindow/CharacterLookup.h"
#include "mainwindow/CommonReading.h"

namespace tessaly::cli {

bool SetCommonCommand::check(CliContext& context)
{
    if (context.arguments().at(0).isEmpty())
        throw UsageError(QStringLiteral("usage: set-common CHAR READING (CHAR is empty)"));
    character_ = firstCharacter(context.arguments().at(0));
    return true;
}

int SetCommonCommand::run(CliContext& context, Database& database)
{
    const QString& reading = context.arguments().at(1);
    if (!setCommonReadingOf(database, character_, reading))
        throw EditRefused(QStringLiteral("文字【%1】没有读音【%2】").arg(character_, reading));
    context.out() << "common reading of " << character_ << " is now " << reading << '\n';
    return 0;
}

} // namespace tessaly::cli
