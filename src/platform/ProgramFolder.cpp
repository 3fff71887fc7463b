/*
 * Builds the ProgramFolder for the folder holding the running executable, as Qt reports it.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>

namespace tessaly {

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

} // namespace tessaly
