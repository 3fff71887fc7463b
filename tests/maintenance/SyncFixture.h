/*
 * Helpers for copy tests between a local file and a server database. They provide gtest printers
 * for the four row types, writers and readers that keep NULL apart from empty values, a filler
 * that makes zidian1 large, and a fixture parameterised by copy direction. A test writes rows into
 * source() with put, runs copy or copyWithReport, and reads target() back without ids to compare.
 * SetUp creates the two dictionaries and the session that source(), target() and the copies all
 * rely on.
 */
#pragma once

#include "storage/ConfigTable.h"
#include "storage/EntryTable.h"
#include "storage/PhraseRuleTable.h"
#include "storage/ReadingTable.h"
#include "maintenance/SyncRun.h"
#include "storage/ScopedTransaction.h"
#include "session/Session.h"
#include "support/TestStatements.h"
#include "support/TestDatabase.h"

#include <memory>
#include <ostream>
#include <vector>

namespace tessaly::sync {

inline std::string shown(const NullableText& v) { return v ? '"' + v->toStdString() + '"' : "NULL"; }
inline std::string shown(const NullableSmallInt& v) { return v ? std::to_string(*v) : "NULL"; }
// Binary recordings print only their length, which keeps failure messages short.
inline std::string shown(const NullableBytes& v) { return v ? std::to_string(v->size()) + " bytes" : "NULL"; }
inline void PrintTo(const EntryRow& r, std::ostream* os)
{
    *os << '{' << shown(r.character) << ' ' << shown(r.reading) << ' ' << shown(r.meaning) << ' ' << shown(r.examples)
        << ' ' << shown(r.kangxi) << ' ' << shown(r.guangyun) << ' ' << shown(r.priority) << '}';
}
inline void PrintTo(const ReadingRow& r, std::ostream* os)
{
    *os << '{' << shown(r.characters) << ' ' << shown(r.reading) << ' ' << shown(r.intro) << ' ' << shown(r.recording) << '}';
}
inline void PrintTo(const PhraseRuleRow& r, std::ostream* os)
{
    *os << '{' << shown(r.character) << ' ' << shown(r.phrase) << ' ' << shown(r.reading) << '}';
}
inline void PrintTo(const ConfigRow& r, std::ostream* os)
{
    *os << '{' << shown(r.scenarioText) << ' ' << shown(r.version) << ' ' << shown(r.gap) << '}';
}

} // namespace tessaly::sync

namespace tessaly::test {

// Rows written and read as the copy sees them, NULLs kept apart from empty values.
inline QVariant cell(const NullableText& value) { return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString)); }
// A NULL becomes a null QVariant that still carries the column's type, unlike a default QVariant,
// which has none.
inline QVariant cell(const NullableSmallInt& value) { return value ? QVariant(int(*value)) : QVariant(QMetaType(QMetaType::Int)); }
inline QVariant cell(const NullableBytes& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QByteArray));
}
inline void put(Database& db, const EntryRow& row)
{
    // Values follow the statement's column order, in which priority comes third, not last as in
    // the struct.
    db.insert(sql::kInsertEntry, {cell(row.character), cell(row.reading), cell(row.priority), cell(row.meaning),
                                  cell(row.examples), cell(row.kangxi), cell(row.guangyun)});
}
inline void put(Database& db, const ReadingRow& row)
{
    // The statement takes the reading first and the recording second, an order that differs from
    // the struct's.
    db.insert(sql::kInsertReading, {cell(row.reading), cell(row.recording), cell(row.characters), cell(row.intro)});
}
inline void put(Database& db, const PhraseRuleRow& row)
{
    db.insert(sql::kInsertPhraseRule, {cell(row.character), cell(row.phrase), cell(row.reading)});
}
inline void put(Database& db, const ConfigRow& row)
{
    db.insert(sql::kInsertConfig, {cell(row.version), cell(row.scenarioText), cell(row.gap)});
}

