/*
 * Gives CHAR READING commands their shared arguments and parsing: check keeps the first character
 * of the first argument, and reading returns the second argument as typed.
 */
#include "cli/CharacterReadingCommand.h"

#include "base/Text.h"
#include "cli/CliContext.h"

namespace tessaly::cli {

QList<Argument> CharacterReadingCommand::arguments() const
{
    return {characterArgument(), {QStringLiteral("READING"), readingDescription()}};
}

Argument CharacterReadingCommand::characterArgument()
{
    return {QStringLiteral("CHAR"), QStringLiteral("the character; only the first of a longer text")};
}

QString CharacterReadingCommand::characterOf(const QString& typed, const QString& usage)
{
    // Tested first because firstCharacter gives an empty text for an empty one.
    if (typed.isEmpty())
        throw UsageError(QStringLiteral("usage: %1 (CHAR is empty)").arg(usage));
    // For example, 中文 gives 中; a surrogate pair stays whole.
    return firstCharacter(typed);
}

bool CharacterReadingCommand::check(CliContext& context)
{
    character_ = characterOf(context.arguments().at(0), name() + QStringLiteral(" CHAR READING"));
    return true;
}

QString CharacterReadingCommand::reading(const CliContext& context) { return context.arguments().at(1); }

} // namespace tessaly::cli
