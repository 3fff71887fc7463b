#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// The program's title, shown on message and input boxes unless another is named.
inline QString programTitle() { return QStringLiteral("Tessaly"); }

// The button a question's box starts on, the one Enter presses: Yes where the
// question confirms what the user just asked for, No where Yes would
// overwrite or delete data.
enum class DefaultAnswer { Yes, No };

// `text` as a question quotes it: at most 50 characters (code points), with
// "…" after a cut, so that a long selection never makes the box taller than the screen.
QString quotedInQuestion(const QString& text);

// Modal message, question and input boxes. The window uses Qt's; tests answer by script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with only an OK button.
    virtual void message(const QString& text, const QString& title = programTitle()) = 0;
    // A question with Yes and No buttons, starting on `preferred`; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title, DefaultAnswer preferred) = 0;
    // An input box: the text OK gave, empty when nothing was typed; none for Cancel.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = programTitle(),
                          const QString& defaultText = QString()) = 0;
    // An input box that hides what is typed (a password); Cancel gives the empty text.
    virtual QString secretInput(const QString& prompt, const QString& title = programTitle()) = 0;
};

} // namespace tessaly
