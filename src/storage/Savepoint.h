#pragma once

#include "storage/Database.h"

#include <QString>
#include <functional>

namespace tessaly {

// Runs `work` inside the caller's transaction under a savepoint: kept when it
// returns, undone when it throws DatabaseError, so one failed batch can be
// retried row by row without giving up the transaction's locks. Gives why it
// failed (never null then), or a null text when it did not. A savepoint that
// cannot be rolled back means the connection is gone: that throws.
QString failureUnderSavepoint(Database& database, const std::function<void()>& work);

} // namespace tessaly
