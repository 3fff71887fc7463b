#pragma once

#include "storage/Database.h"

#include <QString>

namespace tessaly {

// The version a settings row made here announces.
inline const QString kFirstSettingsVersion = QStringLiteral("1.0");

// Stores the scenario view's text in the first settings row, adding the row
// (with version kFirstSettingsVersion) when there is none. Throws DatabaseError.
void saveScenarioText(Database& database, const QString& text);

} // namespace tessaly
