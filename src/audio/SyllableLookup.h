#pragma once

#include <QString>

namespace tessaly {

class MainWindowPort;
class Session;
class SoundOutput;
class UserPort;

// The reading a selection in a meaning text names: from 艾[AI3（爱）], [AI3],
// AI3（爱） or AI3 alike, AI3. Empty when the selection names none.
QString readingInSelection(const QString& selection);

// Reduces a selection of the pane to the reading it shows: "[ka5（爱）]",
// "【ka5】" and "ka5(gloss)" all give "ka5" (the reading in the selection, then
// the piece inside "【】"). Blanks and line breaks stay.
QString cleanSelectedReading(const QString& selection);

// Plays the reading selected in the pane and notes it at the top of the common
// view; a selection without a tone digit may instead be searched as a prefix,
// listing every reading that begins with it in the common view. Throws
// DatabaseError.
void lookUpSelectedSyllable(Session& session, MainWindowPort& window, UserPort& user, SoundOutput& sound);

} // namespace tessaly
