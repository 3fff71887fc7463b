/*
 * Implements play. check rejects an empty reading and parses the playback options once. run builds
 * a clip from the stored recording or, failing that, from the synthetic voice according to the
 * synthesis option. It checks that the clip is readable WAV and plays it through a scratch file,
 * blocking in a local event loop until the sound output reports that it has finished.
 */
#include "cli/PlayCommand.h"

#include "audio/PlayRecording.h"
#include "audio/ReadingClip.h"
#include "audio/ShapedClip.h"
#include "audio/WavStream.h"
#include "cli/CliContext.h"
#include "cli/PlaybackOptions.h"
#include "cli/SynthesisOption.h"
#include "platform/QtSoundOutput.h"

#include <QEventLoop>

namespace tessaly::cli {

QList<QCommandLineOption> PlayCommand::options() const { return playbackOptions() << noSynthesisOption(); }

bool PlayCommand::check(CliContext& context)
{
    if (context.arguments().first().isEmpty())
        throw UsageError(QStringLiteral("usage: play READING"));
    playback_ = playbackPreferencesOf(context);
    return true;
}

int PlayCommand::run(CliContext& context, Database& database)
{
    const QString& reading = context.arguments().first();
    const std::optional<ReadingClip> clip =
        clipOfReading(reading, fetchRecording(database, reading), synthesisOf(context));
    if (!clip) {
        context.err() << "tessaly-cli: " << reading << ": no recording\n";
        return 1;
    }
    // Opening the WAV here rejects data that is not audio before any sound device is touched.
    if (!WavStream::open(clip->wav)) {
        context.err() << "tessaly-cli: " << reading << ": the recording is not audio\n";
        return 1;
    }
    // Non-finite samples only cause a warning; with 3 NaN samples, a message is printed and the
    // clip still plays.
    if (const qint64 silenced = nonFiniteSamples(clip->wav); silenced > 0)
        context.err() << "tessaly-cli: " << reading << ": " << silenced
                      << " samples of the recording are not numbers (NaN or infinite); they play as silence\n";

    QtSoundOutput sound(clipOpenerWith(context.session(), playback_));
    QEventLoop loop;
    QObject::connect(&sound, &QtSoundOutput::finished, &loop, &QEventLoop::quit);
    if (clip->synthetic)
        context.out() << reading << syntheticMark() << ": no recording, spoken by the synthetic voice\n";
    // Each failure outcome exits 1 without entering the loop; every other outcome falls through to
    // the wait.
    switch (playThroughScratchFile(context.session().folder(), sound, clip->wav)) {
    case PlaybackOutcome::ScratchFileNotWritten:
        context.err() << "tessaly-cli: cannot write " << context.session().folder().scratchClipPath() << '\n';
        return 1;
    case PlaybackOutcome::NoSoundDevice:
        context.err() << "tessaly-cli: no sound device\n";
        return 1;
    case PlaybackOutcome::NotAudio:
        context.err() << "tessaly-cli: " << reading << ": the recording is not audio\n";
        return 1;
    default:
        break;
    }
    // exec returns when finished fires, so the command ends only after the sound does.
    loop.exec();
    return 0;
}

} // namespace tessaly::cli
