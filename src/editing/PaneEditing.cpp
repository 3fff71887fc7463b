/*
 * Carries out two editing-pane commands on the session's current database, talking to the person
 * through UserPort: adding a selected reading to a character after a yes, and storing the scenario
 * text.
 */
#include "editing/PaneEditing.h"

#include "audio/SyllableLookup.h"
#include "base/Text.h"
#include "editing/Polyphone.h"
#include "editing/ScenarioText.h"
#include "ports/UserPort.h"
#include "session/Session.h"

namespace tessaly {

bool createPolyphoneFromSelection(Session& session, UserPort& user, const QString& character,
                                  const QString& selection)
{
    if (selection.isEmpty()) {
        user.message(QStringLiteral("【错误】右边释义栏未选中任何读音"));
        return false;
    }
    const QString reading = readingInSelection(selection);
    // A reading shorter than kShortestReading, such as a single letter, returns false with no
    // message, so the lookup is not shown again.
    if (characterCount(reading) < kShortestReading)
        return false;
    const QString question = QStringLiteral("确定要创建文字【") + character + QStringLiteral("】的多音字读音【")
                             + quotedInQuestion(reading) + QStringLiteral("】吗?");
    if (!user.askYesNo(question, QStringLiteral("是否创建多音字"), DefaultAnswer::Yes))
        return false;
    PolyphoneCreation outcome;
    {
        Database database = session.openCurrentDatabase();
        outcome = createPolyphone(database, character, reading);
    }
    user.message(polyphoneCreationText(outcome, character, reading));
    // True for every outcome, including ReadingExists and NoTemplate, since the message has
    // already told which happened.
    return true;
}

void saveScenario(Session& session, UserPort& user, const QString& text)
{
    Database database = session.openCurrentDatabase();
    saveScenarioText(database, text);
    user.message(QStringLiteral("情景保存到数据库成功..."));
}

} // namespace tessaly
