#include "cli/AddPolyphoneCommand.h"

#include "base/Text.h"
#include "cli/CliContext.h"
#include "editing/EditRefused.h"
#include "editing/Polyphone.h"
#include "mainwindow/CharacterLookup.h"

namespace tessaly::cli {

bool AddPolyphoneCommand::check(CliContext& context)
{
    if (context.arguments().at(0).isEmpty())
        throw UsageError(QStringLiteral("usage: add-polyphone CHAR READING (CHAR is empty)"));
    character_ = firstCharacter(context.arguments().at(0));
    if (characterCount(context.arguments().at(1)) < kShortestReading)
        throw EditRefused(QStringLiteral("读音至少要两个字符"));
    return true;
}

int AddPolyphoneCommand::run(CliContext& context, Database& database)
{
    const QString& reading = context.arguments().at(1);
    const PolyphoneOutcome outcome = createPolyphone(database, character_, reading);
    if (outcome != PolyphoneOutcome::Created)
        throw EditRefused(polyphoneOutcomeText(outcome, character_, reading));
    context.out() << "added reading " << reading << " to " << character_ << '\n';
    return 0;
}

} // namespace tessaly::cli
