/*
 * Dialogs that log every text, title and default they are shown and answer from queues filled in
 * advance.
 */
#include "support/ScriptedDialogs.h"

namespace tessaly {

void ScriptedDialogs::message(const QString& text, const QString& title)
{
    messages << text;
    messageTitles << title;
}

bool ScriptedDialogs::askYesNo(const QString& text, const QString& title, DefaultAnswer preferred)
{
    questions << text;
    questionTitles << title;
    questionDefaults << preferred;
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

QString ScriptedDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    prompts << prompt;
    inputTitles << title;
    inputDefaults << defaultText;
    const QString answer = inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
    // The sentinel queued by answerInputWithDefault is swapped for this box's own default text.
    return answer == kShownDefault ? defaultText : answer;
}

} // namespace tessaly
