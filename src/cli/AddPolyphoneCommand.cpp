/*
 * Runs add-polyphone: check takes the character through the base class and refuses a short
 * reading. Then run creates the polyphone and turns any outcome but Created into an EditRefused
 * carrying its explaining text.
 */
#include "cli/AddPolyphoneCommand.h"

#include "base/Text.h"
#include "cli/CliContext.h"
#include "editing/EditRefused.h"
#include "editing/Polyphone.h"

namespace tessaly::cli {

bool AddPolyphoneCommand::check(CliContext& context)
{
    CharacterReadingCommand::check(context);
    // Counted in code points, so a surrogate pair counts as one character.
    if (characterCount(reading(context)) < kShortestReading)
        throw EditRefused(QStringLiteral("读音至少要两个字符"));
    return true;
}

int AddPolyphoneCommand::run(CliContext& context, Database& database)
{
    const QString reading = CharacterReadingCommand::reading(context);
    const PolyphoneCreation outcome = createPolyphone(database, character_, reading);
    if (outcome != PolyphoneCreation::Created)
        throw EditRefused(polyphoneCreationText(outcome, character_, reading));
    context.out() << "added reading " << reading << " to " << character_ << '\n';
    return 0;
}

} // namespace tessaly::cli
