#pragma once

#include "base/Error.h"

namespace tessaly {

// An edit the program will not make as given; the message says why, and
// nothing was written for it.
class EditingRefusal : public Error {
public:
    using Error::Error;
};

} // namespace tessaly
