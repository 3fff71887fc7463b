#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tessaly {

class Clipboard;

// A column of labelled single-line boxes Text1, Text2, ... as the editing
// windows lay them out, with the paste button beside the first.
struct EditingBoxes {
    QList<QLineEdit*> boxes; // Text1 first
    QPushButton* paste = nullptr; // Command3

    // Builds them on `window`, one per label, top to bottom.
    static EditingBoxes build(QWidget* window, const QList<QString>& labels);
    // The clipboard's text replaces the first box's when it is not empty.
    void pasteInto(const Clipboard& clipboard) const;
    // The first box's key cleaned as the save reads it (see cleanedKey) and
    // written back, so the box shows what will be stored; an empty box is left
    // as it is. Empty when nothing is left.
    QString cleanFirstKey(qsizetype maxCharacters) const;
    QString text(int index) const;
};

// The clipboard's text replaces the box's when it is not empty.
void pasteClipboard(QLineEdit* box, const Clipboard& clipboard);

// The note label Label2 of an editing window, below its buttons.
void addNote(QWidget* window, const QString& text, int top);

} // namespace tessaly
