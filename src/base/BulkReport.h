#pragma once

#include <QString>
#include <QStringList>

namespace tessaly {

// What a piece of bulk work did with its rows: each row is counted once,
// either as done or as failed, so a failed row never passes for a done one.
class BulkReport {
public:
    void rowDone() { ++done_; }
    void rowFailed(const QString& message)
    {
        ++failed_;
        messages_ << message;
    }
    // Rows counted together, as when one written row stands for several; the
    // reason for failed ones is noted once, for the batch.
    void rowsDone(qint64 count) { done_ += count; }
    void rowsFailed(qint64 count) { failed_ += count; }
    // A remark that is not about a single row's failure.
    void note(const QString& message) { messages_ << message; }
    void add(const BulkReport& other)
    {
        done_ += other.done_;
        failed_ += other.failed_;
        messages_ += other.messages_;
    }

    qint64 done() const { return done_; }
    qint64 failed() const { return failed_; }
    const QStringList& messages() const { return messages_; }

private:
    qint64 done_ = 0;
    qint64 failed_ = 0;
    QStringList messages_;
};

} // namespace tessaly
