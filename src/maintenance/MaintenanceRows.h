#pragma once

#include "storage/EntryTable.h"
#include "storage/ReadingTable.h"

#include <QString>
#include <QStringList>

namespace tessaly {

// The right-hand pane's text for report lines held newest first: each line
// ends with CR LF.
QString reportPaneText(const QStringList& newestFirst);

} // namespace tessaly
