#include "cli/PlayCommand.h"

#include "audio/PlayRecording.h"
#include "audio/ShapedClip.h"
#include "audio/WavStream.h"
#include "cli/CliContext.h"
#include "cli/PlaybackOptions.h"
#include "platform/QtSoundOutput.h"

#include <QEventLoop>

namespace tessaly::cli {

QList<QCommandLineOption> PlayCommand::options() const { return playbackOptions(); }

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
    const std::optional<QByteArray> recording = fetchRecording(database, reading);
    if (!recording) {
        context.err() << "tessaly-cli: " << reading << ": no recording\n";
        return 1;
    }
    if (!WavStream::open(*recording)) {
        context.err() << "tessaly-cli: " << reading << ": the recording is not audio\n";
        return 1;
    }

    QtSoundOutput sound(clipOpenerWith(context.session(), playback_));
    QEventLoop loop;
    QObject::connect(&sound, &QtSoundOutput::finished, &loop, &QEventLoop::quit);
    if (!playThroughScratchFile(context.session().folder(), sound, *recording)) {
        context.err() << "tessaly-cli: cannot write " << context.session().folder().scratchClipPath() << '\n';
        return 1;
    }
    if (!sound.isPlaying()) {
        context.err() << "tessaly-cli: no sound device\n";
        return 1;
    }
    loop.exec();
    return 0;
}

} // namespace tessaly::cli
