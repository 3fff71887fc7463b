#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "storage/Schema.h"

namespace tessaly::cli {

int initCommand(CliContext& context)
{
    Session& session = context.session();
    Database database = session.current() == DatabaseKind::Local
        ? Database::createLocal(session.localFilePath())
        : session.openRemote();
    createDictionary(database);
    context.out() << (session.current() == DatabaseKind::Local ? session.localFilePath()
                                                               : session.remoteAddress())
                  << ": empty dictionary created\n";
    return 0;
}

} // namespace tessaly::cli
