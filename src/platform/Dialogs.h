#pragma once

#include <QString>

namespace tessaly {

// The program's title, shown on message and input boxes unless another is named.
inline QString programTitle() { return QStringLiteral("Tessaly"); }

// Modal message, question and input boxes. The window uses Qt's; tests answer by script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with only an OK button.
    virtual void message(const QString& text, const QString& title = programTitle()) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title = programTitle()) = 0;
    // An input box; Cancel gives the empty text.
    virtual QString input(const QString& prompt, const QString& title = programTitle(),
                          const QString& defaultText = QString()) = 0;
};

} // namespace tessaly
