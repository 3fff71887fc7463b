#pragma once

#include <algorithm>
#include <cstddef>

namespace tessaly {

class Database;

// A transaction on one connection that is rolled back unless commit() is
// called: work that fails or throws half way leaves nothing half-written.
class ScopedTransaction {
public:
    enum class Lock {
        OnFirstWrite,
        Writing, // the local file's write lock at once, so another writer waits from the start
    };

    // Begins the transaction (throws DatabaseError).
    explicit ScopedTransaction(Database& database, Lock lock = Lock::OnFirstWrite);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    // Makes the work permanent (throws DatabaseError; the work is then rolled back).
    void commit();

private:
    Database& database_;
    bool open_ = true;
};

// Rows per statement and per transaction when many rows are written: large
// enough that a big table costs few round trips, small enough that another
// writer waits only briefly and the bound values stay well inside every
// driver's limit.
inline constexpr std::size_t kRowsPerBatch = 500;

// Runs `write(first, count)` for each batch of `total` rows in its own write
// transaction, so a batch is written whole or not at all, and tells
// `committed(first, count, touched)` what it touched once that is permanent.
template <typename Write, typename Committed>
void inBatches(Database& database, std::size_t total, Write write, Committed committed)
{
    for (std::size_t first = 0; first < total; first += kRowsPerBatch) {
        const std::size_t count = std::min(kRowsPerBatch, total - first);
        ScopedTransaction transaction(database, ScopedTransaction::Lock::Writing);
        const auto touched = write(first, count);
        transaction.commit();
        committed(first, count, touched);
    }
}

} // namespace tessaly
