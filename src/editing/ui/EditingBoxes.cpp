/*
 * Builds the column of labelled line edits that the editing dialogs share, with the paste button
 * beside the first box, and offers helpers that fill or clean that first box. build places every
 * control in twips at fixed offsets. The dialogs then read the boxes by index through text, and
 * their save paths call cleanFirstKey before storing.
 */
#include "editing/ui/EditingBoxes.h"

#include "editing/KeyCleaning.h"
#include "platform/Clipboard.h"
#include "widgets/Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

namespace {

constexpr int kRowHeight = 480;
constexpr int kTop = 240;

} // namespace

EditingBoxes EditingBoxes::build(QWidget* window, const QList<QString>& labels)
{
    EditingBoxes result;
    for (int i = 0; i < labels.size(); ++i) {
        // Each row sits kRowHeight below the one before it. For example, row 0 starts at 240 and
        // row 2 at 240 + 2 × 480 = 1200 twips.
        const int top = kTop + i * kRowHeight;
        // Labels are numbered from Label3 upward and boxes from Text1, which leaves Label2 free
        // for the note that addNote adds.
        auto* label = place(new QLabel(labels[i], window), QStringLiteral("Label%1").arg(i + 3),
                            twips(240, top + 45, 900, 300));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The first box is 3600 wide instead of 5040, so it ends at 1200 + 3600 = 4800. That
        // leaves the paste button room at 4920 on the same row.
        result.boxes << place(new QLineEdit(window), QStringLiteral("Text%1").arg(i + 1),
                              twips(1200, top, i == 0 ? 3600 : 5040, 360));
    }
    result.paste = place(new QPushButton(QStringLiteral("粘贴"), window), QStringLiteral("Command3"),
                         twips(4920, kTop, 1320, 360));
    return result;
}

void EditingBoxes::pasteInto(const Clipboard& clipboard) const { pasteClipboard(boxes.first(), clipboard); }

// Relies on build having been given at least one label, since boxes.first() needs a box to exist.
QString EditingBoxes::cleanFirstKey(qsizetype maxCharacters) const
{
    QLineEdit* box = boxes.first();
    // A blank box returns empty at once, without calling cleanedKey or rewriting the box.
    if (box->text().isEmpty())
        return {};
    const QString key = cleanedKey(box->text(), maxCharacters);
    box->setText(key);
    return key;
}

QString EditingBoxes::text(int index) const { return boxes[index]->text(); }

void pasteClipboard(QLineEdit* box, const Clipboard& clipboard)
{
    const QString text = clipboard.text();
    if (!text.isEmpty())
        box->setText(text);
}

void addNote(QWidget* window, const QString& text, int top)
{
    auto* note = place(new QLabel(text, window), QStringLiteral("Label2"), twips(240, top, 6000, 720));
    note->setWordWrap(true);
}

} // namespace tessaly
