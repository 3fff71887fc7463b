#pragma once

#include "platform/FileChooser.h"

namespace tessaly {

// The native file chooser, over the active window.
class QtFileChooser : public FileChooser {
public:
    QString chooseFile(const QString& title, const QString& folder, const QString& filter) override;
};

} // namespace tessaly
