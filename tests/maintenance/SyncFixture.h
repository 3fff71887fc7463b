#pragma once

#include "maintenance/CopyRows.h"
#include "maintenance/SyncRun.h"
#include "storage/ScopedTransaction.h"
#include "session/Session.h"
#include "storage/Statements.h"
#include "support/TestDatabase.h"

#include <memory>
#include <ostream>
#include <vector>

namespace tessaly::sync {

inline std::string shown(const Text& v) { return v ? '"' + v->toStdString() + '"' : "NULL"; }
inline std::string shown(const SmallInt& v) { return v ? std::to_string(*v) : "NULL"; }
inline std::string shown(const Bytes& v) { return v ? std::to_string(v->size()) + " bytes" : "NULL"; }
inline void PrintTo(const Zidian1Row& r, std::ostream* os)
{
    *os << '{' << shown(r.xin) << ' ' << shown(r.pinyin) << ' ' << shown(r.yi) << ' ' << shown(r.li) << ' '
        << shown(r.kx) << ' ' << shown(r.gy) << ' ' << shown(r.yx) << '}';
}
inline void PrintTo(const Zidian2Row& r, std::ostream* os)
{
    *os << '{' << shown(r.xin) << ' ' << shown(r.yin) << ' ' << shown(r.intro) << ' ' << shown(r.du) << '}';
}
inline void PrintTo(const Zidian3Row& r, std::ostream* os)
{
    *os << '{' << shown(r.xin) << ' ' << shown(r.ci) << ' ' << shown(r.yin) << '}';
}
inline void PrintTo(const ConfigRow& r, std::ostream* os)
{
    *os << '{' << shown(r.qinjin) << ' ' << shown(r.ver) << ' ' << shown(r.slee) << '}';
}

} // namespace tessaly::sync

namespace tessaly::test {

// Rows written and read as the copy sees them, NULLs kept apart from empty values.
inline QVariant cell(const sync::Text& value) { return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString)); }
inline QVariant cell(const sync::SmallInt& value) { return value ? QVariant(int(*value)) : QVariant(QMetaType(QMetaType::Int)); }
inline QVariant cell(const sync::Bytes& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QByteArray));
}
inline sync::Text textAt(const StatementRow& r, int i)
{
    return r.value(i).isNull() ? sync::Text() : sync::Text(r.value(i).toString());
}
inline sync::SmallInt smallAt(const StatementRow& r, int i)
{
    return r.value(i).isNull() ? sync::SmallInt() : sync::SmallInt(qint16(r.value(i).toInt()));
}

inline void put(Database& db, const sync::Zidian1Row& row)
{
    db.insert(sql::kInsertEntry, {cell(row.xin), cell(row.pinyin), cell(row.yx), cell(row.yi), cell(row.li),
                                  cell(row.kx), cell(row.gy)});
}
inline void put(Database& db, const sync::Zidian2Row& row)
{
    db.insert(sql::kInsertReading, {cell(row.yin), cell(row.du), cell(row.xin), cell(row.intro)});
}
inline void put(Database& db, const sync::Zidian3Row& row)
{
    db.insert(sql::kInsertPhraseRule, {cell(row.xin), cell(row.ci), cell(row.yin)});
}
inline void put(Database& db, const sync::ConfigRow& row)
{
    db.insert(sql::kInsertConfig, {cell(row.ver), cell(row.qinjin), cell(row.slee)});
}

// Every row of a table in id order, ids left out: the two sides number rows apart.
inline std::vector<sync::Zidian1Row> entries(Database& db)
{
    std::vector<sync::Zidian1Row> rows;
    db.forEachRow(sql::kCopyReadEntries, {}, [&](const StatementRow& r) {
        rows.push_back({0, textAt(r, 1), textAt(r, 2), textAt(r, 3), textAt(r, 4), textAt(r, 5), textAt(r, 6),
                        smallAt(r, 7)});
    });
    return rows;
}
inline std::vector<sync::Zidian2Row> readings(Database& db)
{
    std::vector<sync::Zidian2Row> rows;
    db.forEachRow(sql::kCopyReadReadingsWithRecordings, {}, [&](const StatementRow& r) {
        rows.push_back({0, textAt(r, 1), textAt(r, 2), textAt(r, 3),
                        r.value(4).isNull() ? sync::Bytes() : sync::Bytes(r.value(4).toByteArray())});
    });
    return rows;
}
inline std::vector<sync::Zidian3Row> phraseRules(Database& db)
{
    std::vector<sync::Zidian3Row> rows;
    db.forEachRow(sql::kCopyReadPhraseRules, {},
               [&](const StatementRow& r) { rows.push_back({0, textAt(r, 1), textAt(r, 2), textAt(r, 3)}); });
    return rows;
}
inline std::vector<sync::ConfigRow> configRows(Database& db)
{
    std::vector<sync::ConfigRow> rows;
    db.forEachRow(sql::kCopyReadConfig, {},
               [&](const StatementRow& r) { rows.push_back({0, textAt(r, 1), textAt(r, 2), smallAt(r, 3)}); });
    return rows;
}

