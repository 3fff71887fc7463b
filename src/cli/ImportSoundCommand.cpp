#include "cli/CliContext.h"
#include "cli/Commands.h"

// Placeholder until the command is built.
namespace tessaly::cli {

int importSoundCommand(CliContext& context)
{
    context.err() << "not built yet\n";
    return 1;
}

} // namespace tessaly::cli
