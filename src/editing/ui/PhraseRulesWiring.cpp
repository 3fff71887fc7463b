#include "editing/ui/PhraseRulesWiring.h"

#include "editing/ui/PhraseRulesWindow.h"
#include "ports/MainWindowPort.h"
#include "ports/UserPort.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

PhraseRulesWiring::PhraseRulesWiring(MainWindowPort& port, QAction* menuEntry, Session& session, UserPort& user,
                                       Clipboard& clipboard, SoundOutput& sound, QWidget* mainWindow)
    : QObject(mainWindow), port_(port), session_(session), user_(user), clipboard_(clipboard), sound_(sound),
      mainWindow_(mainWindow)
{
    connect(menuEntry, &QAction::triggered, this, guardedFor(user, session, Work::Editing, [this] { open(); }));
}

void PhraseRulesWiring::open()
{
    // A window of its own beside the main one, owned by it so that it goes with it.
    if (!window_)
        window_ = new PhraseRulesWindow(session_, user_, clipboard_, sound_, mainWindow_);
    window_->setPhrase(port_.paneSelection());
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace tessaly
