/*
 * A modal dialog for a reading, its note and its character. Its save button passes these, with the
 * file chooser, to saveNewReading. Its listen button plays the stored recording of the typed
 * reading. Both buttons first clean the reading box with the same length limit, so the box shows
 * the key that will be saved or played. Both run through guarded, so failures are reported through
 * user_.
 */
#include "editing/ui/NewReadingDialog.h"

#include "audio/PlayRecording.h"
#include "editing/EditingDialogue.h"
#include "widgets/CommandGuard.h"
#include "widgets/Layout.h"

#include <QPushButton>

namespace tessaly {

NewReadingDialog::NewReadingDialog(Session& session, Dialogs& dialogs, const Clipboard& clipboard, FileChooser& chooser,
             SoundOutput& sound, QWidget* parent)
    : QDialog(parent), session_(session), user_(this, dialogs), chooser_(chooser), sound_(sound)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("添加一个新读音及上传录音"));
    setModal(true);
    boxes_ = EditingBoxes::build(this, {QStringLiteral("拼音:"), QStringLiteral("说明:"), QStringLiteral("字形:")});
    auto* saveButton = place(new QPushButton(QStringLiteral("创建记录 上传录音"), this), QStringLiteral("Command1"),
                             twips(1200, 1800, 3000, 480));
    auto* listenButton = place(new QPushButton(QStringLiteral("试听"), this), QStringLiteral("Command2"),
                               twips(4440, 1800, 1800, 480));
    addNote(this, QStringLiteral("说明：在这里可以创建一个新字的拼音，并上传录音，如果已经存在这个拼音，可以编辑或者覆盖上传录音 。说明及字形可不填写"),
            2520);
    setFixedSize(twips(0, 0, 6600, 3600).size());

    connect(boxes_.paste, &QPushButton::clicked, this, [this, &clipboard] { boxes_.pasteInto(clipboard); });
    connect(saveButton, &QPushButton::clicked, this, guarded(user_, [this] { save(); }));
    connect(listenButton, &QPushButton::clicked, this, guarded(user_, [this] { listen(); }));
}

void NewReadingDialog::save()
{
    // cleanFirstKey writes the cleaned reading back into the box. An empty result ends the save
    // without a message.
    const QString reading = boxes_.cleanFirstKey(kMaxReadingCharacters);
    if (reading.isEmpty())
        return;
    // The fields follow the label order: the cleaned reading, then the note from box 1 and the
    // character from box 2.
    if (saveNewReading(session_, user_, chooser_, {reading, boxes_.text(1), boxes_.text(2)}) == AfterCommand::Close)
        accept();
}

void NewReadingDialog::listen()
{
    // Cleaning here too means listen looks up the recording under the same key that a save would
    // store it under.
    const QString reading = boxes_.cleanFirstKey(kMaxReadingCharacters);
    if (reading.isEmpty())
        return;
    playShowingTitle(session_, user_, sound_, reading);
}

} // namespace tessaly
