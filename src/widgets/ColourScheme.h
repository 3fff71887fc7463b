#pragma once

#include "ports/PaneView.h"

#include <QColor>
#include <QPalette>
#include <QPixmap>

namespace tessaly {

// The palette of a window in the dark colours: light text on dark grounds,
// every text at WCAG AA contrast (4.5:1) or more.
QPalette darkPalette();

// The ground of a pane view: the light colours the views always had, or their dark counterparts.
QColor paneBackground(PaneView view, bool dark);

// Whether a palette is a dark one (its window darker than its text).
bool isDark(const QPalette& palette);

// A picture dimmed for the dark colours.
QPixmap dimmed(const QPixmap& picture);

} // namespace tessaly
