/*
 * Runs the key upgrade on the remote server once the pass gate is passed. The connection accepts
 * citext keys, which the header says other commands refuse. upgradeServerKeys reports whether
 * anything changed, and that choice picks the message printed.
 */
#include "cli/ServerUpgradeCommand.h"

#include "cli/CliContext.h"
#include "storage/Schema.h"

namespace tessaly::cli {

int ServerUpgradeCommand::run(CliContext& context)
{
    if (!context.passGate())
        return 1;
    Session& session = context.session();
    Database server =
        session.serverPassword().open(session.settings().remote, session.remoteAddress(), Database::CitextKeys::Accepted);
    const bool upgraded = upgradeServerKeys(server);
    context.out() << session.remoteAddress()
                  << (upgraded ? ": text keys now compare ignoring ASCII letter case only; every row kept\n"
                               : ": already up to date, nothing changed\n");
    return 0;
}

} // namespace tessaly::cli
