/*
 * Connects the create-polyphone and save-scenario menu actions to this object's methods, guarded
 * as Editing and Administering work respectively. createPolyphone takes the first character of
 * Text1 and the pane's selection, and after a success clicks the look-up button so the new reading
 * shows. saveScenario stores the scenario view first when it is the one on screen, then saves that
 * view's text.
 */
#include "lookup/ui/PaneEditWiring.h"

#include "base/Text.h"
#include "editing/PaneEditing.h"
#include "ports/UserPort.h"
#include "ports/MainWindowPort.h"
#include "widgets/CommandGuard.h"
#include "widgets/ReadingSlots.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

PaneEditWiring::PaneEditWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                                   UserPort& user, QObject* parent)
    : QObject(parent), window_(window), controls_(controls), session_(session), user_(user)
{
    connect(controls.actions.createPolyphone, &QAction::triggered, this,
            guardedFor(user, session, Work::Editing, [this] { createPolyphone(); }));
    connect(controls.actions.saveScenario, &QAction::triggered, this, guardedFor(user, session, Work::Administering, [this] { saveScenario(); }));
}

void PaneEditWiring::createPolyphone()
{
    // Without a lookup shown there is no character to add to.
    if (!controls_.readingSlots->isShown(0))
        return;
    if (createPolyphoneFromSelection(session_, user_, firstCharacter(controls_.characterBox->text()),
                                     window_.paneSelection()))
        controls_.buttons.lookUp->click();
}

void PaneEditWiring::saveScenario()
{
    // Stored first so edits still in the pane reach viewText; in any other view the text last
    // stored for the scenario is saved.
    if (window_.currentView() == PaneView::Scenario)
        window_.saveCurrentView();
    tessaly::saveScenario(session_, user_, window_.viewText(PaneView::Scenario));
}

} // namespace tessaly
