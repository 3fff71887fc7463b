/*
 * Shows Qt's open-file dialog over the active window and returns the chosen path, or an empty
 * string when cancelled.
 */
#include "platform/ui/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace tessaly {

QString QtFileChooser::chooseFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

} // namespace tessaly
