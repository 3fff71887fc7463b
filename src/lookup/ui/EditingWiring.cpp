/*
 * Connects the editing menu items. Adding a character or a reading opens a modal dialog over the
 * window and is guarded for editing work, while the latest-version and reading-gap settings ask
 * through the user port.
 */
#include "lookup/ui/EditingWiring.h"

#include "editing/SettingsDialogue.h"
#include "editing/ui/NewReadingDialog.h"
#include "editing/ui/NewCharacterDialog.h"
#include "ports/UserPort.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

EditingWiring::EditingWiring(const MainWindowControls& controls, Session& session, UserPort& user,
                                 const Clipboard& clipboard, FileChooser& chooser, SoundOutput& sound,
                                 QWidget* window)
    : QObject(window), window_(window), session_(session), user_(user), clipboard_(clipboard),
      chooser_(chooser), sound_(sound)
{
    const MainWindowActions& actions = controls.actions;
    // Only these two dialog commands are guarded for Work::Editing; the two settings below use
    // plain guarded().
    connect(actions.addCharacter, &QAction::triggered, this, guardedFor(user, session, Work::Editing, [this] { addCharacter(); }));
    connect(actions.addReading, &QAction::triggered, this, guardedFor(user, session, Work::Editing, [this] { addReading(); }));
    connect(actions.setLatestVersion, &QAction::triggered, this,
            guarded(user, [this] { askLatestVersion(session_, user_); }));
    connect(actions.setReadingGap, &QAction::triggered, this,
            guarded(user, [this] { askReadingGap(session_, user_); }));
}

// Each opening starts with empty boxes: the window lives only while it is shown.
void EditingWiring::addCharacter()
{
    NewCharacterDialog form(session_, user_, clipboard_, window_);
    form.exec();
}

void EditingWiring::addReading()
{
    // Unlike the character dialog, this one also takes the file chooser and the sound output.
    NewReadingDialog form(session_, user_, clipboard_, chooser_, sound_, window_);
    form.exec();
}

} // namespace tessaly
