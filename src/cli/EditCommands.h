/*
 * Declares add-entry and add-reading, two database commands that give Editing as the work their
 * rights are checked for on a server with roles. Each holds what its check step gathered in a
 * private member, which run saves once the database is open.
 */
#pragma once

#include "cli/Command.h"
#include "editing/NewEntry.h"
#include "editing/NewReading.h"

namespace tessaly::cli {

// Adds a character entry, as the new-character window saves it.
class AddEntryCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("add-entry"); }
    QString summary() const override
    {
        return QStringLiteral("add the entry of CHAR with a reading; --replace overwrites an existing one");
    }
    QList<Argument> arguments() const override
    {
        // The single declared argument is required, so the parser accepts exactly one.
        return {{QStringLiteral("CHAR"), QStringLiteral("the character (cleaned as the window does: its first character)")}};
    }
    QList<QCommandLineOption> options() const override;

protected:
    Work work() const override { return Work::Editing; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // Filled by check before the database is opened; read by run to save and to name the result.
    NewEntry entry_;
};

// Adds a reading with its texts and recording, as the new-reading window saves it.
class AddReadingCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("add-reading"); }
    QString summary() const override
    {
        return QStringLiteral("add reading R with its texts and recording; --replace overwrites an existing one");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("R"), QStringLiteral("the reading (cleaned as the window does: at most 10 characters)")}};
    }
    QList<QCommandLineOption> options() const override;

protected:
    Work work() const override { return Work::Editing; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // Holds the cleaned reading and its texts from check; its reading also keys the stored
    // recording.
    NewReading reading_;
    QByteArray recording_; // null without --recording
};

} // namespace tessaly::cli
