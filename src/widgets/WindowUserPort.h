#pragma once

#include "ports/UserPort.h"

#include <QPointer>
#include <memory>

class QWidget;

namespace tessaly {

class ProgressDialog;

// The user port of one window: its title is the window's own, the questions
// go through the program's dialogs, and progress shows in a dialog over the
// window. Start-up, before any window, gives no window: titles then go nowhere.
class WindowUserPort : public UserPort {
public:
    WindowUserPort(QWidget* window, Dialogs& dialogs);
    ~WindowUserPort() override;

    void message(const QString& text, const QString& title = programTitle()) override;
    bool askYesNo(const QString& text, const QString& title, DefaultAnswer preferred) override;
    std::optional<QString> input(const QString& prompt, const QString& title = programTitle(),
                  const QString& defaultText = QString()) override;
    QString secretInput(const QString& prompt, const QString& title = programTitle()) override;

    void setTitle(const QString& title) override;
    void showIdleTitle() override;
    // The window's own title, shown now and whenever its work has ended.
    void setIdleTitle(const QString& title);
    void showProgress(qint64 done, qint64 total, const QString& text) override;
    void endProgress() override;
    bool stopRequested() override;

    // A caption kept after every title (the server login and its role); empty for none.
    void setLoginCaption(const QString& caption);

private:
    void showTitle(const QString& title);

    QPointer<QWidget> window_;
    QString loginCaption_;
    QString idleTitle_;
    Dialogs& dialogs_;
    std::unique_ptr<ProgressDialog> progress_;
};

} // namespace tessaly
