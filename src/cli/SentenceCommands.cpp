#include "audio/ReadingChoice.h"
#include "audio/SentenceAudio.h"
#include "audio/SentenceNormaliser.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "storage/ReadingGap.h"
#include "storage/Version.h"

#include <QTextStream>
#include <limits>

namespace tessaly::cli {

namespace {

// The one TEXT argument of a sentence command.
QString sentenceArgument(CliContext& context, bool optional)
{
    const QStringList& arguments = context.arguments();
    if (arguments.size() > 1)
        throw UsageError{QStringLiteral("give the text as one argument (quote it)")};
    if (arguments.isEmpty() && !optional)
        throw UsageError{QStringLiteral("no TEXT given")};
    return arguments.value(0);
}

// The gap between clip starts: --gap, or config.slee read as start-up reads
// it, a negative gap counting as 0.
int clipGap(CliContext& context, Database& database)
{
    if (context.hasOption(QStringLiteral("gap"))) {
        // The range of the reading gap the dictionary stores.
        bool ok = false;
        const int gap = context.option(QStringLiteral("gap")).toInt(&ok);
        if (!ok || gap < 0 || gap > std::numeric_limits<qint16>::max())
            throw UsageError{QStringLiteral("--gap takes a number of milliseconds from 0 to 32767")};
        return gap;
    }
    return qMax(0, int(readReadingGap(database)));
}

} // namespace

int normaliseCommand(CliContext& context)
{
    if (!context.arguments().isEmpty()) {
        context.out() << normaliseSentence(sentenceArgument(context, true)) << '\n';
        return 0;
    }
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line))
        context.out() << normaliseSentence(line) << '\n';
    return 0;
}

int readCommand(CliContext& context)
{
    const QString text = normaliseSentence(sentenceArgument(context, false));
    if (text.isEmpty())
        return 0;
    Database database = context.session().openCurrentDatabase();
    for (const ChosenReading& chosen : chooseReadings(database, text))
        context.out() << chosen.character << '\t' << chosen.key << '\n';
    return 0;
}

int sayCommand(CliContext& context)
{
    const QString text = normaliseSentence(sentenceArgument(context, false));
    const QString outPath = context.option(QStringLiteral("out"));
    if (outPath.isEmpty())
        throw UsageError{QStringLiteral("--out FILE.wav is required")};
    Database database = context.session().openCurrentDatabase();
    const int gap = clipGap(context, database);

    const QStringList keys = keysOf(chooseReadings(database, text));
    const QHash<QString, QByteArray> recordings = loadRecordings(database, keys);
    QList<QByteArray> clips;
    for (const QString& key : keys) {
        if (recordings.contains(key))
            clips << recordings.value(key);
    }

    const SentenceWav written = writeSentenceWav(outPath, clips, gap);
    if (!written.error.isEmpty()) {
        context.err() << "tessaly-cli: cannot write " << outPath << ": " << written.error << '\n';
        return 1;
    }
    if (written.sampleRate == 0) {
        context.err() << "tessaly-cli: no recording to write for this text";
        if (written.undecoded > 0)
            context.err() << " (" << written.undecoded << " clips not decoded)";
        context.err() << '\n';
        return 1;
    }
    context.out() << outPath << ": " << written.decoded << " clips, " << written.frames * 1000 / written.sampleRate
                  << " ms";
    if (written.undecoded > 0)
        context.out() << ", " << written.undecoded << " clips not decoded";
    context.out() << '\n';
    return 0;
}

} // namespace tessaly::cli
