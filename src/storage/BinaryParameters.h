#pragma once

#include <QString>
#include <QVariant>

namespace tessaly {

// Runs `sql` ("?" for each value) on the server connection that `handle` (the
// driver's handle, a PGconn*) holds, texts and numbers sent as text and byte
// arrays in binary. Gives the rows touched; throws DatabaseError.
int executeWithBinaryParameters(const QVariant& handle, const QString& sql, const QVariantList& params);

} // namespace tessaly
