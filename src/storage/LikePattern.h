#pragma once

#include <QString>

namespace tessaly {

// A LIKE pattern matching every text that begins with `prefix` as typed: the
// wildcards % and _ and the escape character itself match only themselves.
// Use with "like ? escape '\'".
QString likePrefixPattern(const QString& prefix);
// The same for texts that contain `part` anywhere.
QString likeContainsPattern(const QString& part);

} // namespace tessaly
