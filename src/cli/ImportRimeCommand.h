/*
 * Declares the import-rime command. It reads a Rime character dictionary, and optionally a word
 * dictionary, in check, then writes them to the database in run as editing work.
 */
#pragma once

#include "cli/Command.h"
#include "editing/RimeDictionary.h"

namespace tessaly::cli {

// Adds the characters, readings and word readings of a Rime dictionary.
class ImportRimeCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("import-rime"); }
    QString summary() const override
    {
        return QStringLiteral("add the entries, readings and phrase rules of a Rime character and word dictionary");
    }
    QList<Argument> arguments() const override
    {
        // The false third field marks WORDS as optional. This matches check, which reads a word
        // dictionary only when a second argument is given.
        return {{QStringLiteral("CHARS"), QStringLiteral("the character dictionary (*.dict.yaml, e.g. *.chars.dict.yaml)")},
                {QStringLiteral("WORDS"), QStringLiteral("the word dictionary (e.g. *.words.dict.yaml)"), false}};
    }

protected:
    Work work() const override { return Work::Editing; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // The paths are kept beside the parsed dictionaries because importRime receives each
    // dictionary together with its path.
    QString charactersPath_;
    QString wordsPath_;
    RimeDictionary characters_;
    RimeDictionary words_;
};

} // namespace tessaly::cli
