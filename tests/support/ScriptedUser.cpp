/*
 * A user port that logs every message, question, prompt, title and progress report and answers
 * from queues filled in advance, one queue per kind of question.
 */
#include "support/ScriptedUser.h"

namespace tessaly {

void ScriptedUser::message(const QString& text, const QString& title)
{
    messages << text;
    messageTitles << title;
}

bool ScriptedUser::askYesNo(const QString& text, const QString& title, DefaultAnswer preferred)
{
    questions << text;
    questionTitles << title;
    questionDefaults << preferred;
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

std::optional<QString> ScriptedUser::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    prompts << prompt;
    inputTitles << title;
    inputDefaults << defaultText;
    const std::optional<QString> answer = inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
    // A queued nullopt cancels; the sentinel from answerInputWithDefault becomes this box's
    // default.
    return answer == kShownDefault ? defaultText : answer;
}

QString ScriptedUser::secretInput(const QString& prompt, const QString& title)
{
    secretPrompts << prompt;
    // Consumes the next input answer, so secret and plain boxes share one queue; a cancel gives
    // the null string.
    return input(prompt, title).value_or(QString());
}

void ScriptedUser::setTitle(const QString& text)
{
    title = text;
    titles << text;
}

void ScriptedUser::showProgress(qint64 done, qint64 total, const QString& text) { progress.append({done, total, text}); }

} // namespace tessaly
