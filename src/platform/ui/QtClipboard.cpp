/*
 * Reads the desktop clipboard's plain text through the Qt application's clipboard.
 */
#include "platform/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly {

QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }

} // namespace tessaly
