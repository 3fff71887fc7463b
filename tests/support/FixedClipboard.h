#pragma once

#include "platform/Clipboard.h"

namespace tessaly {

// A clipboard holding whatever a test puts there.
class FixedClipboard : public Clipboard {
public:
    QString text() const override { return content; }
    QString content;
};

} // namespace tessaly