// Enough entries for zidian1 to span many pages of the local file, and a row
// in zidian2 and zidian3, for copies that fail part way.
inline constexpr int kPageFillingEntries = 1200;
inline void fillPages(Database& db)
{
    ScopedTransaction transaction(db);
    for (int i = 0; i < kPageFillingEntries; ++i)
        put(db, sync::Zidian1Row{0, QStringLiteral("字"), QStringLiteral("zi%1").arg(i), QString(200, QLatin1Char('x')),
                                 {}, {}, {}, sync::SmallInt(0)});
    put(db, sync::Zidian2Row{0, QStringLiteral("字"), QStringLiteral("zi1"), {}, {}});
    put(db, sync::Zidian3Row{0, QStringLiteral("字"), QStringLiteral("字词"), QStringLiteral("zi1")});
    transaction.commit();
}

// The tables a copy failed, each of which must say why.
inline QList<sync::Table> tablesOf(const QList<sync::FailedTable>& failed)
{
    QList<sync::Table> tables;
    for (const sync::FailedTable& table : failed) {
        EXPECT_FALSE(table.reason.isEmpty());
        tables << table.table;
    }
    return tables;
}

// A local file and a server database, the session pointing at both; the
// parameter is the direction of the copy under test.
class SyncTest : public ::testing::TestWithParam<sync::Direction> {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        local = std::make_unique<TestDictionary>(DatabaseKind::Local);
        remote = std::make_unique<TestDictionary>(DatabaseKind::Remote);
        session = std::make_unique<Session>(DataFolder(local->folder()), remote->settings());
    }

    bool localToRemote() const { return GetParam() == sync::Direction::LocalToRemote; }
    Database source() const { return localToRemote() ? local->open() : remote->open(); }
    Database target() const { return localToRemote() ? remote->open() : local->open(); }

    // One copy without questions: the tables listed, recordings as asked.
    sync::CopyResult copy(bool recordings, std::initializer_list<sync::Table> tables = {
                                               sync::Table::Zidian1, sync::Table::Zidian2, sync::Table::Zidian3,
                                               sync::Table::Config},
                          const std::function<void(const sync::CopyProgress&)>& progress = {})
    {
        return copyWithReport(recordings, tables, progress).result;
    }
    sync::SyncOutcome copyWithReport(bool recordings, std::initializer_list<sync::Table> tables,
                                     const std::function<void(const sync::CopyProgress&)>& progress = {})
    {
        sync::SyncConnections connections = sync::openSyncConnections(*session, GetParam());
        const std::vector<sync::Table> confirmed(tables);
        sync::CopyOptions options;
        options.copyRecordings = recordings;
        options.confirm = [confirmed](sync::Table table) {
            return std::find(confirmed.begin(), confirmed.end(), table) != confirmed.end();
        };
        options.progress = progress;
        return sync::copyBetween(connections, GetParam(), options);
    }

    std::unique_ptr<TestDictionary> local;
    std::unique_ptr<TestDictionary> remote;
    std::unique_ptr<Session> session;
};

inline std::string directionName(const ::testing::TestParamInfo<sync::Direction>& info)
{
    return info.param == sync::Direction::LocalToRemote ? "LocalToRemote" : "RemoteToLocal";
}

#define TESSALY_BOTH_DIRECTIONS \
    ::testing::Values(::tessaly::sync::Direction::LocalToRemote, ::tessaly::sync::Direction::RemoteToLocal)

} // namespace tessaly::test
