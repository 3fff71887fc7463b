#include "cli/InitCommand.h"

#include "cli/CliContext.h"
#include "storage/Schema.h"

#include <QDir>

namespace tessaly::cli {

int InitCommand::run(CliContext& context)
{
    Session& session = context.session();
    const bool local = session.current() == DatabaseKind::Local;
    // A new dictionary may well go into a new folder.
    if (local && !QDir().mkpath(session.folder().path()))
        throw Error(QStringLiteral("无法创建文件夹 %1").arg(session.folder().path()));
    Database database = local ? Database::createLocal(session.folder().localDatabasePath()) : session.openRemote();
    createDictionary(database);
    context.out() << (local ? session.folder().localDatabasePath() : session.remoteAddress())
                  << ": empty dictionary created\n";
    return 0;
}

} // namespace tessaly::cli
