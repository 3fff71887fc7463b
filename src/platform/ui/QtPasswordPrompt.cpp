/*
 * Asks for the server password in a Qt box that hides what is typed, over the active window;
 * password notices go to the given dialogs.
 */
#include "platform/ui/QtPasswordPrompt.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QInputDialog>

namespace tessaly {

std::optional<QString> QtPasswordPrompt::askServerPassword(const PasswordAccount& account, bool again)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), programTitle(),
                                                 serverPasswordQuestion(account, again), QLineEdit::Password,
                                                 QString(), &accepted);
    // Cancel gives nothing, while an accepted empty box gives an empty string.
    if (!accepted)
        return std::nullopt;
    return answer;
}

void QtPasswordPrompt::tellAboutPassword(const QString& text) { dialogs_.message(text); }

} // namespace tessaly
