#pragma once

#include "platform/Dialogs.h"

namespace tessaly {

// Qt's modal message, question and input boxes, over the active window.
class QtDialogs : public Dialogs {
public:
    void message(const QString& text, const QString& title = programTitle()) override;
    bool askYesNo(const QString& text, const QString& title, DefaultAnswer preferred) override;
    std::optional<QString> input(const QString& prompt, const QString& title = programTitle(),
                  const QString& defaultText = QString()) override;
    QString secretInput(const QString& prompt, const QString& title = programTitle()) override;
};

} // namespace tessaly
