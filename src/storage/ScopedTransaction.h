#pragma once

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

} // namespace tessaly
