/*
 * A modal dialog that collects six fields for a character entry and hands them to saveNewEntry.
 * The constructor builds the boxes and buttons. Paste fills the first box from the clipboard. Save
 * runs through guarded, so its failures reach the user through user_.
 */
#include "editing/ui/NewCharacterDialog.h"

#include "editing/EditingDialogue.h"
#include "widgets/CommandGuard.h"
#include "widgets/Layout.h"

#include <QPushButton>

namespace tessaly {

NewCharacterDialog::NewCharacterDialog(Session& session, Dialogs& dialogs, const Clipboard& clipboard, QWidget* parent)
    : QDialog(parent), session_(session), user_(this, dialogs)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("添加一个新字形到zidian1"));
    setModal(true);
    boxes_ = EditingBoxes::build(this, {QStringLiteral("字形:"), QStringLiteral("拼音:"), QStringLiteral("释义:"),
                                        QStringLiteral("例子:"), QStringLiteral("康熙:"), QStringLiteral("广韵:")});
    auto* saveButton = place(new QPushButton(QStringLiteral("创建记录 保存"), this), QStringLiteral("Command1"),
                             twips(1200, 3240, 3000, 480));
    addNote(this, QStringLiteral("说明：在这里可以创建一个新字的字形，除了拼音，其它可不填写"), 3960);
    setFixedSize(twips(0, 0, 6600, 4920).size());

    connect(boxes_.paste, &QPushButton::clicked, this, [this, &clipboard] { boxes_.pasteInto(clipboard); });
    connect(saveButton, &QPushButton::clicked, this, guarded(user_, [this] { save(); }));
}

void NewCharacterDialog::save()
{
    // Only one character is kept in the first box. An empty result, from a blank box or from
    // nothing being left after cleaning, ends the save without a message.
    const QString character = boxes_.cleanFirstKey(1);
    if (character.isEmpty())
        return;
    // The fields are taken in the order of the labels passed to build, with box 0 already replaced
    // by the cleaned character.
    const NewEntry entry{character, boxes_.text(1), boxes_.text(2), boxes_.text(3), boxes_.text(4), boxes_.text(5)};
    // The dialog stays open with its fields unless saveNewEntry answers Close.
    if (saveNewEntry(session_, user_, entry) == AfterCommand::Close)
        accept();
}

} // namespace tessaly
