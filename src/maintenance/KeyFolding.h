#pragma once

#include "storage/Database.h"

#include <QString>

namespace tessaly::sync {

// How a database compares the text keys of the dictionary tables.
enum class KeyFolding {
    // The local file's NOCASE: only A-Z and a-z are folded.
    Ascii,
    // The server's citext: lower() of every character under the server's
    // UTF-8 locale, so letters such as Ǎ/ǎ, Ａ/ａ and the Kelvin sign fold too.
    Lower,
};

// The rule of the database kind whose table is looked up.
KeyFolding keyFoldingOf(DatabaseKind kind);

// `text` with every character replaced by the form the database compares;
// two keys match exactly when their folded texts are equal.
QString foldKey(const QString& text, KeyFolding folding);

} // namespace tessaly::sync
