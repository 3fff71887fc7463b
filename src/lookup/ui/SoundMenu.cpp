/*
 * Builds the sound menu and its checkable synthetic-voice action, and keeps the session's
 * synthesis flag and the saved preference in step with it.
 */
#include "lookup/ui/SoundMenu.h"

#include "audio/SyntheticVoice.h"
#include "learner/SynthesisPreference.h"
#include "session/Session.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tessaly {

SoundMenu::SoundMenu(QMenuBar& bar, Session& session, QObject* parent) : QObject(parent)
{
    auto* menu = new QMenu(QStringLiteral("声音"), &bar);
    menu->setObjectName(QStringLiteral("soundMenu"));
    const QList<QAction*> menus = bar.actions();
    // Goes before the bar's current last menu, or is appended when the bar has none.
    bar.insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);

    syntheticVoice_ = menu->addAction(QStringLiteral("合成语音"));
    syntheticVoice_->setObjectName(QStringLiteral("syntheticVoice"));
    syntheticVoice_->setCheckable(true);
    const bool installed = SyntheticVoice::instance().isAvailable();
    if (!installed)
        syntheticVoice_->setToolTip(QStringLiteral("未安装 espeak-ng 的粤语语音"));
    syntheticVoice_->setEnabled(installed);
    // Synthesis is on only with the voice installed and the saved preference set; the tick mirrors
    // the session.
    session.setSynthesis(installed && loadSynthesisPreference(session));
    syntheticVoice_->setChecked(session.synthesis());
    // session is captured by reference, so it must outlive this menu.
    connect(syntheticVoice_, &QAction::toggled, this, [&session](bool on) {
        session.setSynthesis(on);
        saveSynthesisPreference(session, on);
    });
}

} // namespace tessaly
