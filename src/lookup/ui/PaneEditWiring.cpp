#include "lookup/ui/PaneEditWiring.h"

#include "audio/SyllableLookup.h"
#include "base/Text.h"
#include "editing/Polyphone.h"
#include "editing/ScenarioText.h"
#include "ports/UserPort.h"
#include "ports/MainWindowPort.h"
#include "session/Session.h"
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
            guarded(user, [this] { createPolyphone(); }));
    connect(controls.actions.saveScenario, &QAction::triggered, this, guarded(user, [this] { saveScenario(); }));
}

void PaneEditWiring::createPolyphone()
{
    // Without a lookup shown there is no character to add to.
    if (!controls_.readingSlots->isShown(0))
        return;
    const QString selection = window_.paneSelection();
    if (selection.isEmpty()) {
        user_.message(QStringLiteral("【错误】右边释义栏未选中任何读音"));
        return;
    }
    const QString reading = readingInSelection(selection);
    if (characterCount(reading) < kShortestReading)
        return;
    const QString character = firstCharacter(controls_.characterBox->text());
    const QString question = QStringLiteral("确定要创建文字【") + character + QStringLiteral("】的多音字读音【")
                             + quotedInQuestion(reading) + QStringLiteral("】吗?");
    if (!user_.askYesNo(question, QStringLiteral("是否创建多音字"), DefaultAnswer::Yes))
        return;
    PolyphoneCreation outcome;
    {
        Database database = session_.openCurrentDatabase();
        outcome = tessaly::createPolyphone(database, character, reading);
    }
    user_.message(polyphoneCreationText(outcome, character, reading));
    controls_.buttons.lookUp->click();
}

void PaneEditWiring::saveScenario()
{
    if (window_.currentView() == PaneView::Scenario)
        window_.saveCurrentView();
    Database database = session_.openCurrentDatabase();
    saveScenarioText(database, window_.viewText(PaneView::Scenario));
    user_.message(QStringLiteral("情景保存到数据库成功..."));
}

} // namespace tessaly
