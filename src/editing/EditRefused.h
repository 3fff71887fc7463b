#pragma once

#include "base/Error.h"

namespace tessaly {

// An edit the program will not make, with the reason for the editor; nothing
// has been written when it is thrown.
class EditRefused : public Error {
public:
    using Error::Error;
};

} // namespace tessaly
