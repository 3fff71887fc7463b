#pragma once

#include <QString>

namespace tessaly {

class Dialogs;
class MainWindowPort;
class Session;
class SoundOutput;

// Reduces a selection of the pane to the reading it shows: "[ka5（爱）]",
// "【ka5】" and "ka5(gloss)" all give "ka5". Blanks and line breaks stay.
QString cleanSelectedReading(const QString& selection);

// Plays the reading selected in the pane and notes it at the top of the common
// view; a selection without a tone digit may instead be searched as a prefix,
// listing every reading that begins with it in the common view. Throws
// DatabaseError.
void lookUpSelectedSyllable(const Session& session, MainWindowPort& window, Dialogs& dialogs, SoundOutput& sound);

} // namespace tessaly
