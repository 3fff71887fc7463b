#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

class QWidget;

namespace tessaly {

class Clipboard;
class UserPort;
class FileChooser;
class Session;
class SoundOutput;

// Wires the main window's editing commands: the new-character and
// new-reading windows, shown modally over `window`, and the two settings.
class EditingWiring : public QObject {
    Q_OBJECT

public:
    EditingWiring(const MainWindowControls& controls, Session& session, UserPort& user,
                    const Clipboard& clipboard, FileChooser& chooser, SoundOutput& sound, QWidget* window);

private:
    void addCharacter();
    void addReading();

    QWidget* window_;
    Session& session_;
    UserPort& user_;
    const Clipboard& clipboard_;
    FileChooser& chooser_;
    SoundOutput& sound_;
};

} // namespace tessaly
