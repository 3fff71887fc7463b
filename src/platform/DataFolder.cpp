/*
 * Builds a DataFolder on the directory of the running executable.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>

namespace tessaly {

DataFolder DataFolder::ofExecutable()
{
    return DataFolder(QCoreApplication::applicationDirPath());
}

} // namespace tessaly
