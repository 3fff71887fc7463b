#include "cli/CharacterReadingCommand.h"

#include "cli/CliContext.h"
#include "mainwindow/CharacterLookup.h"

namespace tessaly::cli {

QList<Argument> CharacterReadingCommand::arguments() const
{
    return {{QStringLiteral("CHAR"), QStringLiteral("the character; only the first of a longer text")},
            {QStringLiteral("READING"), readingDescription()}};
}

bool CharacterReadingCommand::check(CliContext& context)
{
    if (context.arguments().at(0).isEmpty())
        throw UsageError(QStringLiteral("usage: %1 CHAR READING (CHAR is empty)").arg(name()));
    character_ = firstCharacter(context.arguments().at(0));
    return true;
}

QString CharacterReadingCommand::reading(const CliContext& context) { return context.arguments().at(1); }

} // namespace tessaly::cli
