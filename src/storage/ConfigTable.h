#pragma once

#include "storage/ColumnValues.h"
#include "storage/Database.h"

#include <optional>
#include <vector>

namespace tessaly {

// A config row: the settings every user shares. Readers take the first row.
struct ConfigRow {
    qint64 id = 0;
    NullableText scenarioText; // qinjin: the scenario view's text
    NullableText version;      // ver: the latest version of the program announced
    NullableSmallInt gap;      // slee: milliseconds between syllables read aloud
    bool operator==(const ConfigRow&) const = default;
};

// The settings (config) as features read and write them. Throws DatabaseError.
class ConfigTable {
public:
    explicit ConfigTable(Database& database) : database_(database) {}

    std::optional<ConfigRow> first();
    // The first row's scenario text and announced version.
    NullableText scenarioText();
    NullableText latestVersion();
    // Set on every row; give the rows touched (none without a row).
    int setLatestVersion(const QString& version);
    int setReadingGap(qint16 gap);
    // Stores the scenario text in the first row, adding a row announcing
    // `newRowVersion` when there is none; two first saves never add two rows.
    void saveScenarioText(const QString& text, const QString& newRowVersion);

    // Every row in id order, and whole rows added or rewritten (the copy's reads and writes).
    std::vector<ConfigRow> all();
    void insertAll(const std::vector<ConfigRow>& rows);
    void updateAll(const std::vector<ConfigRow>& rows);

private:
    Database& database_;
};

} // namespace tessaly
