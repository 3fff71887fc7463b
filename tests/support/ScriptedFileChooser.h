#pragma once

#include "platform/FileChooser.h"

#include <QQueue>
#include <QStringList>

namespace tessaly {

// A file chooser answered from a script; unscripted, it is cancelled.
class ScriptedFileChooser : public FileChooser {
public:
    QString chooseFile(const QString& title, const QString&, const QString&) override
    {
        titles << title;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }

    QQueue<QString> answers;
    QStringList titles; // one per opening
};

} // namespace tessaly
