#pragma once

#include "ports/UserPort.h"

#include <QQueue>
#include <QStringList>

namespace tessaly {

// A user port answered from a script, recording everything shown. An
// unscripted question is answered No and an unscripted input box is
// cancelled; a stop is requested once the scripted number of progress
// reports has been shown.
class ScriptedUser : public UserPort {
public:
    void message(const QString& text, const QString& title = programTitle()) override;
    bool askYesNo(const QString& text, const QString& title, DefaultAnswer preferred) override;
    std::optional<QString> input(const QString& prompt, const QString& title = programTitle(),
                  const QString& defaultText = QString()) override;
    // Answered from the same script as input boxes; the prompt is also kept in secretPrompts.
    QString secretInput(const QString& prompt, const QString& title = programTitle()) override;

    void setTitle(const QString& title) override;
    // Recorded as the empty title.
    void showIdleTitle() override { setTitle(QString()); }
    void showProgress(qint64 done, qint64 total, const QString& text) override;
    void endProgress() override { ++progressEnds; }
    bool stopRequested() override { return stopAfterReports >= 0 && progress.size() >= stopAfterReports; }

    void answerYesNo(bool yes) { yesNoAnswers.enqueue(yes); }
    void answerInput(const QString& text) { inputAnswers.enqueue(text); }
    // The next input box is cancelled, as an unscripted one is.
    void cancelInput() { inputAnswers.enqueue(std::nullopt); }
    // The next input box is answered with what it shows, as OK on its default does.
    void answerInputWithDefault() { inputAnswers.enqueue(kShownDefault); }

    struct Progress {
        qint64 done;
        qint64 total;
        QString text;
        bool operator==(const Progress&) const = default;
    };

    QStringList messages;       // texts of message boxes, in order
    QStringList messageTitles;  // their titles
    QStringList questions;      // texts of Yes/No boxes
    QStringList questionTitles;
    QList<DefaultAnswer> questionDefaults; // the button each question started on
    QStringList prompts;        // prompts of input boxes
    QStringList secretPrompts;  // prompts of the input boxes that hide what is typed
    QStringList inputTitles;
    QStringList inputDefaults;  // the answer each input box started with
    QQueue<bool> yesNoAnswers;
    QQueue<std::optional<QString>> inputAnswers; // none: Cancel
    QString title;              // the title shown last
    QStringList titles;         // every title set, in order
    QList<Progress> progress;   // every progress report, in order
    int progressEnds = 0;       // how often the progress display was closed
    qsizetype stopAfterReports = -1; // negative: the user never asks to stop

private:
    inline static const QString kShownDefault = QStringLiteral("\x01shown default");
};

} // namespace tessaly
