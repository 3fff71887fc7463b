/*
 * Runs add-phrase: check keeps CHAR's first character and the cleaned phrase and tests the rule
 * with no database. Then run saves the rule with the reading and reports whether it was added or
 * replaced.
 */
#include "cli/AddPhraseCommand.h"

#include "cli/CliContext.h"
#include "editing/PhraseRules.h"

namespace tessaly::cli {

bool AddPhraseCommand::check(CliContext& context)
{
    const QStringList& arguments = context.arguments();
    // An empty CHAR throws UsageError quoting this usage line.
    character_ = CharacterReadingCommand::characterOf(arguments.at(0), name() + QStringLiteral(" CHAR PHRASE READING"));
    phrase_ = cleanPhrase(arguments.at(1));
    // Refused before the database is opened, as the window does.
    checkPhraseRule(character_, phrase_);
    return true;
}

int AddPhraseCommand::run(CliContext& context, Database& database)
{
    const QString reading = ownReadingOf(database, character_, context.arguments().at(2));
    const SavedPhraseRule saved = savePhraseRule(database, character_, phrase_, reading);
    context.out() << (saved == SavedPhraseRule::Added ? "added" : "replaced") << " phrase rule: " << character_
                  << " in " << phrase_ << " reads " << reading << '\n';
    return 0;
}

} // namespace tessaly::cli
