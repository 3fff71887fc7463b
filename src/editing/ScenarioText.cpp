#include "editing/ScenarioText.h"

#include "storage/Statements.h"

namespace tessaly {

void saveScenarioText(Database& database, const QString& text)
{
    // One key for the whole table: two first saves must not add two rows.
    database.findOrInsert(QStringLiteral("config"), QStringLiteral("first row"), sql::kFirstConfigId, {}, sql::kInsertScenarioConfig,
                          {kFirstSettingsVersion, text},
                          [&](qint64 id) { database.execute(sql::kSetScenarioText, {text, id}); });
}

} // namespace tessaly
