/*
 * Wraps work in a savepoint so that a DatabaseError undoes only that work.
 */
#include "storage/Savepoint.h"

#include "storage/Statements.h"

namespace tessaly {

QString failureUnderSavepoint(Database& database, const std::function<void()>& work)
{
    database.execute(sql::kSavepoint);
    try {
        work();
    } catch (const DatabaseError& error) {
        // If this rollback throws, the error leaves the function instead of the message.
        database.execute(sql::kRollbackToSavepoint);
        // A null message becomes an empty, non-null text, so a failure is never mistaken for the
        // null that success returns.
        return error.message().isNull() ? QStringLiteral("") : error.message();
    }
    database.execute(sql::kReleaseSavepoint);
    return {};
}

} // namespace tessaly