// Every row of a table in id order, ids left out: the two sides number rows apart.
inline std::vector<EntryRow> entries(Database& db)
{
    std::vector<EntryRow> rows;
    db.forEachRow(sql::kTestReadEntries, {}, [&](const StatementRow& r) {
        // Column 0 is not read and every id is set to 0, so rows from the two sides compare equal
        // whenever their contents match.
        rows.push_back({0, optionalText(r, 1), optionalText(r, 2), optionalText(r, 3), optionalText(r, 4),
                        optionalText(r, 5), optionalText(r, 6), optionalSmallInt(r, 7)});
    });
    return rows;
}
inline std::vector<ReadingRow> readings(Database& db)
{
    std::vector<ReadingRow> rows;
    db.forEachRow(sql::kTestReadReadings, {}, [&](const StatementRow& r) {
        rows.push_back({0, optionalText(r, 1), optionalText(r, 2), optionalText(r, 3), optionalBytes(r, 4)});
    });
    return rows;
}
inline std::vector<PhraseRuleRow> phraseRules(Database& db)
{
    std::vector<PhraseRuleRow> rows;
    db.forEachRow(sql::kTestReadPhraseRules, {}, [&](const StatementRow& r) {
        rows.push_back({0, optionalText(r, 1), optionalText(r, 2), optionalText(r, 3)});
    });
    return rows;
}
inline std::vector<ConfigRow> configRows(Database& db)
{
    std::vector<ConfigRow> rows;
    db.forEachRow(sql::kTestReadConfig, {}, [&](const StatementRow& r) {
        rows.push_back({0, optionalText(r, 1), optionalText(r, 2), optionalSmallInt(r, 3)});
    });
    return rows;
}

// Enough entries for zidian1 to span many pages of the local file, and a row
// in zidian2 and zidian3, for copies that fail part way.
inline constexpr int kPageFillingEntries = 1200;
inline void fillPages(Database& db)
{
    // All inserts share one transaction, which is committed only after the last row is written.
    ScopedTransaction transaction(db);
    for (int i = 0; i < kPageFillingEntries; ++i)
        put(db, EntryRow{0, QStringLiteral("字"), QStringLiteral("zi%1").arg(i), QString(200, QLatin1Char('x')),
                                 {}, {}, {}, NullableSmallInt(0)});
    put(db, ReadingRow{0, QStringLiteral("字"), QStringLiteral("zi1"), {}, {}});
    put(db, PhraseRuleRow{0, QStringLiteral("字"), QStringLiteral("字词"), QStringLiteral("zi1")});
    transaction.commit();
}

// The tables a copy failed, each of which must say why.
inline QList<sync::Table> tablesOf(const QList<sync::FailedTable>& failed)
{
    QList<sync::Table> tables;
    for (const sync::FailedTable& table : failed) {
        // The check runs per table, so any failed table with an empty reason fails the test, while
        // the list is still returned.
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
        // The remote-kind requirement is checked before the dictionaries and the session below are
        // made.
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        local = std::make_unique<TestDictionary>(DatabaseKind::Local);
        remote = std::make_unique<TestDictionary>(DatabaseKind::Remote);
        // The session gets the local file's folder and the remote side's settings, so it points at
        // both.
        session = std::make_unique<Session>(DataFolder(local->folder()), remote->settings());
    }

    bool localToRemote() const { return GetParam() == sync::Direction::LocalToRemote; }
    // The parameter decides which dictionary is the source and which the target, so one test body
    // covers both directions.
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
        // confirm says yes only for the tables in the list and no for every other table
        // copyBetween asks about.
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
    // Gives each instantiated test a readable direction name as its suffix, not a parameter index.
    return info.param == sync::Direction::LocalToRemote ? "LocalToRemote" : "RemoteToLocal";
}

// Expands to both copy directions as gtest parameter values.
#define TESSALY_BOTH_DIRECTIONS \
    ::testing::Values(::tessaly::sync::Direction::LocalToRemote, ::tessaly::sync::Direction::RemoteToLocal)

} // namespace tessaly::test
