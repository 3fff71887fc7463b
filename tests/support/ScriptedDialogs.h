#pragma once

#include "platform/Dialogs.h"

#include <QQueue>
#include <QStringList>

namespace tessaly {

// Dialogs answered from a script, recording everything shown. An unscripted
// question is answered No and an unscripted input box is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    void message(const QString& text, const QString& title = programTitle()) override;
    bool askYesNo(const QString& text, const QString& title, DefaultAnswer preferred) override;
    QString input(const QString& prompt, const QString& title = programTitle(),
                  const QString& defaultText = QString()) override;

    void answerYesNo(bool yes) { yesNoAnswers.enqueue(yes); }
    void answerInput(const QString& text) { inputAnswers.enqueue(text); }
    // The next input box is answered with what it shows, as OK on its default does.
    void answerInputWithDefault() { inputAnswers.enqueue(kShownDefault); }

    QStringList messages;       // texts of message boxes, in order
    QStringList messageTitles;  // their titles
    QStringList questions;      // texts of Yes/No boxes
    QStringList questionTitles;
    QList<DefaultAnswer> questionDefaults; // the button each question started on
    QStringList prompts;        // prompts of input boxes
    QStringList inputTitles;
    QStringList inputDefaults;  // the answer each input box started with
    QQueue<bool> yesNoAnswers;
    QQueue<QString> inputAnswers;

private:
    inline static const QString kShownDefault = QStringLiteral("\x01shown default");
};

} // namespace tessaly
