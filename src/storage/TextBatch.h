#pragma once

#include "storage/Database.h"

#include <QLatin1String>
#include <QStringList>
#include <functional>

namespace tessaly {

// Runs a sentence-loading statement for `texts` in as few statements as the
// limit on bound values allows, and hands each row to `visit` with the text it
// answers (the row's first column gives it back as bound).
void forEachOfTexts(Database& database, QLatin1String statement, const QStringList& texts,
                    const std::function<void(const QString& text, const StatementRow& row)>& visit);

} // namespace tessaly
