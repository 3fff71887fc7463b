/*
 * Wires the main window's sound controls to playback, syllable lookup, the sentence reader and
 * recording import. Each handler catches the database and import errors it can raise and shows
 * them as messages, so a failing command leaves the window running.
 */
#include "mainwindow/ui/AudioCommands.h"

#include "audio/PlayRecording.h"
#include "audio/RecordingImport.h"
#include "audio/SyllableLookup.h"
#include "audio/ui/ImportProgressDialog.h"
#include "mainwindow/ui/Form1.h"
#include "platform/Dialogs.h"
#include "storage/Session.h"

#include <QAbstractButton>
#include <QAction>

namespace tessaly {

// This object is parented to the window, so it lives as long as the window does, and the sentence
// reader gets this object as its parent.
AudioCommands::AudioCommands(Form1& window, Dialogs& dialogs, SoundOutput& sound)
    : QObject(&window), window_(window), dialogs_(dialogs), sound_(sound),
      reader_(window, dialogs, sound, window.session(), this)
{
    // Each button's handler captures its slot number by value.
    for (int slot = 0; slot < kReadingSlotCount; ++slot)
        connect(window.slotPlayButton(slot), &QAbstractButton::clicked, this, [this, slot] { playSlot(slot); });
    connect(window.findChild<QAbstractButton*>(QStringLiteral("Command1")), &QAbstractButton::clicked, this,
            &AudioCommands::lookUpSyllable);
    connect(window.findChild<QAction*>(QStringLiteral("lkiuytgfred")), &QAction::triggered, this,
            &AudioCommands::lookUpSyllable);
    connect(window.findChild<QAbstractButton*>(QStringLiteral("Command5")), &QAbstractButton::clicked, &reader_,
            &SentenceReader::click);
    connect(window.findChild<QAction*>(QStringLiteral("uikrthrhrh")), &QAction::triggered, &reader_,
            &SentenceReader::click);
    connect(window.findChild<QAction*>(QStringLiteral("hgukfsefsef")), &QAction::triggered, this,
            &AudioCommands::importRecordings);
}

void AudioCommands::playSlot(int slot)
{
    try {
        // What is played is chosen by the slot button's tool tip; the callback lets playback set
        // the window title.
        playRecording(window_.session(), [this](const QString& title) { window_.setTitle(title); }, sound_,
                      window_.slotPlayButton(slot)->toolTip());
    } catch (const DatabaseError& error) {
        window_.showDatabaseError(error);
    }
}

void AudioCommands::lookUpSyllable()
{
    try {
        lookUpSelectedSyllable(window_.session(), window_, dialogs_, sound_);
    } catch (const DatabaseError& error) {
        window_.showDatabaseError(error);
    }
}

void AudioCommands::importRecordings()
{
    Session& session = window_.session();
    // Only users who pass the Keeping form of the admin gate may import.
    if (!session.gate().pass(AdminGate::Form::Keeping, dialogs_))
        return;
    const QString folder = session.folder().filePath(SentenceReader::soundFolderName());
    // The dialog is sized by the files counted in the sound folder before any import starts.
    ImportProgressDialog progress(recordingFilesIn(folder).count(), &window_);
    try {
        Database database = session.openCurrentDatabase();
        const RecordingImportReport report =
            tessaly::importRecordings(database, folder, [&](qint64 examined, qint64 imported, const QString& name) {
                window_.setTitle(importProgressTitle(imported, name));
                progress.showFile(examined, imported, name);
            });
        // The progress dialog is closed on every path before the summary or the error message is
        // shown.
        progress.close();
        window_.setTitle(report.summary());
        dialogs_.message(report.text());
    } catch (const DatabaseError& error) {
        progress.close();
        window_.showDatabaseError(error);
    } catch (const RecordingImportError& error) {
        progress.close();
        dialogs_.message(error.message());
    }
}

} // namespace tessaly
