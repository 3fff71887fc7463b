#include "base/Text.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// Keys fold as both databases compare them: A-Z to a-z and nothing else.
TEST(AsciiFolded, FoldsOnlyAsciiLetters)
{
    const QString loneSurrogate = QString(QChar(char16_t(0xD800)));
    const struct {
        QString text, folded;
    } cases[] = {
        {QStringLiteral("HOENG1"), QStringLiteral("hoeng1")},
        {QStringLiteral("hoeng1"), QStringLiteral("hoeng1")},
        // The ends of A-Z and the characters beside A-Z and a-z.
        {QStringLiteral("AZaz"), QStringLiteral("azaz")},
        {QStringLiteral("@[`{"), QStringLiteral("@[`{")},
        {QString(), QString()},
        {QStringLiteral(""), QStringLiteral("")},
        // Letters with a case outside ASCII stay as they are.
        {QStringLiteral("É1"), QStringLiteral("É1")},
        {QStringLiteral("İ4"), QStringLiteral("İ4")},
        {QStringLiteral("ı"), QStringLiteral("ı")},
        {QStringLiteral("Ǎ"), QStringLiteral("Ǎ")},
        {QStringLiteral("Ａ"), QStringLiteral("Ａ")},
        {QString(QChar(char16_t(0x212A))), QString(QChar(char16_t(0x212A)))}, // the Kelvin sign
        {QStringLiteral("ß"), QStringLiteral("ß")},
        // Outside the basic plane: a letter with a lower case and a character without.
        {QStringLiteral("𐐀K"), QStringLiteral("𐐀k")},
        {QStringLiteral("𠀀好"), QStringLiteral("𠀀好")},
        {loneSurrogate + QStringLiteral("A"), loneSurrogate + QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asciiFolded(c.text), c.folded) << qPrintable(c.text);
        EXPECT_EQ(asciiFolded(c.text).isNull(), c.text.isNull()) << qPrintable(c.text);
    }
}

} // namespace
