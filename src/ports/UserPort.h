#pragma once

#include "platform/Dialogs.h"

#include <QString>

namespace tessaly {

// How a feature talks to the user of the window that runs it: the questions,
// messages and input boxes, the title (the status line), the progress of a
// long job, and whether the user asked that job to stop. Each window has one
// (`WindowUserPort`); tests answer by script.
class UserPort : public Dialogs {
public:
    virtual void setTitle(const QString& title) = 0;
    // Puts the window's own title back once the work a title described has ended.
    virtual void showIdleTitle() = 0;

    // How far a long job has come: `done` of `total`, described by `text`.
    // The first report opens the progress display.
    virtual void showProgress(qint64 done, qint64 total, const QString& text) = 0;
    // Closes the progress display, before the job's report is shown.
    virtual void endProgress() = 0;
    // Whether the user asked the job that shows progress to stop.
    virtual bool stopRequested() = 0;
};

// Closes the progress display when it goes, however the job ends.
class ProgressShown {
public:
    explicit ProgressShown(UserPort& user) : user_(user) {}
    ~ProgressShown() { user_.endProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    UserPort& user_;
};

} // namespace tessaly
