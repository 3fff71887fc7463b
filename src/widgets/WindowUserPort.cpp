#include "widgets/WindowUserPort.h"

#include "widgets/ProgressDialog.h"

#include <QCoreApplication>
#include <QWidget>

namespace tessaly {

namespace {
// Only a job that lasts more than a moment shows its dialog.
constexpr int kProgressDelayMs = 500;
} // namespace

WindowUserPort::WindowUserPort(QWidget* window, Dialogs& dialogs) : window_(window), dialogs_(dialogs) {}

WindowUserPort::~WindowUserPort() = default;

void WindowUserPort::message(const QString& text, const QString& title) { dialogs_.message(text, title); }

bool WindowUserPort::askYesNo(const QString& text, const QString& title, DefaultAnswer preferred)
{
    return dialogs_.askYesNo(text, title, preferred);
}

QString WindowUserPort::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    return dialogs_.input(prompt, title, defaultText);
}

void WindowUserPort::setTitle(const QString& title)
{
    title_ = title;
    showTitle();
}

void WindowUserPort::setLoginCaption(const QString& caption)
{
    loginCaption_ = caption;
    showTitle();
}

void WindowUserPort::showTitle()
{
    if (!window_)
        return;
    if (loginCaption_.isEmpty())
        window_->setWindowTitle(title_);
    else
        window_->setWindowTitle(title_.isEmpty() ? loginCaption_ : title_ + QStringLiteral(" — ") + loginCaption_);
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
