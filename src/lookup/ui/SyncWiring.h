#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class Session;
class UserPort;

// The Data menu's two copies between the server and the local file.
class SyncWiring : public QObject {
    Q_OBJECT

public:
    SyncWiring(const MainWindowControls& controls, Session& session, UserPort& user, QObject* parent);
};

} // namespace tessaly
