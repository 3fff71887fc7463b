/*
 * Prints the row counts that countRows takes from the open database, in rowCountsText's wording,
 * and always exits with 0.
 */
#include "cli/CountCommand.h"

#include "cli/CliContext.h"
#include "storage/RowCounts.h"

namespace tessaly::cli {

int CountCommand::run(CliContext& context, Database& database)
{
    context.printText(rowCountsText(countRows(database)));
    return 0;
}

} // namespace tessaly::cli
