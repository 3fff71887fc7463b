#pragma once

#include "audio/SentenceReader.h"
#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class MainWindowPort;
class Session;
class SoundOutput;
class UserPort;

// Wires the main window's sound commands: the reading slots' play buttons,
// the syllable button and its menu item, the sentence reader and its menu
// item, and the administrator's recording import.
class AudioWiring : public QObject {
    Q_OBJECT

public:
    AudioWiring(MainWindowPort& port, const MainWindowControls& controls, Session& session, UserPort& user,
                SoundOutput& sound, QObject* parent);

    SentenceReader& reader() { return reader_; }
    // The clip playing has ended: the title that named it gives way to the
    // window's own, unless a sentence is still being read.
    void soundEnded();

private:
    MainWindowPort& port_;
    Session& session_;
    UserPort& user_;
    SoundOutput& sound_;
    SentenceReader reader_;
};

} // namespace tessaly
