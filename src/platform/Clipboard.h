#pragma once

#include <QString>

namespace tessaly {

// The text on the system clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
};

} // namespace tessaly
