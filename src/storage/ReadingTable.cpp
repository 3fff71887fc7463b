/*
 * Reads and writes zidian2 rows through Database, with each query's columns mapped by position
 * onto ReadingRow. Single lookups and the key-locked writes (findOrAdd, storeRecording,
 * addMissing) go through the statements in sql. The whole-table copy (all, insertAll, updateAll)
 * goes through a TableColumns description whose recording column can be dropped. Column indexes in
 * each lambda must follow the select list of the statement it reads.
 */
#include "storage/ReadingTable.h"

#include "storage/LikePattern.h"
#include "storage/Statements.h"
#include "storage/TableColumns.h"
#include "storage/TextBatch.h"

namespace tessaly {

namespace {

// The table name used as the lock-key namespace by findOrInsert and lockKeys.
const QString kTable = QStringLiteral("zidian2");
const QLatin1String kRecording{"du"};

const TableColumns& columns()
{
    // The column order xin, yin, intro, du must match the order of the values that valuesOf binds.
    static const TableColumns table{
        QLatin1String("zidian2"),
        {{QLatin1String("xin"), QLatin1String("text")}, {QLatin1String("yin"), QLatin1String("text")},
         {QLatin1String("intro"), QLatin1String("text")}, {kRecording, QLatin1String("bytea")}}};
    return table;
}

// The values of one row in column order: characters, reading, intro, recording.
QVariantList valuesOf(const ReadingRow& r)
{
    return {boundText(r.characters), boundText(r.reading), boundText(r.intro), boundBytes(r.recording)};
}

} // namespace

std::optional<ReadingRow> ReadingTable::firstOf(const QString& reading)
{
    std::optional<ReadingRow> first;
    // id, yin, xin, du
    database_.forEachRow(sql::kFirstRowOfReading, {reading}, [&first](const StatementRow& r) {
        // The select gives id, yin, xin, du, so column 2 fills characters and column 1 fills
        // reading; intro stays null.
        first = ReadingRow{r.integer(0), optionalText(r, 2), optionalText(r, 1), {}, optionalBytes(r, 3)};
    });
    return first;
}

std::optional<qint64> ReadingTable::firstIdOf(const QString& reading)
{
    const QVariant id = database_.scalar(sql::kFirstIdOfReading, {reading});
    // No matching row gives a null scalar, which becomes nullopt rather than id 0.
    return id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong());
}

QStringList ReadingTable::namesWithPrefix(const QString& prefix)
{
    QStringList names;
    // The prefix goes through likePrefixPattern rather than being bound as it is.
    database_.forEachRow(sql::kReadingNamesWithPrefix, {likePrefixPattern(prefix)},
                         [&names](const StatementRow& row) { names << row.text(0); });
    return names;
}

QHash<QString, QByteArray> ReadingTable::recordingsOf(const QStringList& readings)
{
    QHash<QString, QByteArray> recordings;
    forEachOfTexts(database_, sql::kRecordingsOfReadings, readings, [&](const QString& reading, const StatementRow& row) {
        // Rows whose recording column is null are skipped, so a reading without a recording has no
        // key in the hash.
        if (!row.isNull(1))
            recordings.insert(reading, row.bytes(1));
    });
    return recordings;
}

Database::FoundOrInserted ReadingTable::findOrAdd(const ReadingRow& row, const std::function<void(qint64 id)>& whenFound)
{
    const QString reading = row.reading.value_or(QString());
    // A row with a null reading is looked up and locked under an empty string.
    return database_.findOrInsert(kTable, reading, sql::kFirstIdOfReading, {reading}, sql::kInsertReading,
                                  {boundText(row.reading), QVariant(), boundText(row.characters), boundText(row.intro)},
                                  whenFound);
}

void ReadingTable::overwriteTexts(qint64 id, const NullableText& intro, const NullableText& characters)
{
    database_.execute(sql::kUpdateReadingTexts, {boundText(intro), boundText(characters), id});
}

void ReadingTable::storeRecording(const QString& reading, const QByteArray& bytes)
{
    // A new row gets the reading and bytes; a found row gets them through kSetRecording with its
    // id, inside the same findOrInsert call.
    database_.findOrInsert(kTable, reading, sql::kFirstIdOfReading, {reading}, sql::kInsertRecording, {reading, bytes},
                           [&](qint64 id) { database_.execute(sql::kSetRecording, {reading, bytes, id}); });
}

void ReadingTable::setRecording(qint64 id, const QByteArray& bytes)
{
    database_.execute(sql::kSetRecordingOfRow, {bytes, id});
}

void ReadingTable::forEachRecording(const std::function<void(const ReadingRow&)>& visit)
{
    database_.forEachRow(sql::kRecordingsInOrder, {}, [&visit](const StatementRow& r) {
        visit(ReadingRow{r.integer(0), {}, optionalText(r, 1), {}, optionalBytes(r, 2)});
    });
}

void ReadingTable::lockReadings(const QStringList& readings) { database_.lockKeys(kTable, readings); }

std::vector<ReadingRow> ReadingTable::listsInOrder()
{
    std::vector<ReadingRow> readings;
    // id, yin, xin
    database_.forEachRow(sql::kReadingListsForMaintenance, {}, [&readings](const StatementRow& r) {
        readings.push_back({r.integer(0), optionalText(r, 2), optionalText(r, 1), {}, {}});
    });
    return readings;
}

int ReadingTable::setCharacters(const QList<std::pair<qint64, QString>>& lists)
{
    QVariantList values;
    for (const auto& [id, characters] : lists)
        values << id << characters;
    // The pairs are flattened into one parameter list: for example, (7, "a") and (9, "b") bind 7,
    // "a", 9, "b" to a statement built for two rows.
    return database_.execute(sql::withRows(sql::kSetReadingLists, sql::kListUpdateRow, lists.size()), values);
}

QStringList ReadingTable::allNames()
{
    QStringList names;
    database_.forEachRow(sql::kAllReadingNames, {}, [&names](const StatementRow& row) { names << row.text(0); });
    return names;
}

qint64 ReadingTable::addMissing(const QStringList& readings)
{
    // The keys are locked before the insert, so two writers adding the same reading cannot both
    // find it missing.
    database_.lockKeys(kTable, readings);
    QVariantList values;
    for (const QString& reading : readings)
        values << reading;
    return database_.execute(sql::withRows(sql::kInsertReadingsIfMissing, sql::kImportReadingRow, readings.size()),
                             values);
}

std::vector<ReadingRow> ReadingTable::all(bool withRecordings)
{
    // Without the recording column, the read stops at intro and column 4 is never read.
    const TableColumns read = withRecordings ? columns() : columns().without(kRecording);
    return read.readAll<ReadingRow>(database_, [withRecordings](const StatementRow& r) {
        // Columns arrive as id, xin, yin, intro and then du, which is the order of the ReadingRow
        // fields.
        return ReadingRow{r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalText(r, 3),
                          withRecordings ? optionalBytes(r, 4) : NullableBytes()};
    });
}

void ReadingTable::insertAll(const std::vector<ReadingRow>& rows) { columns().insertRows(database_, rows, valuesOf); }

void ReadingTable::updateAll(const std::vector<ReadingRow>& rows, bool withRecordings)
{
    // The recording is the last column: left out, the rows keep theirs.
    (withRecordings ? columns() : columns().without(kRecording)).updateRows(database_, rows, valuesOf);
}

} // namespace tessaly
