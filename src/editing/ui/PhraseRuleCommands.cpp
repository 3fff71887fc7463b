#include "editing/ui/PhraseRuleCommands.h"

#include "editing/ui/Form2.h"
#include "ports/MainWindowPort.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

PhraseRuleCommands::PhraseRuleCommands(MainWindowPort& port, QAction* menuEntry, Session& session, Dialogs& dialogs,
                                       Clipboard& clipboard, SoundOutput& sound, QWidget* mainWindow)
    : QObject(mainWindow), port_(port), session_(session), dialogs_(dialogs), clipboard_(clipboard), sound_(sound),
      mainWindow_(mainWindow)
{
    connect(menuEntry, &QAction::triggered, this, guarded(dialogs, [this] { open(); }));
}

void PhraseRuleCommands::open()
{
    // A window of its own beside the main one, owned by it so that it goes with it.
    if (!window_)
        window_ = new Form2(session_, dialogs_, clipboard_, sound_, mainWindow_);
    window_->setPhrase(port_.paneSelection());
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace tessaly
