/*
 * Ties a transaction to a scope: the constructor begins it and the destructor rolls it back unless
 * commit succeeded.
 */
#include "storage/ScopedTransaction.h"

#include "storage/Database.h"

namespace tessaly {

ScopedTransaction::ScopedTransaction(Database& database, Lock lock) : database_(database)
{
    // Lock::Writing asks the database to take its write lock at once.
    database_.beginTransaction(lock == Lock::Writing);
}

ScopedTransaction::~ScopedTransaction()
{
    // If commitTransaction throws, open_ is still true, so the destructor rolls the transaction
    // back.
    if (open_)
        database_.rollbackTransaction();
}

void ScopedTransaction::commit()
{
    database_.commitTransaction();
    open_ = false;
}

} // namespace tessaly
