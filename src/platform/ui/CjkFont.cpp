#include "platform/ui/CjkFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace tessaly {

QFont cjkFont(int pointSize)
{
    // Simplified-Chinese faces first: Noto CJK picks Japanese glyph forms unless told otherwise.
    static const QStringList preferred = {
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("SimSun"), QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"),
    };
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const QString& family : preferred) {
        if (installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSize(pointSize);
    return font;
}

} // namespace tessaly
