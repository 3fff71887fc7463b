#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tessaly {

bool useQtChineseTexts()
{
    // One for the life of the application; qt_zh_CN pulls in the catalogues of each Qt module.
    static QTranslator translator;
    if (translator.isEmpty()
        && !translator.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}

} // namespace tessaly
