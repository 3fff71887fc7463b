#pragma once

#include "connection/FirstStart.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace tessaly {

class Dialogs;

// Asks for a shared server's address and login and tries them; accepted only
// once a connection worked.
class ServerChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ServerChoiceDialog(Dialogs& dialogs, QWidget* parent = nullptr);

    ServerChoice choice() const;

private:
    void tryConnecting();

    Dialogs& dialogs_;
    QLineEdit* host_;
    QSpinBox* port_;
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* password_;
};

} // namespace tessaly
