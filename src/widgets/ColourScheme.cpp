/*
 * Builds the dark colour scheme: a whole window palette, the ground of each pane view in either
 * scheme, a test of whether a palette is dark, and a dimmed copy of a picture.
 */
#include "widgets/ColourScheme.h"

#include <QPainter>

namespace tessaly {

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(42, 42, 42);
    const QColor text(232, 232, 232);
    const QColor disabled(150, 150, 150);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(32, 32, 32));
    palette.setColor(QPalette::AlternateBase, QColor(48, 48, 48));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(58, 58, 58));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(58, 58, 58));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Highlight, QColor(60, 110, 180));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(124, 192, 255));
    // setColor without a group sets every colour group, so this loop has to run after the lines
    // above; run before them, they would overwrite the disabled grey of these three text roles.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

QColor paneBackground(PaneView view, bool dark)
{
    switch (view) {
    case PaneView::Meaning: return dark ? QColor(38, 38, 64) : QColor(192, 192, 255);
    case PaneView::Common: return dark ? QColor(32, 32, 32) : QColor(Qt::white);
    case PaneView::Scenario: return dark ? QColor(30, 56, 30) : QColor(192, 255, 192);
    }
    // Reached only by a value outside the three enumerators; it gives the same colours as Common.
    return dark ? QColor(32, 32, 32) : QColor(Qt::white);
}

bool isDark(const QPalette& palette)
{
    // For darkPalette the window's lightness (42) is below the text's (232), so it counts as dark;
    // equal lightness counts as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QPixmap dimmed(const QPixmap& picture)
{
    QPixmap result = picture;
    QPainter painter(&result);
    // Black at alpha 150 of 255 over an opaque pixel leaves about 41 % (105/255) of its
    // brightness; painting detaches the implicitly shared copy, so `picture` is not changed.
    painter.fillRect(result.rect(), QColor(0, 0, 0, 150));
    return result;
}

} // namespace tessaly
