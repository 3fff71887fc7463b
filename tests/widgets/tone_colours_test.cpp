#include "widgets/ToneColours.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>

using namespace tessaly;

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A colour as one with deuteranopia sees it (Viénot, Brettel and Mollon 1999,
// in linear RGB), then in CIELAB (D65).
std::array<double, 3> deuteranopeLab(const QColor& colour)
{
    const double r = linear(colour.red());
    const double g = linear(colour.green());
    const double b = linear(colour.blue());
    const double sr = 0.29275 * r + 0.70725 * g;
    const double sg = 0.29275 * r + 0.70725 * g;
    const double sb = -0.02234 * r + 0.02234 * g + b;
    const double x = (0.4124 * sr + 0.3576 * sg + 0.1805 * sb) / 0.95047;
    const double y = 0.2126 * sr + 0.7152 * sg + 0.0722 * sb;
    const double z = (0.0193 * sr + 0.1192 * sg + 0.9505 * sb) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The smallest colour distance (CIE76 ΔE) two tones keep once simulated for deuteranopia.
constexpr double kLeastDistance = 12.0;

TEST(ToneColours, ContrastOnEveryBackgroundOfBothSchemes)
{
    for (const bool dark : {false, true}) {
        for (int tone = 1; tone <= 9; ++tone) {
            for (const QColor& background : readingBackgrounds(dark))
                EXPECT_GE(contrastRatio(toneColour(tone, dark), background), 4.5)
                    << "tone " << tone << (dark ? " dark on " : " light on ") << background.name().toStdString();
        }
    }
    // The formula at its ends: black on white is 21, a colour on itself 1.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x7a2e8a), QColor(0x7a2e8a)), 1.0, 1e-9);
}

TEST(ToneColours, SixTonesApartForDeuteranopia)
{
    for (const bool dark : {false, true}) {
        for (int a = 1; a <= 6; ++a) {
            for (int b = a + 1; b <= 6; ++b)
                EXPECT_GE(distance(deuteranopeLab(toneColour(a, dark)), deuteranopeLab(toneColour(b, dark))), kLeastDistance)
                    << "tones " << a << " and " << b << (dark ? " (dark)" : " (light)");
        }
    }
}

TEST(ToneColours, TonesOfReadings)
{
    EXPECT_EQ(toneOf(QStringLiteral("hong4")), 4);
    EXPECT_EQ(toneOf(QStringLiteral("sik9")), 9);
    EXPECT_EQ(toneOf(QStringLiteral("si1")), 1);
    EXPECT_EQ(toneOf(QStringLiteral("si0")), std::nullopt);
    EXPECT_EQ(toneOf(QStringLiteral("hong")), std::nullopt);
    EXPECT_EQ(toneOf(QString()), std::nullopt);
    // The entering tones share the colours of the level tones they sound like.
    for (const bool dark : {false, true}) {
        EXPECT_EQ(toneColour(7, dark), toneColour(1, dark));
        EXPECT_EQ(toneColour(8, dark), toneColour(3, dark));
        EXPECT_EQ(toneColour(9, dark), toneColour(6, dark));
        EXPECT_NE(toneColour(2, dark), toneColour(5, dark));
    }
}

} // namespace
