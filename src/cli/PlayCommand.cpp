#include "audio/PlayRecording.h"
#include "audio/WavStream.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "platform/QtSoundOutput.h"

#include <QEventLoop>

namespace tessaly::cli {

int playCommand(CliContext& context)
{
    const QStringList& arguments = context.arguments();
    if (arguments.size() != 1 || arguments.first().isEmpty())
        throw UsageError{QStringLiteral("usage: play READING")};
    const QString& reading = arguments.first();
    std::optional<QByteArray> recording;
    {
        Database database = context.session().openCurrentDatabase();
        recording = fetchRecording(database, reading);
    }
    if (!recording) {
        context.err() << "tessaly-cli: " << reading << ": no recording\n";
        return 1;
    }
    if (!WavStream::open(*recording)) {
        context.err() << "tessaly-cli: " << reading << ": the recording is not audio\n";
        return 1;
    }

    QtSoundOutput sound;
    QEventLoop loop;
    QObject::connect(&sound, &QtSoundOutput::finished, &loop, &QEventLoop::quit);
    if (!playThroughScratchFile(context.session().folder(), sound, *recording)) {
        context.err() << "tessaly-cli: cannot write " << context.session().folder().filePath(scratchFileName())
                      << '\n';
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
