// The main window's "声音" menu: whether clips are played at one loudness and
// how fast, and whether readings without a recording that decodes are spoken
// by the synthetic voice, kept in the learner's file. Playback reads them at
// each clip, so a change applies to the next click. Without the voice
// installed its item is unticked and disabled.
#include "lookup/ui/MainWindow.h"

#include "audio/SyntheticVoice.h"
#include "learner/SynthesisPreference.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace tessaly {

namespace {

// Placed before the help menu, which stays last.
constexpr QLatin1String kHelpMenu{"lkjlkjrfg"};

QString tempoCaption(double tempo) { return QString::number(tempo) + QStringLiteral(" 倍速"); }

QString tempoName(double tempo) { return QStringLiteral("tempo%1").arg(qRound(tempo * 100)); }

} // namespace

void MainWindow::buildSoundMenu()
{
    auto* menu = new QMenu(QStringLiteral("声音"), this);
    menu->setObjectName(QStringLiteral("soundMenu"));
    QMenu* help = menuBar()->findChild<QMenu*>(kHelpMenu);
    menuBar()->insertMenu(help ? help->menuAction() : nullptr, menu);

    MainWindowActions& actions = controls_.actions;
    actions.levelLoudness = menu->addAction(QStringLiteral("音量统一"));
    actions.levelLoudness->setObjectName(QStringLiteral("levelLoudness"));
    actions.levelLoudness->setCheckable(true);

    QMenu* tempo = menu->addMenu(QStringLiteral("语速(音高不变)"));
    tempo->setObjectName(QStringLiteral("playbackTempo"));
    tempo->menuAction()->setObjectName(QStringLiteral("playbackTempo"));
    auto* steps = new QActionGroup(tempo);
    for (double step : kTempoSteps) {
        QAction* action = tempo->addAction(tempoCaption(step));
        action->setObjectName(tempoName(step));
        action->setCheckable(true);
        steps->addAction(action);
        actions.tempoSteps.push_back(action);
    }

    actions.syntheticVoice = menu->addAction(QStringLiteral("合成语音"));
    actions.syntheticVoice->setObjectName(QStringLiteral("syntheticVoice"));
    actions.syntheticVoice->setCheckable(true);
    const bool voiceInstalled = SyntheticVoice::instance().isAvailable();
    if (!voiceInstalled)
        actions.syntheticVoice->setToolTip(QStringLiteral("未安装 espeak-ng 的粤语语音"));
    actions.syntheticVoice->setEnabled(voiceInstalled);
    session_.setSynthesis(voiceInstalled && loadSynthesisPreference(session_));
    actions.syntheticVoice->setChecked(session_.synthesis());
    connect(actions.syntheticVoice, &QAction::toggled, this, [this](bool on) {
        session_.setSynthesis(on);
        saveSynthesisPreference(session_, on);
    });

    playback_ = loadPlaybackPreferences(session_);
    connect(actions.levelLoudness, &QAction::triggered, this, [this](bool checked) {
        playback_.levelLoudness = checked;
        savePlaybackPreferences(session_, playback_);
    });
    for (std::size_t index = 0; index < kTempoSteps.size(); ++index) {
        connect(actions.tempoSteps[index], &QAction::triggered, this, [this, index] {
            playback_.tempo = kTempoSteps[index];
            savePlaybackPreferences(session_, playback_);
        });
    }
    actions.levelLoudness->setChecked(playback_.levelLoudness);
    for (std::size_t index = 0; index < kTempoSteps.size(); ++index)
        actions.tempoSteps[index]->setChecked(kTempoSteps[index] == playback_.tempo);
}

} // namespace tessaly
