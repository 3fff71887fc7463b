#pragma once

#include "base/Error.h"

namespace tessaly {

// A failed open, statement or save; the text is the database's own message.
class DatabaseError : public Error {
public:
    using Error::Error;
    // The database's own message, trimmed; one that says nothing still says
    // that the database failed.
    static DatabaseError fromMessage(const QString& message)
    {
        const QString text = message.trimmed();
        return DatabaseError(text.isEmpty() ? QStringLiteral("unknown database error") : text);
    }
};

} // namespace tessaly
