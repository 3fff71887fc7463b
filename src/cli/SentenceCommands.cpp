/*
 * Implements three commands that share normaliseSentence. normalise prints the normalised text.
 * read prints each character with the reading chooseReadings picks. say turns those readings into
 * clips and writes them as one WAV file. read and say normalise TEXT in check and keep it in text_
 * for run. Both get readings through chooseReadingsSaying, which reports a failed script
 * conversion on standard error. say reports the counts and length that writeSentenceWav returns,
 * and returns 1 when it wrote nothing.
 */
#include "cli/SentenceCommands.h"

#include "audio/ReadingChoice.h"
#include "audio/ReadingClip.h"
#include "audio/SentenceAudio.h"
#include "audio/SentenceNormaliser.h"
#include "audio/ShapedClip.h"
#include "cli/CliContext.h"
#include "cli/PlaybackOptions.h"
#include "cli/RomanisationOption.h"
#include "cli/SynthesisOption.h"
#include "storage/ReadingGap.h"

#include <limits>

namespace tessaly::cli {

namespace {

// The readings of `text`, saying on standard error when it could not be put
// in the dictionary's script (once: a command reads one text).
QList<ChosenReading> chooseReadingsSaying(CliContext& context, Database& database, const QString& text)
{
    QString unavailable;
    const QList<ChosenReading> chosen =
        chooseReadings(database, text, context.session().settings().dictionaryScript, &unavailable);
    // A non-empty unavailable only adds a warning; the readings chosen from the text as it is are
    // still returned.
    if (!unavailable.isEmpty())
        context.err() << "tessaly-cli: simplified-traditional conversion unavailable, text read as it is: "
                      << unavailable << '\n';
    return chosen;
}

} // namespace

int NormaliseCommand::run(CliContext& context)
{
    // With TEXT given, standard input is not read at all.
    if (!context.arguments().isEmpty()) {
        context.out() << normaliseSentence(context.arguments().first()) << '\n';
        return 0;
    }
    QString line;
    // Each input line is normalised on its own, so a sentence split over two lines comes out as
    // two lines.
    while (context.in().readLineInto(&line))
        context.out() << normaliseSentence(line) << '\n';
    return 0;
}

bool ReadCommand::check(CliContext& context)
{
    text_ = normaliseSentence(context.arguments().first());
    // check fails when normalisation leaves nothing to read.
    return !text_.isEmpty();
}

int ReadCommand::run(CliContext& context, Database& database)
{
    const Romanisation romanisation = romanisationOf(context);
    for (const ChosenReading& chosen : chooseReadingsSaying(context, database, text_))
        context.out() << chosen.character << '\t' << shownReading(chosen.key, romanisation) << '\n';
    return 0;
}

QList<QCommandLineOption> SayCommand::options() const
{
    return QList<QCommandLineOption>{
               QCommandLineOption(QStringLiteral("out"), QStringLiteral("The WAV file to write (required)."),
                                  QStringLiteral("FILE.wav")),
               QCommandLineOption(
                   QStringLiteral("gap"),
                   QStringLiteral("Milliseconds from one clip's start to the next, 0 to 32767 (default: config.slee)."),
                   QStringLiteral("MS")),
               noSynthesisOption()}
           + playbackOptions();
}

bool SayCommand::check(CliContext& context)
{
    // Unlike read, an empty normalised text does not make check fail here.
    text_ = normaliseSentence(context.arguments().first());
    if (context.option(QStringLiteral("out")).isEmpty())
        throw UsageError(QStringLiteral("--out FILE.wav is required"));
    // Cleared first so that a gap from an earlier check is not kept when --gap is absent.
    gap_.reset();
    if (context.hasOption(QStringLiteral("gap"))) {
        bool ok = false;
        const int gap = context.option(QStringLiteral("gap")).toInt(&ok);
        // The range of the reading gap the dictionary stores.
        if (!ok || gap < 0 || gap > std::numeric_limits<qint16>::max())
            throw UsageError(QStringLiteral("--gap takes a number of milliseconds from 0 to 32767"));
        gap_ = gap;
    }
    playback_ = playbackPreferencesOf(context);
    return true;
}

int SayCommand::run(CliContext& context, Database& database)
{
    const QString outPath = context.option(QStringLiteral("out"));
    // Without --gap, config.slee as start-up reads it, a negative gap counting as 0.
    const int gap = gap_ ? *gap_ : qMax(0, int(readReadingGap(database)));

    // Only the keys of the chosen readings go on; the characters are not needed for audio.
    const QStringList keys = keysOf(chooseReadingsSaying(context, database, text_));
    // synthesisOf is false under --no-synthesis, so readings without a recording then get no clip.
    const SentenceClips chosen = clipsOfSentence(keys, loadRecordings(database, keys), synthesisOf(context));
    QList<QByteArray> clips;
    // Readings left without a clip are dropped from the list, so they take no slot in the written
    // file.
    for (const std::optional<ReadingClip>& clip : chosen.clips) {
        if (clip)
            clips << clip->wav;
    }

    // Tempo always comes from the playback options; gainOf stays empty unless loudness levelling
    // is on.
    SentenceShaping shaping{playback_.tempo, {}};
    std::optional<LoudnessLevels> levels;
    if (playback_.levelLoudness) {
        // levels is built in place and captured by reference in gainOf, so it must stay in scope
        // until writeSentenceWav below has returned.
        levels.emplace(context.session());
        shaping.gainOf = [&levels](const QByteArray& clip) { return levels->gainFor(clip); };
    }
    const SentenceWav written = writeSentenceWav(outPath, clips, gap, shaping);
    if (!written.error.isEmpty()) {
        context.err() << "tessaly-cli: cannot write " << outPath << ": " << written.error << '\n';
        return 1;
    }
    // A zero sample rate is taken as nothing written. Checking it here also keeps the millisecond
    // division below from dividing by zero.
    if (written.sampleRate == 0) {
        context.err() << "tessaly-cli: no recording to write for this text";
        if (written.undecoded > 0)
            context.err() << " (" << written.undecoded << " clips not decoded)";
        context.err() << '\n';
        return 1;
    }
    // Length in ms is frames * 1000 / sampleRate, rounded down. For example, 66150 frames at 44100
    // Hz gives 1500 ms.
    context.out() << outPath << ": " << written.decoded << " clips, " << written.frames * 1000 / written.sampleRate
                  << " ms";
    if (written.undecoded > 0)
        context.out() << ", " << written.undecoded << " clips not decoded";
    if (written.silenced > 0)
        context.out() << ", " << written.silenced << " clips with samples that are not numbers (NaN or infinite) written as silence";
    if (!chosen.synthetic.isEmpty())
        context.out() << ", synthetic" << syntheticMark() << ": " << chosen.synthetic.join(QStringLiteral(", "));
    context.out() << '\n';
    return 0;
}

} // namespace tessaly::cli
