/*
 * Passes the text and the first settings version to the settings table.
 */
#include "editing/ScenarioText.h"

#include "storage/ConfigTable.h"

namespace tessaly {

void saveScenarioText(Database& database, const QString& text)
{
    ConfigTable(database).saveScenarioText(text, kFirstSettingsVersion);
}

} // namespace tessaly
