/*
 * Maps the tone of a reading to a text colour for the light or the dark scheme, and computes the
 * WCAG 2 contrast ratio from relative luminance for checking those colours against
 * readingBackgrounds.
 */
#include "widgets/ToneColours.h"

#include <array>
#include <cmath>

namespace tessaly {

namespace {

// Tones 1 to 6. On light: blue, vermilion, green, purple, indigo, black; on
// dark: sky, orange, green, lavender, yellow, white.
constexpr std::array<QRgb, 6> kLight{0x004c99, 0x8f3300, 0x005a44, 0x7a2e8a, 0x2f2fbf, 0x141414};
constexpr std::array<QRgb, 6> kDark{0x7cc0ff, 0xffa866, 0x3cc99a, 0xe8c0ff, 0xf2d75c, 0xffffff};

double linear(int channel)
{
    const double c = channel / 255.0;
    // The sRGB curve to linear light: channel 0 gives 0 and 255 gives 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

} // namespace

std::optional<int> toneOf(const QString& reading)
{
    if (reading.isEmpty())
        return std::nullopt;
    const QChar last = reading.back();
    if (last < QLatin1Char('1') || last > QLatin1Char('9'))
        return std::nullopt;
    // "hong4" ends in '4' and gives 4; a reading ending in '0' or a letter gives none.
    return last.unicode() - u'0';
}

QColor toneColour(int tone, bool dark)
{
    static constexpr std::array<int, 10> level{0, 1, 2, 3, 4, 5, 6, 1, 3, 6};
    // The clamp sends any tone into 1 to 9, so 0 draws as tone 1 and 12 as 9; level then maps 7, 8
    // and 9 to 1, 3 and 6, and index falls in 0 to 5.
    const int index = level.at(std::size_t(std::clamp(tone, 1, 9))) - 1;
    return QColor::fromRgb((dark ? kDark : kLight).at(std::size_t(index)));
}

QList<QColor> readingBackgrounds(bool dark)
{
    // The meaning, common and scenario views, the lists, and the slots' frame.
    if (dark)
        return {QColor(38, 38, 64), QColor(32, 32, 32), QColor(30, 56, 30), QColor(42, 42, 42), QColor(52, 56, 58)};
    return {QColor(192, 192, 255), QColor(Qt::white), QColor(192, 255, 192), QColor(Qt::white), QColor(224, 228, 220)};
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The order of the arguments does not matter; black on white gives (1 + 0.05) / (0 + 0.05) =
    // 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace tessaly
