#include "cli/Command.h"

#include "cli/CliContext.h"
#include "storage/Database.h"

namespace tessaly::cli {

int DatabaseCommand::run(CliContext& context)
{
    if (!check(context))
        return 0;
    // Opened before the rights are read: a login the server refuses then ends
    // the command with its own reason, its password asked for once.
    Database database = context.session().openCurrentDatabase();
    if (!context.authorise(work(), context.session().current(), needsAdministrator()))
        return 1;
    return run(context, database);
}

} // namespace tessaly::cli
