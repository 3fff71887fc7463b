#pragma once

#include "connection/FirstStart.h"

#include <QDialog>

class QCommandLinkButton;

namespace tessaly {

class Dialogs;

// Offered when the window starts on a folder without a dictionary: build one
// from the open data installed here, start an empty one, or connect to a
// shared server. Accepted once one of them is in place; rejected when the
// person closes it, and then the program ends as it did before.
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    FirstStartDialog(const DataFolder& folder, const OpenDataSources& sources, Dialogs& dialogs,
                     PasswordStore& keyring, QWidget* parent = nullptr);

private:
    void createFromOpenData();
    void createEmpty();
    void connectToServer();

    DataFolder folder_;
    OpenDataSources sources_;
    Dialogs& dialogs_;
    PasswordStore& keyring_;
};

} // namespace tessaly
