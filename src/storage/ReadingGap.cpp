/*
 * Reads the syllable gap from config as one scalar and falls back to kDefaultReadingGap when the
 * value is null, is not a number or lies outside the qint16 range.
 */
#include "storage/ReadingGap.h"

#include "storage/Statements.h"
#include "storage/Version.h"

#include <limits>

namespace tessaly {

qint16 readReadingGap(Database& database)
{
    const QVariant value = database.scalar(sql::kReadingGap);
    bool ok = false;
    const qlonglong gap = value.toLongLong(&ok);
    if (value.isNull() || !ok || gap < std::numeric_limits<qint16>::min()
        || gap > std::numeric_limits<qint16>::max())
        return kDefaultReadingGap;
    return static_cast<qint16>(gap);
}

} // namespace tessaly
