/*
 * Enables or disables the editing and administration menu actions, and the set-common-reading
 * button, by whether the session refuses that work on the current database. It also sets the login
 * caption from that database's rights. show runs once in the constructor and again after each
 * switch of connection, so the enabled states always match the database in use.
 */
#include "lookup/ui/RightsWiring.h"

#include "session/Session.h"
#include "widgets/WindowUserPort.h"

#include <QAction>
#include <QPushButton>
#include <utility>

namespace tessaly {

RightsWiring::RightsWiring(const MainWindowControls& controls, Session& session, WindowUserPort& user,
                           QObject* parent)
    : QObject(parent), controls_(controls), session_(session), user_(user)
{
    // Made after the connection menu's own commands, so the switch is done when these run.
    connect(controls.actions.useRemote, &QAction::triggered, this, &RightsWiring::show);
    connect(controls.actions.useLocal, &QAction::triggered, this, &RightsWiring::show);
    show();
}

void RightsWiring::show()
{
    const MainWindowActions& a = controls_.actions;
    // Pairs each action with the work it needs; an action not in this list is never touched here,
    // so it keeps whatever state it had.
    const std::pair<QAction*, Work> actions[] = {
        {a.addPhraseRule, Work::Editing},           {a.createPolyphone, Work::Editing},
        {a.addCharacter, Work::Editing},            {a.addReading, Work::Editing},
        {a.saveScenario, Work::Administering},      {a.importRecordings, Work::Administering},
        {a.fillListsByReading, Work::Administering}, {a.fillListsByMeaning, Work::Administering},
        {a.clearLists, Work::Administering},        {a.resetPriorities, Work::Administering},
        {a.addMissingPolyphones, Work::Administering}, {a.removeDuplicates, Work::Administering},
        {a.setLatestVersion, Work::Administering},  {a.setReadingGap, Work::Administering},
        {a.syncLocalToRemote, Work::Administering}, {a.syncRemoteToLocal, Work::Administering},
    };
    const DatabaseKind current = session_.current();
    for (const auto& [action, work] : actions)
        action->setEnabled(!session_.refusal(work, current));
    // The button under the reading slots follows the same Editing rule as the editing menu items.
    controls_.buttons.setCommonReading->setEnabled(!session_.refusal(Work::Editing, current));

    const ServerRights rights = session_.rightsOn(current);
    // Unmanaged rights clear the caption. Managed rights show the login followed by the role
    // caption in full-width brackets.
    user_.setLoginCaption(rights.managed()
                              ? QStringLiteral("登录：%1（%2）").arg(rights.login, roleCaption(rights.role))
                              : QString());
}

} // namespace tessaly
