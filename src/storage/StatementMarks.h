#pragma once

#include <QString>

namespace tessaly {

// The statements hold two marks that each database reads its own way.
// - Each side of a text key comparison is written in braces: "{xin}={?}",
//   "{yin} like {?}". Keys compare ignoring ASCII letter case only. The local
//   file's key columns are NOCASE, which does exactly that, so there the
//   braces just go and the column's collation (and index) decides. The
//   server's key columns are plain text, so both sides go through
//   ascii_lower() (resources/schema/postgres-keys.sql), the expression its
//   indexes are built on.
// - A bound value is "?": SQLite's own form; the server's is "$1", "$2", ...
// A mark counts only in the statement's own text. Inside a quoted name or
// value (a login's name the server quoted, say), a dollar-quoted body or a
// comment, braces and "?" are text and stay as they are.
QString statementTextForFile(const QString& sql);
QString statementTextForServer(const QString& sql);

} // namespace tessaly
