/*
 * Runs statements on a local SQLite file and caches prepared statements by their text. run()
 * either reuses an idle cached statement or prepares one with the brace marks stripped, then binds
 * the values and returns a Cursor. The cursor keeps its cached statement busy until it is
 * destroyed, then resets it, so a busy statement is never shared. Every failure becomes a
 * DatabaseError through failure().
 */
#include "storage/SqliteStatements.h"

#include "storage/DatabaseError.h"
#include "storage/StatementMarks.h"

#include <sqlite3.h>

namespace tessaly {

namespace {

DatabaseError failure(sqlite3* file, int code)
{
    // A busy or locked file: the wording users and callers know.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DatabaseError(QStringLiteral("database is locked"));
    return DatabaseError::fromMessage(QString::fromUtf8(sqlite3_errmsg(file)));
}

void bind(sqlite3* file, sqlite3_stmt* statement, const QVariantList& params)
{
    for (qsizetype i = 0; i < params.size(); ++i) {
        const int index = int(i + 1);
        const QVariant& value = params[i];
        int code = SQLITE_OK;
        // This check comes before the type switch, so a null QString or QByteArray binds NULL
        // rather than an empty text or blob.
        if (isSqlNull(value)) {
            code = sqlite3_bind_null(statement, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::QByteArray: {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local array may go once
                // this case ends.
                const QByteArray bytes = value.toByteArray();
                // A zero-byte value stays a zero-byte blob, not NULL.
                code = bytes.isEmpty() ? sqlite3_bind_zeroblob(statement, index, 0)
                                       : sqlite3_bind_blob64(statement, index, bytes.constData(),
                                                             sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                // Every integral type, bool included, binds as a 64-bit integer; true binds 1.
                code = sqlite3_bind_int64(statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                code = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            default: {
                const QByteArray text = value.toString().toUtf8();
                code = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                           SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (code != SQLITE_OK)
            throw failure(file, code);
    }
}

} // namespace

// Steps one statement. A kept statement is reset and given back when the
// cursor goes, so a read leaves no lock or open answer behind; one of its
// own is finalized.
class SqliteStatements::Cursor final : public StatementCursor {
public:
    Cursor(sqlite3* file, sqlite3_stmt* statement, Kept* kept) : file_(file), statement_(statement), kept_(kept) {}
    ~Cursor() override
    {
        // Resetting ends the read and releases its lock, and clearing the bindings keeps old
        // values out of the next run. With busy set to false, run() may hand the statement out
        // again.
        if (kept_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
            kept_->busy = false;
        } else {
            sqlite3_finalize(statement_);
        }
    }

    bool next() override
    {
        // Once SQLITE_DONE or an error has been seen, no further step is made, since stepping a
        // finished statement would start it over.
        if (done_)
            return false;
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW)
            return true;
        done_ = true;
        if (code != SQLITE_DONE)
            throw failure(file_, code);
        // This is read only on completion, so rowsAffected() gives 0 for a statement stopped
        // early.
        changes_ = sqlite3_changes64(file_);
        return false;
    }
    int columnCount() const override { return sqlite3_column_count(statement_); }
    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(statement_, column)); }
    bool isNull(int column) const override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    QString text(int column) const override
    {
        // Calling sqlite3_column_text before sqlite3_column_bytes makes the byte count match the
        // UTF-8 form. A NULL column gives a null pointer, hence a null QString.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        if (!text)
            return {};
        return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(statement_, column); }
    QByteArray bytes(int column) const override
    {
        if (isNull(column))
            return {};
        const void* data = sqlite3_column_blob(statement_, column);
        const int size = sqlite3_column_bytes(statement_, column);
        // A zero-length blob comes back with a null data pointer, so it becomes an empty but
        // non-null array, unlike NULL above.
        return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray("", 0);
    }
    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return qlonglong(integer(column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        case SQLITE_BLOB:
            return bytes(column);
        case SQLITE_NULL:
            return {};
        default:
            return text(column);
        }
    }
    qint64 rowsAffected() override
    {
        // Any remaining rows are stepped through and discarded, so the statement reaches
        // SQLITE_DONE and changes_ is set.
        while (next()) {
        }
        return changes_;
    }

private:
    sqlite3* file_;
    sqlite3_stmt* statement_;
    Kept* kept_;
    bool done_ = false;
    qint64 changes_ = 0;
};

SqliteStatements::SqliteStatements(FileHandle file) : file_(std::move(file)) {}

SqliteStatements::~SqliteStatements()
{
    // This runs before file_ is destroyed, so every kept statement is finalized while the file is
    // still open.
    for (auto& [text, kept] : kept_)
        sqlite3_finalize(kept.statement);
}

sqlite3_stmt* SqliteStatements::prepare(const QString& sql, bool persistent)
{
    const QByteArray text = statementTextForFile(sql).toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(file_.get(), text.constData(), int(text.size()),
                                        persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (code != SQLITE_OK) {
        const DatabaseError error = failure(file_.get(), code);
        sqlite3_finalize(statement);
        throw error;
    }
    if (!statement)
        throw DatabaseError(QStringLiteral("the statement is empty"));
    return statement;
}

void SqliteStatements::dropIdle()
{
    // Busy entries stay, because a live Cursor points at them; erasing other entries of an
    // unordered_map leaves those pointers valid.
    std::erase_if(kept_, [](const auto& entry) {
        if (entry.second.busy)
            return false;
        sqlite3_finalize(entry.second.statement);
        return true;
    });
}

std::unique_ptr<StatementCursor> SqliteStatements::run(const QString& sql, const QVariantList& params, bool keep)
{
    Kept* kept = nullptr;
    sqlite3_stmt* statement = nullptr;
    auto found = kept_.find(sql);
    if (found != kept_.end() && !found->second.busy) {
        kept = &found->second;
        statement = kept->statement;
    } else {
        // A text that is kept but busy is prepared afresh and not kept, so its cursor finalizes
        // it. For example, two runs of one text while the first cursor is alive give one kept
        // statement and one one-off statement.
        const bool keepThis = keep && found == kept_.end();
        statement = prepare(sql, keepThis);
        if (keepThis) {
            // At 256 entries the idle ones are dropped before adding; when every entry is busy,
            // none go and the map grows past the limit.
            if (kept_.size() >= kMostKeptStatements)
                dropIdle();
            kept = &kept_.emplace(sql, Kept{statement, false}).first->second;
        }
    }
    if (kept)
        kept->busy = true;
    // The cursor is made before binding, so a failed bind still resets or finalizes the statement
    // as the cursor is destroyed.
    auto cursor = std::make_unique<Cursor>(file_.get(), statement, kept);
    bind(file_.get(), statement, params);
    return cursor;
}

std::vector<std::unique_ptr<StatementCursor>> SqliteStatements::runAll(const std::vector<StatementCall>& calls)
{
    std::vector<std::unique_ptr<StatementCursor>> cursors;
    cursors.reserve(calls.size());
    // A text repeated within calls finds the first call's statement busy and gets a one-off one.
    // If a run throws, the cursors already made are destroyed with the vector.
    for (const StatementCall& call : calls)
        cursors.push_back(run(call.sql, call.params, true));
    return cursors;
}

} // namespace tessaly
