#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace tessaly {

// The tone of a reading: its final digit, 1 to 9 (7 to 9 the entering tones);
// none without one.
std::optional<int> toneOf(const QString& reading);

// The colour of a tone for text on the light or the dark colours: six tones,
// the entering tones 7, 8 and 9 as the level tones 1, 3 and 6 they sound
// like. Light enough on dark, dark enough on light for WCAG AA (4.5:1), and
// told apart by lightness and by blue against yellow, not by red against
// green alone.
QColor toneColour(int tone, bool dark);

// The backgrounds readings are drawn on, in each scheme (for the contrast check).
QList<QColor> readingBackgrounds(bool dark);

// The contrast ratio of two colours (WCAG 2).
double contrastRatio(const QColor& a, const QColor& b);

} // namespace tessaly
