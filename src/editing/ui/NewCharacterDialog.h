#pragma once

#include "editing/ui/EditingBoxes.h"
#include "widgets/WindowUserPort.h"

#include <QDialog>

namespace tessaly {

class Clipboard;
class Session;

// Adds one character entry, or overwrites the fields of the entry with the
// same character and reading. Modal; closes after a save.
class NewCharacterDialog : public QDialog {
    Q_OBJECT

public:
    NewCharacterDialog(Session& session, Dialogs& dialogs, const Clipboard& clipboard, QWidget* parent = nullptr);

private:
    void save();

    Session& session_;
    WindowUserPort user_;
    EditingBoxes boxes_;
};

} // namespace tessaly
