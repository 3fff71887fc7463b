#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class UserPort;
class Session;

// The Connection menu and its ticks, and the row count that checks the connection.
class ConnectionWiring : public QObject {
    Q_OBJECT

public:
    ConnectionWiring(const MainWindowControls& controls, Session& session, UserPort& user, QObject* parent);

private:
    void showTicks();

    const MainWindowControls& controls_;
    Session& session_;
};

} // namespace tessaly
