#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// A command on one character and one of its readings (CHAR READING), as the
// main window's reading commands take them: the character is the first of
// whatever text is given.
class CharacterReadingCommand : public DatabaseCommand {
public:
    QList<Argument> arguments() const override;

    // The CHAR argument, for every command that takes a character first.
    static Argument characterArgument();
    // The character of the CHAR argument `typed`: its first character. Throws
    // UsageError, quoting `usage` (the command line without options), when it is empty.
    static QString characterOf(const QString& typed, const QString& usage);

protected:
    // Takes the character (throws UsageError when it is empty).
    Work work() const override { return Work::Editing; }
    bool check(CliContext& context) override;
    // What the READING argument says of the reading.
    virtual QString readingDescription() const = 0;
    static QString reading(const CliContext& context);

    QString character_;
};

} // namespace tessaly::cli
