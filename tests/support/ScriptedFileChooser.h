#pragma once

#include "platform/FileChooser.h"

#include <QQueue>
#include <QStringList>
#include <functional>

namespace tessaly {

// A file chooser answered from a script; unscripted, it is cancelled.
class ScriptedFileChooser : public FileChooser {
public:
    QString chooseFile(const QString& title, const QString&, const QString&) override
    {
        titles << title;
        if (whileOpen)
            whileOpen();
        return answers.isEmpty() ? QString() : answers.dequeue();
    }

    QQueue<QString> answers;
    QStringList titles; // one per opening
    std::function<void()> whileOpen; // what happens elsewhere while the user browses
};

} // namespace tessaly
