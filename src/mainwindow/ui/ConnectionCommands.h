#pragma once

#include "mainwindow/ui/Form1Controls.h"

#include <QObject>

namespace tessaly {

class Dialogs;
class Session;

// The Connection menu and its ticks, and the row count that checks the connection.
class ConnectionCommands : public QObject {
    Q_OBJECT

public:
    ConnectionCommands(const MainWindowControls& controls, Session& session, Dialogs& dialogs, QObject* parent);

private:
    void showTicks();

    const MainWindowControls& controls_;
    Session& session_;
};

} // namespace tessaly
