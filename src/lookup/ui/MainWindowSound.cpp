// The main window's "声音" menu: whether clips are played at one loudness and
// how fast, kept in the learner's file. Playback reads them at each clip, so
// a change applies to the next click.
#include "lookup/ui/MainWindow.h"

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
