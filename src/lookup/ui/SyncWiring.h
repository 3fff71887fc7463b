#pragma once

#include "maintenance/SyncTexts.h"
#include "lookup/ui/MainWindowControls.h"

#include <QObject>

class QWidget;

namespace tessaly {

class Dialogs;
class MainWindowPort;
class Session;

// The Data menu's two copies between the server and the local file, with a
// progress dialog over `window`.
class SyncWiring : public QObject {
    Q_OBJECT

public:
    SyncWiring(MainWindowPort& port, const MainWindowControls& controls, Session& session, Dialogs& dialogs,
                 QWidget* window);

private:
    void copy(sync::Direction direction);

    MainWindowPort& port_;
    QWidget* window_;
    Session& session_;
    Dialogs& dialogs_;
};

} // namespace tessaly
