#pragma once

#include <QString>

namespace tessaly {

// The desktop's file chooser. The window uses Qt's; tests answer by script.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Lets the user pick an existing file, starting in `folder`; `filter` as
    // Qt writes it ("录音 (*.wav)"). The absolute path, or the empty text on Cancel.
    virtual QString chooseFile(const QString& title, const QString& folder, const QString& filter) = 0;
};

} // namespace tessaly
