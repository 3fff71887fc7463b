/*
 * Shows modal Qt dialogs over the active window: a notice, a yes/no question, a text field and a
 * password field. Each call blocks in the dialog's own event loop until the user answers or closes
 * it.
 */
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace tessaly {

void QtDialogs::message(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::askYesNo(const QString& text, const QString& title, DefaultAnswer preferred)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Enter picks the preferred answer; any result other than Yes, a closed box included, counts
    // as no.
    box.setDefaultButton(preferred == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                 QLineEdit::Normal, defaultText, &accepted);
    // Cancel gives nothing, while accepting an emptied field gives an empty text, so the two stay
    // apart.
    return accepted ? std::optional<QString>(answer) : std::nullopt;
}

QString QtDialogs::secretInput(const QString& prompt, const QString& title)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                 QLineEdit::Password, QString(), &accepted);
    // Unlike input, a cancelled password box and an empty password both give the empty text.
    return accepted ? answer : QString();
}

} // namespace tessaly
