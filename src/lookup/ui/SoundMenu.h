#pragma once

#include <QObject>

class QAction;
class QMenuBar;

namespace tessaly {

class Session;

// The main window's "声音" menu, before the help menu: how readings are heard.
// "合成语音" (checkable) speaks readings without a recording that decodes with
// the synthetic voice; the learner's choice is kept in their own file and
// given to the session. Without the voice installed the item is unticked and
// disabled.
class SoundMenu : public QObject {
    Q_OBJECT

public:
    SoundMenu(QMenuBar& bar, Session& session, QObject* parent);

    QAction* syntheticVoice() const { return syntheticVoice_; }

private:
    QAction* syntheticVoice_ = nullptr;
};

} // namespace tessaly
