#include "lookup/ui/AudioWiring.h"

#include "audio/PlayRecording.h"
#include "audio/RecordingImport.h"
#include "audio/SyllableLookup.h"
#include "audio/ui/ImportProgressDialog.h"
#include "platform/Dialogs.h"
#include "ports/MainWindowPort.h"
#include "session/Session.h"
#include "widgets/CommandGuard.h"
#include "widgets/ReadingSlots.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>

namespace tessaly {

AudioWiring::AudioWiring(MainWindowPort& port, const MainWindowControls& controls, Session& session,
                             Dialogs& dialogs, SoundOutput& sound, QWidget* window)
    : QObject(window), port_(port), window_(window), session_(session), dialogs_(dialogs), sound_(sound),
      reader_(port, dialogs, sound, session, this)
{
    const auto lookUpSyllable = guarded(dialogs, [this] { lookUpSelectedSyllable(session_, port_, dialogs_, sound_); });
    const auto readSentence = guarded(dialogs, [this] { reader_.click(); });
    connect(controls.readingSlots, &ReadingSlots::playRequested, this,
            [this](const QString& reading) { runCommand(dialogs_, [&] { playReading(reading); }); });
    connect(controls.buttons.readSyllable, &QAbstractButton::clicked, this, lookUpSyllable);
    connect(controls.actions.readSyllable, &QAction::triggered, this, lookUpSyllable);
    connect(controls.buttons.readSentence, &QAbstractButton::clicked, this, readSentence);
    connect(controls.actions.readSentence, &QAction::triggered, this, readSentence);
    connect(controls.actions.importRecordings, &QAction::triggered, this,
            guarded(dialogs, [this] { importRecordings(); }));
}

void AudioWiring::playReading(const QString& reading)
{
    playShowingTitle(session_, [this](const QString& title) { port_.setTitle(title); }, sound_, reading);
}

void AudioWiring::importRecordings()
{
    if (!session_.gate().pass(AdminGate::Form::Keeping, dialogs_))
        return;
    const QString folder = session_.folder().soundFolder();
    ImportProgressDialog progress(recordingFilesIn(folder).count(), window_);
    Database database = session_.openCurrentDatabase();
    const RecordingImportReport report =
        tessaly::importRecordings(database, folder, [&](qint64 examined, qint64 imported, const QString& name) {
            port_.setTitle(importProgressTitle(imported, name));
            progress.showFile(examined, imported, name);
        });
    progress.close();
    port_.setTitle(report.summary());
    dialogs_.message(report.text());
}

} // namespace tessaly
