#include "cli/InitCommand.h"

#include "cli/CliContext.h"
#include "storage/Schema.h"

namespace tessaly::cli {

int InitCommand::run(CliContext& context)
{
    Session& session = context.session();
    const bool local = session.current() == DatabaseKind::Local;
    Database database = local ? Database::createLocal(session.folder().localDatabasePath()) : session.openRemote();
    createDictionary(database);
    context.out() << (local ? session.folder().localDatabasePath() : session.remoteAddress())
                  << ": empty dictionary created\n";
    return 0;
}

} // namespace tessaly::cli
