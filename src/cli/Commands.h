#pragma once

#include <QStringList>

namespace tessaly::cli {

class CliContext;

// One command of the tool: its name, how it is called, what it does, and the
// function that runs it and returns the exit code.
struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(CliContext& context);
};

// The tool's entry: parses the global options and runs the named command.
int run(const QStringList& arguments);

// Commands, each defined in its own file.
int initCommand(CliContext& context);
int countCommand(CliContext& context);
int lookupCommand(CliContext& context);
int importSoundCommand(CliContext& context);
int normaliseCommand(CliContext& context);
int readCommand(CliContext& context);
int sayCommand(CliContext& context);
int playCommand(CliContext& context);

} // namespace tessaly::cli
