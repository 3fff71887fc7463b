/*
 * Implements lookup. check rejects an empty argument or one with no Han character. run looks up
 * the first character or its variants and records it in history. It prints each reading slot's
 * caption, then either the entry text or, with --all, every slot's entry text.
 */
#include "cli/LookupCommand.h"

#include "base/HanScript.h"
#include "base/Text.h"
#include "cli/CliContext.h"
#include "learner/LearnerFile.h"
#include "lookup/CharacterLookup.h"

namespace tessaly::cli {

bool LookupCommand::check(CliContext& context)
{
    const QString& text = context.arguments().first();
    if (text.isEmpty())
        throw UsageError(QStringLiteral("usage: lookup CHAR"));
    if (!containsHan(text))
        throw UsageError(QStringLiteral("usage: lookup CHAR, a Han character: \"%1\" holds none").arg(text));
    return true;
}

int LookupCommand::run(CliContext& context, Database& database)
{
    const Romanisation romanisation = romanisationOf(context);
    // Like the main window, only the first character of the text is looked up.
    const QString character = firstCharacter(context.arguments().first());
    const CharacterLookupResult result = lookUpCharacterOrVariants(database, character);
    // A missing entry is reported on standard error but exits 0, and is not recorded in history.
    if (!result.entryText) {
        context.err() << character << ": no entry\n";
        return 0;
    }
    recordInHistory(context.session(), QStringLiteral("lookup"), character);
    for (const ReadingSlot& slot : result.readingSlots)
        context.out() << slotCaption(slot, romanisation) << '\n';
    if (!context.hasOption(QStringLiteral("all"))) {
        context.out() << '\n';
        context.printText(*result.entryText);
        return 0;
    }
    for (const ReadingSlot& slot : result.readingSlots) {
        context.out() << '\n';
        context.printText(slot.entryText);
    }
    return 0;
}

} // namespace tessaly::cli
