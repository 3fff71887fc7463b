#pragma once

#include <QChar>
#include <QStringList>

namespace tessaly {

// The lock key of a row found by several columns: their values joined by the
// unit separator, which typed texts do not hold, so different rows rarely share a lock.
inline QString rowKey(const QStringList& values) { return values.join(QChar(0x1f)); }

} // namespace tessaly
