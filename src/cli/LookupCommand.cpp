#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "mainwindow/CharacterLookup.h"

namespace tessaly::cli {

int lookupCommand(CliContext& context)
{
    const QStringList& arguments = context.arguments();
    if (arguments.size() != 1 || arguments.first().isEmpty())
        throw UsageError{QStringLiteral("usage: lookup CHAR")};
    // Like the main window, only the first character of the text is looked up.
    const QString character = firstCharacter(arguments.first());
    Database database = context.session().openCurrentDatabase();
    const CharacterLookupResult result = lookUpCharacter(database, character);
    if (!result.entryText) {
        context.err() << character << ": no entry\n";
        return 0;
    }
    for (const ReadingSlot& slot : result.readingSlots)
        context.out() << slot.caption << '\n';
    context.out() << '\n';
    context.printText(*result.entryText);
    return 0;
}

} // namespace tessaly::cli
