/*
 * Connects the main window's sound buttons, menu items and reading slots to the audio commands,
 * each run through the user port's guard, and puts the idle title back when playback ends. The
 * sentence reader it owns decides, through isReading(), whether a finished clip may restore that
 * title.
 */
#include "lookup/ui/AudioWiring.h"

#include "audio/PlayRecording.h"
#include "audio/RecordingImportRun.h"
#include "audio/SyllableLookup.h"
#include "ports/UserPort.h"
#include "widgets/CommandGuard.h"
#include "widgets/ReadingSlots.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>

namespace tessaly {

AudioWiring::AudioWiring(MainWindowPort& port, const MainWindowControls& controls, Session& session, UserPort& user,
                         SoundOutput& sound, QObject* parent)
    : QObject(parent), port_(port), session_(session), user_(user), sound_(sound),
      reader_(port, user, sound, session, this)
{
    // One guarded callable for each command, shared by a button and its menu item so that both run
    // the same code.
    const auto lookUpSyllable = guarded(user, [this] { lookUpSelectedSyllable(session_, port_, user_, sound_); });
    const auto readSentence = guarded(user, [this] { reader_.click(); });
    connect(controls.readingSlots, &ReadingSlots::playRequested, this, [this](const QString& reading) {
        runCommand(user_, [&] { playShowingTitle(session_, user_, sound_, reading); });
    });
    connect(controls.buttons.readSyllable, &QAbstractButton::clicked, this, lookUpSyllable);
    connect(controls.actions.readSyllable, &QAction::triggered, this, lookUpSyllable);
    connect(controls.buttons.readSentence, &QAbstractButton::clicked, this, readSentence);
    connect(controls.actions.readSentence, &QAction::triggered, this, readSentence);
    connect(controls.actions.importRecordings, &QAction::triggered, this,
            guarded(user, [this] { importSoundFolder(session_, user_); }));
    // The reader's finished signal is what restores the title after a sentence, since soundEnded
    // skips it while reading goes on.
    connect(&reader_, &SentenceReader::finished, this, [this] { user_.showIdleTitle(); });
}

void AudioWiring::soundEnded()
{
    // During a sentence each clip ends in turn, and the title stays as it is until the reader
    // itself finishes.
    if (!reader_.isReading())
        user_.showIdleTitle();
}

} // namespace tessaly
