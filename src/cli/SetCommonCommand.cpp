/*
 * Sets the common reading of the character the CharacterReadingCommand base has parsed. When the
 * character has no such reading, it throws EditRefused, so no success line is printed.
 */
#include "cli/SetCommonCommand.h"

#include "cli/CliContext.h"
#include "editing/EditRefused.h"
#include "lookup/CommonReading.h"

namespace tessaly::cli {

int SetCommonCommand::run(CliContext& context, Database& database)
{
    const QString reading = CharacterReadingCommand::reading(context);
    if (!setCommonReadingOf(database, character_, reading))
        throw EditRefused(QStringLiteral("文字【%1】没有读音【%2】").arg(character_, reading));
    context.out() << "common reading of " << character_ << " is now " << reading << '\n';
    return 0;
}

} // namespace tessaly::cli
