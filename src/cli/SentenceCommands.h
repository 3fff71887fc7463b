/*
 * Declares normalise, which needs no database, and read and say, which are database commands. read
 * and say normalise TEXT in check and keep it for run. say also keeps the gap and the playback
 * preferences that its check parses.
 */
#pragma once

#include "cli/Command.h"
#include "cli/RomanisationOption.h"
#include "learner/PlaybackPreferences.h"

#include <optional>

namespace tessaly::cli {

// Prints a text as the sentence reader speaks it; without TEXT, each line of the input.
class NormaliseCommand : public Command {
public:
    QString name() const override { return QStringLiteral("normalise"); }
    QString summary() const override
    {
        return QStringLiteral("print TEXT as the sentence reader speaks it; without TEXT, each line of standard input");
    }
    QList<Argument> arguments() const override
    {
        // Unlike read and say, TEXT carries false here, matching the summary's case where no TEXT
        // is given.
        return {{QStringLiteral("TEXT"), QStringLiteral("the text (quote it)"), false}};
    }
    int run(CliContext& context) override;
};

// Prints each character of the normalised text with its chosen reading.
class ReadCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("read"); }
    QString summary() const override
    {
        return QStringLiteral("print each character of the normalised TEXT with its chosen reading");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("TEXT"), QStringLiteral("the text (quote it)")}};
    }
    QList<QCommandLineOption> options() const override { return {romanisationOption()}; }

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // The normalised text that check keeps for run.
    QString text_;
};

// Writes the text read aloud as one WAV file.
class SayCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("say"); }
    QString summary() const override { return QStringLiteral("write TEXT read aloud as one WAV file"); }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("TEXT"), QStringLiteral("the text (quote it)")}};
    }
    QList<QCommandLineOption> options() const override;

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // The normalised text; check does not refuse it when empty.
    QString text_;
    // Empty when --gap is absent, so run falls back to the gap stored in the database.
    std::optional<int> gap_;
    // Tempo and loudness levelling from the command line, used when the clips are shaped.
    PlaybackPreferences playback_;
};

} // namespace tessaly::cli
