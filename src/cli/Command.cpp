#include "cli/Command.h"

#include "cli/CliContext.h"
#include "storage/Database.h"

namespace tessaly::cli {

int DatabaseCommand::run(CliContext& context)
{
    if (!check(context))
        return 0;
    if (!context.authorise(work(), context.session().current(), needsAdministrator()))
        return 1;
    Database database = context.session().openCurrentDatabase();
    return run(context, database);
}

} // namespace tessaly::cli
