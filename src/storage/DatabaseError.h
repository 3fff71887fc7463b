#pragma once

#include "base/Error.h"

namespace tessaly {

// A failed open, statement or save; the text is the database's own message.
class DatabaseError : public Error {
public:
    using Error::Error;
};

} // namespace tessaly
