/*
 * Turns a selection in the pane into a reading, then either plays it or lists the readings
 * beginning with it. lookUpSelectedSyllable chooses the path: a trailing digit means exact play,
 * and otherwise the user is asked. Both paths put their line at the top of the common view, whose
 * stored text is first synced from the pane when that view is showing.
 */
#include "audio/SyllableLookup.h"

#include "audio/PlayRecording.h"
#include "audio/ReadingClip.h"
#include "base/Text.h"
#include "ports/MainWindowPort.h"
#include "ports/UserPort.h"
#include "session/Session.h"
#include "storage/ReadingTable.h"

namespace tessaly {

namespace {

bool endsWithDigit(const QString& text)
{
    // Checked on code points, so a final character outside the BMP counts as one unit. "ka5" ends
    // with a digit; "ka" does not.
    const QList<uint> codePoints = text.toUcs4();
    return !codePoints.isEmpty() && QChar::isDigit(char32_t(codePoints.last()));
}

// Puts `line` at the top of the common view unless it is already there, keeping
// what the user typed into the pane while that view is showing.
void putOnTopOfCommonView(MainWindowPort& window, const QString& line)
{
    const bool showing = window.currentView() == PaneView::Common;
    // While the common view shows, the pane holds its live text. Without saving that text here
    // first, the user's edits would be lost when the pane is rewritten below.
    if (showing)
        window.setViewText(PaneView::Common, window.paneText());
    const QString common = window.viewText(PaneView::Common);
    // This is a substring test, so a line found anywhere in the view is not added again. An empty
    // line is contained in any text, so it is never added.
    if (!common.contains(line))
        window.setViewText(PaneView::Common, line + kLineBreak + common);
    if (showing)
        window.setPaneText(window.viewText(PaneView::Common));
}

void playExactly(Database& database, Session& session, MainWindowPort& window, UserPort& user, SoundOutput& sound,
                 const QString& reading)
{
    // The row, with or without its recording: a synthetic clip is noted with its characters too.
    const std::optional<ReadingRow> stored = ReadingTable(database).firstOf(reading);
    // clipOfReading decides from the row's recording, if any, and the synthesis setting whether a
    // clip can be made at all.
    const std::optional<ReadingClip> clip =
        clipOfReading(reading, stored ? stored->recording : std::nullopt, session.synthesis());
    if (!clip) {
        user.setTitle(noRecordingTitle(reading));
        return;
    }
    if (clip->synthetic)
        user.setTitle(playingTitle(reading) + syntheticMark());
    // A clip that is not heard is not noted as heard.
    const PlaybackOutcome outcome = playThroughScratchFile(session.folder(), sound, clip->wav);
    // Besides Started and NoSoundDevice, other outcomes leave the title as it is and note nothing.
    if (outcome == PlaybackOutcome::NoSoundDevice)
        user.setTitle(noSoundDeviceTitle(reading));
    if (outcome == PlaybackOutcome::Started)
        putOnTopOfCommonView(window, QStringLiteral("【") + (stored ? stored->reading.value_or(QString()) : reading)
                                         + QStringLiteral("】") + (stored ? stored->characters.value_or(QString()) : QString()));
}

void searchPrefix(Database& database, MainWindowPort& window, UserPort& user, const QString& prefix)
{
    const QStringList names = ReadingTable(database).namesWithPrefix(prefix);
    const qint64 count = names.size();
    QString line;
    // Names ka1 and ka5 give " [ka1] [ka5]". No match gives an empty line, which leaves the view
    // unchanged.
    for (const QString& name : names)
        line += QStringLiteral(" [") + name + QLatin1Char(']');
    putOnTopOfCommonView(window, line);
    user.message(QStringLiteral("【完成模糊查找】共发现此读音") + QString::number(count)
                    + QStringLiteral("个，已将结果保存在常用栏，请精确选择您需要的拼音再读出。"));
    // The current view is saved before switching so it can be restored. If the common view already
    // shows, the pane was refreshed above.
    if (window.currentView() != PaneView::Common) {
        window.saveCurrentView();
        window.showView(PaneView::Common);
    }
}

} // namespace

QString readingInSelection(const QString& selection)
{
    QString text = selection;
    // The cuts run in order. For example, "艾[AI3（爱）]" becomes "AI3（爱）]" after "[", then "AI3"
    // after the gloss cut; the "]" cut then leaves it unchanged.
    keepAfter(text, QStringLiteral("["));
    keepBefore(text, QStringLiteral("("));
    keepBefore(text, QStringLiteral("（"));
    keepBefore(text, QStringLiteral("]"));
    return text;
}

QString cleanSelectedReading(const QString& selection)
{
    QString text = readingInSelection(selection);
    // The piece inside 【】 is taken next, which is the form notes in the common view are written
    // in.
    keepAfter(text, QStringLiteral("【"));
    keepBefore(text, QStringLiteral("】"));
    return text;
}

void lookUpSelectedSyllable(Session& session, MainWindowPort& window, UserPort& user, SoundOutput& sound)
{
    const QString text = cleanSelectedReading(window.paneSelection());
    if (text.isEmpty())
        return;
    // Both paths below use this one database.
    Database database = session.openCurrentDatabase();
    // playExactly may replace this title with a synthetic mark, a no-recording title or a
    // no-device title.
    user.setTitle(playingTitle(text));
    if (endsWithDigit(text)) {
        playExactly(database, session, window, user, sound, text);
        return;
    }
    // Answering No still tries the toneless text as an exact reading.
    if (user.askYesNo(QStringLiteral("您需要模糊查找此音吗？【") + quotedInQuestion(text) + QStringLiteral("】"),
                      QStringLiteral("是否模糊查询"), DefaultAnswer::Yes))
        searchPrefix(database, window, user, text);
    else
        playExactly(database, session, window, user, sound, text);
}

} // namespace tessaly
