/*
 * Two database commands that write a new character entry or a new reading. Each one's check step
 * runs before the database is opened: it cleans the positional key, collects the options into a
 * member, and for add-reading also loads and checks the recording file. run then saves that member
 * with the overwrite question already answered by --replace, and report turns the outcome into one
 * line and an exit code. An existing row kept because --replace was not given exits with 1.
 */
#include "cli/EditCommands.h"

#include "audio/RecordingImport.h"
#include "cli/CliContext.h"
#include "editing/EditRefused.h"
#include "editing/KeyCleaning.h"
#include "storage/Database.h"

namespace tessaly::cli {

namespace {

const QString kReplace = QStringLiteral("replace");

QCommandLineOption textOption(const QString& name, const QString& description)
{
    return QCommandLineOption(name, description, QStringLiteral("T"));
}

// A plain flag with no value; the save reads it only through hasOption.
QCommandLineOption replaceOption(const QString& what)
{
    return QCommandLineOption(kReplace, QStringLiteral("Overwrite the existing %1; only the options given are written.").arg(what));
}

// The key as the windows clean it; refused when nothing is left, and, before
// the database is opened, when it is no key to write (`what` names it).
QString cleanedArgument(const QString& typed, qsizetype maxCharacters, const QString& what)
{
    const QString key = cleanedKey(typed, maxCharacters);
    if (key.isEmpty())
        throw EditRefused(QStringLiteral("nothing left of \"%1\" after cleaning; nothing written").arg(typed));
    requireWritableKey(key, what);
    return key;
}

// What a save did, as one line; 1 when an existing row was kept.
int report(CliContext& context, SaveOutcome outcome, const QString& what)
{
    switch (outcome) {
    case SaveOutcome::Added: context.out() << "added " << what << '\n'; return 0;
    case SaveOutcome::Replaced: context.out() << "replaced " << what << '\n'; return 0;
    case SaveOutcome::Declined: break;
    }
    context.err() << "tessaly-cli: " << what << " already exists; give --replace to overwrite it\n";
    return 1;
}

} // namespace

QList<QCommandLineOption> AddEntryCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("reading"), QStringLiteral("The reading (required)."), QStringLiteral("R")),
            textOption(QStringLiteral("meaning"), QStringLiteral("The meaning.")),
            textOption(QStringLiteral("examples"), QStringLiteral("The examples.")),
            textOption(QStringLiteral("kangxi"), QStringLiteral("The Kangxi excerpt.")),
            textOption(QStringLiteral("guangyun"), QStringLiteral("The Guangyun reading.")),
            replaceOption(QStringLiteral("entry of the same character and reading"))};
}

// The missing-reading error comes first, so it is reported even when CHAR would clean to nothing.
// first() is safe because the argument count check requires exactly one CHAR.
bool AddEntryCommand::check(CliContext& context)
{
    if (context.option(QStringLiteral("reading")).isEmpty())
        throw UsageError(QStringLiteral("--reading R is required"));
    // The cleaning limit of 1 keeps only the first character of what was typed.
    entry_ = {cleanedArgument(context.arguments().first(), 1, QStringLiteral("字形")), context.option(QStringLiteral("reading")),
              context.option(QStringLiteral("meaning")), context.option(QStringLiteral("examples")),
              context.option(QStringLiteral("kangxi")), context.option(QStringLiteral("guangyun"))};
    return true;
}

int AddEntryCommand::run(CliContext& context, Database& database)
{
    // With --replace every overwrite is accepted; without it every overwrite is declined, so no
    // question is asked while saving.
    const SaveOutcome outcome = saveEntry(database, entry_, ConfirmOverwrite::answeredInAdvance(context.hasOption(kReplace)));
    return report(context, outcome, QStringLiteral("entry %1 %2").arg(entry_.character, entry_.reading));
}

QList<QCommandLineOption> AddReadingCommand::options() const
{
    return {textOption(QStringLiteral("intro"), QStringLiteral("A note on the reading.")),
            textOption(QStringLiteral("characters"), QStringLiteral("The characters that have it, joined by |.")),
            QCommandLineOption(QStringLiteral("recording"),
                               QStringLiteral("A WAV file stored unchanged as its recording; refused unless it is readable audio whose samples are all numbers."),
                               QStringLiteral("FILE.wav")),
            replaceOption(QStringLiteral("reading"))};
}

bool AddReadingCommand::check(CliContext& context)
{
    // The reading is cut to kMaxReadingCharacters during cleaning.
    reading_ = {cleanedArgument(context.arguments().first(), kMaxReadingCharacters, QStringLiteral("拼音")),
                context.option(QStringLiteral("intro")), context.option(QStringLiteral("characters"))};
    // Checked before the database is opened, so a bad file leaves nothing stored.
    const QString recording = context.option(QStringLiteral("recording"));
    recording_ = recording.isEmpty() ? QByteArray() : uploadableRecording(recording);
    return true;
}

int AddReadingCommand::run(CliContext& context, Database& database)
{
    const QString what = QStringLiteral("reading ") + reading_.reading;
    // The recording is stored only after the reading itself was added or replaced. A declined
    // reading returns 1 with the recording left unstored.
    const int code = report(context, saveReading(database, reading_, ConfirmOverwrite::answeredInAdvance(context.hasOption(kReplace))), what);
    if (code != 0 || recording_.isNull())
        return code;
    storeRecording(database, reading_.reading, recording_);
    // Reports the stored size in bytes, as read from the file during check.
    context.out() << "stored the recording of " << reading_.reading << " (" << recording_.size() << " bytes)\n";
    return 0;
}

} // namespace tessaly::cli
