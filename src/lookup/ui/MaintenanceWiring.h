#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class MainWindowPort;
class Session;
class UserPort;

// The administrator's maintenance jobs of the Data menu.
class MaintenanceWiring : public QObject {
    Q_OBJECT

public:
    MaintenanceWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session, UserPort& user,
                      QObject* parent);
};

} // namespace tessaly
