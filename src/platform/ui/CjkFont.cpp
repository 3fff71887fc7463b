#include "platform/ui/CjkFont.h"

#include <QApplication>
#include <QFontDatabase>

namespace tessaly {

QStringList cjkFamilies()
{
    // Simplified-Chinese faces first: Noto CJK picks Japanese glyph forms unless told otherwise.
    static const QStringList commonFaces = {
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("SimSun"), QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"),
    };
    // Extension A (and the few unified characters the common face lacks), then
    // Extensions B to F, then what those miss of the later blocks.
    static const QStringList rareFaces = {
        QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB"), QStringLiteral("BabelStone Han"),
    };
    // WenQuanYi's tone-marked pinyin vowels (ǎ, ǜ) are blank shapes, so a Latin
    // face that draws them goes first there; Chinese characters still come
    // from the Chinese face, which the Latin one lacks.
    static const QString latinFace = QStringLiteral("DejaVu Sans");
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& family : commonFaces) {
        if (installed.contains(family)) {
            if (family.startsWith(QLatin1String("WenQuanYi")) && installed.contains(latinFace))
                families << latinFace;
            families << family;
            break;
        }
    }
    for (const QString& family : rareFaces) {
        if (installed.contains(family))
            families << family;
    }
    return families;
}

QFont cjkFont(int pointSize)
{
    QFont font;
    const QStringList families = cjkFamilies();
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}

void useCjkFamiliesThroughout()
{
    const QStringList families = cjkFamilies();
    if (families.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setFamilies(families);
    QApplication::setFont(font);
}

} // namespace tessaly
