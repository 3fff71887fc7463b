#pragma once

#include "platform/Clipboard.h"

namespace tessaly {

// The desktop's clipboard.
class QtClipboard : public Clipboard {
public:
    QString text() const override;
};

} // namespace tessaly
