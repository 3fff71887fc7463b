#pragma once

#include "base/Text.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaly {

// What a piece of bulk work did with its rows: each row is counted once,
// either as done or as failed, so a failed row never passes for a done one.
// Failures keep their causes, each distinct message once with how many rows
// it hit, in the order they first happened, so a report can say why.
class BulkReport {
public:
    struct Cause {
        QString message;
        qint64 rows = 0; // 0 for a failure that hit no counted row
    };

    void rowDone() { ++done_; }
    void rowFailed(const QString& cause) { rowsFailed(1, cause); }
    // Rows counted together, as when one written row stands for several.
    void rowsDone(qint64 count) { done_ += count; }
    void rowsFailed(qint64 count, const QString& cause)
    {
        failed_ += count;
        addCause(cause, count);
    }
    // A failure that cost no counted row, such as a table that could not be read.
    void note(const QString& cause) { addCause(cause, 0); }
    void add(const BulkReport& other)
    {
        done_ += other.done_;
        failed_ += other.failed_;
        for (const Cause& cause : other.causes_)
            addCause(cause.message, cause.rows);
    }

    qint64 done() const { return done_; }
    qint64 failed() const { return failed_; }
    const QList<Cause>& causes() const { return causes_; }

    // The first `shown` causes, a line each with the rows each hit, and how
    // many more there were: what a person reads to know why rows failed.
    // Empty when nothing failed.
    QString causesText(qsizetype shown = 3) const
    {
        QStringList lines;
        for (const Cause& cause : causes_.mid(0, shown)) {
            const QString count = cause.rows > 0 ? QStringLiteral("（%1个）").arg(cause.rows) : QString();
            lines << QStringLiteral("原因%1：").arg(count) + cause.message.simplified();
        }
        if (causes_.size() > shown)
            lines << QStringLiteral("另有%1种原因").arg(causes_.size() - shown);
        return lines.join(kLineBreak);
    }

private:
    void addCause(const QString& message, qint64 rows)
    {
        const auto known = causeAt_.constFind(message);
        if (known != causeAt_.cend()) {
            causes_[*known].rows += rows;
            return;
        }
        causeAt_.insert(message, causes_.size());
        causes_.append({message, rows});
    }

    qint64 done_ = 0;
    qint64 failed_ = 0;
    QList<Cause> causes_;
    QHash<QString, qsizetype> causeAt_;
};

} // namespace tessaly
