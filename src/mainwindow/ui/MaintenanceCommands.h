#pragma once

#include "mainwindow/ui/Form1Controls.h"

#include <QObject>

namespace tessaly {

class Dialogs;
class MainWindowPort;
class Session;

// The administrator's maintenance jobs of the Data menu.
class MaintenanceCommands : public QObject {
    Q_OBJECT

public:
    MaintenanceCommands(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                        Dialogs& dialogs, QObject* parent);

private:
    // Clears every reading priority.
    void resetPriorities();

    MainWindowPort& window_;
    Session& session_;
    Dialogs& dialogs_;
};

} // namespace tessaly
