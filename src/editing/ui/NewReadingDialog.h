#pragma once

#include "editing/ui/EditingBoxes.h"
#include "widgets/WindowUserPort.h"

#include <QDialog>

namespace tessaly {

class Clipboard;
class FileChooser;
class Session;
class SoundOutput;

// Adds or edits a reading and uploads its recording; its listen button plays
// the stored recording. Modal; closes when a close question is answered Yes.
class NewReadingDialog : public QDialog {
    Q_OBJECT

public:
    NewReadingDialog(Session& session, Dialogs& dialogs, const Clipboard& clipboard, FileChooser& chooser, SoundOutput& sound,
          QWidget* parent = nullptr);

private:
    void save();
    void listen();

    Session& session_;
    WindowUserPort user_;
    FileChooser& chooser_;
    SoundOutput& sound_;
    EditingBoxes boxes_;
};

} // namespace tessaly
