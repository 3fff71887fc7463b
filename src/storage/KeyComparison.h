#pragma once

#include <QString>

namespace tessaly {

// The statements write each side of a text key comparison in braces:
// "{xin}={?}", "{yin} like {?}". Keys compare ignoring ASCII letter case only.
// The local file's key columns are NOCASE, which does exactly that, so there
// the braces just go and the column's collation (and index) decides. The
// server's key columns are plain text, so both sides go through ascii_lower()
// (resources/schema/postgres-keys.sql), the expression its indexes are built on.
QString keyComparisonsForFile(const QString& sql);
QString keyComparisonsForServer(const QString& sql);

} // namespace tessaly
