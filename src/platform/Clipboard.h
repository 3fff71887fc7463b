#pragma once

#include <QString>

namespace tessaly {

// The text on the system clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
};

// A clipboard holding whatever a test puts there.
class FixedClipboard : public Clipboard {
public:
    QString text() const override { return content; }
    QString content;
};

} // namespace tessaly
