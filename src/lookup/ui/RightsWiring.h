#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class Session;
class WindowUserPort;

// Offers only what the login may do: on a server set up with roles, the menu
// entries and buttons of work its role does not allow are disabled, and the
// title names the login and its role. Shown again whenever the database is
// switched; elsewhere everything stays offered, as before roles.
class RightsWiring : public QObject {
    Q_OBJECT

public:
    RightsWiring(const MainWindowControls& controls, Session& session, WindowUserPort& user, QObject* parent);

    void show();

private:
    const MainWindowControls& controls_;
    Session& session_;
    WindowUserPort& user_;
};

} // namespace tessaly
