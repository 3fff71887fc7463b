#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "storage/RowCounts.h"

namespace tessaly::cli {

int countCommand(CliContext& context)
{
    Database database = context.session().openCurrentDatabase();
    context.printText(rowCountsText(countRows(database)));
    return 0;
}

} // namespace tessaly::cli
