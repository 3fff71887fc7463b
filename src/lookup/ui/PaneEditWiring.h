#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class UserPort;
class MainWindowPort;
class Session;

// Edits made straight from the right-hand pane: a new reading of the
// looked-up character from a reading selected in its meaning text, and the
// scenario view's text saved as the one start-up loads.
class PaneEditWiring : public QObject {
    Q_OBJECT

public:
    PaneEditWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session, UserPort& user,
                     QObject* parent);

    void createPolyphone();
    void saveScenario();

private:
    MainWindowPort& window_;
    const MainWindowControls& controls_;
    Session& session_;
    UserPort& user_;
};

} // namespace tessaly
