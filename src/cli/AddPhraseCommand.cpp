#include "cli/AddPhraseCommand.h"

#include "cli/CliContext.h"
#include "editing/PhraseRules.h"
#include "mainwindow/CharacterLookup.h"

namespace tessaly::cli {

bool AddPhraseCommand::check(CliContext& context)
{
    const QStringList& arguments = context.arguments();
    if (arguments.at(0).isEmpty())
        throw UsageError(QStringLiteral("usage: add-phrase CHAR PHRASE READING (CHAR is empty)"));
    character_ = firstCharacter(arguments.at(0));
    phrase_ = cleanPhrase(arguments.at(1));
    // Refused before the database is opened, as the window does.
    checkPhraseRule(character_, phrase_);
    return true;
}

int AddPhraseCommand::run(CliContext& context, Database& database)
{
    const QString& reading = context.arguments().at(2);
    const SavedPhraseRule saved = savePhraseRule(database, character_, phrase_, reading);
    context.out() << (saved == SavedPhraseRule::Added ? "added" : "replaced") << " phrase rule: " << character_
                  << " in " << phrase_ << " reads " << reading << '\n';
    return 0;
}

} // namespace tessaly::cli
