#pragma once

#include "cli/Command.h"
#include "learner/PlaybackPreferences.h"

namespace tessaly::cli {

// Plays the recording of a reading on the sound device, as the window does, and waits for its end.
class PlayCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("play"); }
    QString summary() const override
    {
        return QStringLiteral("play the recording of READING on the sound device, as the window does, "
                              "and wait for its end (without one, the synthetic voice speaks it)");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("READING"), QStringLiteral("the reading, e.g. ka5")}};
    }
    QList<QCommandLineOption> options() const override;

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    PlaybackPreferences playback_;
};

} // namespace tessaly::cli
