#include "widgets/WindowUserPort.h"

#include "widgets/ProgressDialog.h"

#include <QCoreApplication>
#include <QWidget>

namespace tessaly {

namespace {
// Only a job that lasts more than a moment shows its dialog.
constexpr int kProgressDelayMs = 500;
const QString kCaptionSeparator = QStringLiteral(" — ");
} // namespace

WindowUserPort::WindowUserPort(QWidget* window, Dialogs& dialogs) : window_(window), dialogs_(dialogs) {}

WindowUserPort::~WindowUserPort() = default;

void WindowUserPort::message(const QString& text, const QString& title) { dialogs_.message(text, title); }

bool WindowUserPort::askYesNo(const QString& text, const QString& title, DefaultAnswer preferred)
{
    return dialogs_.askYesNo(text, title, preferred);
}

std::optional<QString> WindowUserPort::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    return dialogs_.input(prompt, title, defaultText);
}

QString WindowUserPort::secretInput(const QString& prompt, const QString& title)
{
    return dialogs_.secretInput(prompt, title);
}

void WindowUserPort::setTitle(const QString& title)
{
    showTitle(title);
}

void WindowUserPort::showIdleTitle()
{
    // A port that was never given a title of its own leaves the last one standing.
    if (!idleTitle_.isEmpty())
        showTitle(idleTitle_);
}

void WindowUserPort::setIdleTitle(const QString& title)
{
    idleTitle_ = title;
    showTitle(title);
}

void WindowUserPort::setLoginCaption(const QString& caption)
{
    if (!window_ || caption == loginCaption_)
        return;
    // The window's own title may have been set without this port: keep it, without the caption before.
    QString title = window_->windowTitle();
    if (!loginCaption_.isEmpty() && title.endsWith(loginCaption_)) {
        title.chop(loginCaption_.size());
        if (title.endsWith(kCaptionSeparator))
            title.chop(kCaptionSeparator.size());
    }
    loginCaption_ = caption;
    showTitle(title);
}

void WindowUserPort::showTitle(const QString& title)
{
    if (!window_)
        return;
    if (loginCaption_.isEmpty())
        window_->setWindowTitle(title);
    else
        window_->setWindowTitle(title.isEmpty() ? loginCaption_ : title + kCaptionSeparator + loginCaption_);
}

void WindowUserPort::showProgress(qint64 done, qint64 total, const QString& text)
{
    if (!progress_) {
        progress_ = std::make_unique<ProgressDialog>(window_, kProgressDelayMs);
        progress_->setObjectName(QStringLiteral("jobProgress"));
    }
    progress_->show(text, done, total);
    // Each report lets the window repaint, so the title is seen moving.
    QCoreApplication::processEvents();
}

void WindowUserPort::endProgress() { progress_.reset(); }

bool WindowUserPort::stopRequested() { return progress_ && progress_->wasCanceled(); }

} // namespace tessaly
