/*
 * Runs the administrator's synthesis of missing recordings from the command line. It refuses with
 * exit code 1 when the synthetic voice is unavailable, and otherwise shows progress on one line
 * that is erased before the report is printed.
 */
#include "cli/SynthesiseMissingCommand.h"

#include "audio/MissingRecordingSynthesis.h"
#include "audio/SyntheticVoice.h"
#include "cli/CliContext.h"

namespace tessaly::cli {

int SynthesiseMissingCommand::run(CliContext& context, Database& database)
{
    if (!SyntheticVoice::instance().isAvailable()) {
        context.err() << "tessaly-cli: the synthetic voice is not installed (espeak-ng with its yue voice)\n";
        return 1;
    }
    ProgressLine line = context.outProgressLine();
    const auto progress = line.rowsWritten();
    // The progress line is erased once the synthesis returns, and the report text is then printed
    // in its place.
    context.printText(line.erasedAfter([&] { return synthesiseMissingRecordings(database, progress); }).text());
    return 0;
}

} // namespace tessaly::cli
