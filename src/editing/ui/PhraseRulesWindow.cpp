/*
 * A window for saving a phrase rule: a phrase, one of its characters, and one of that character's
 * looked-up readings are stored in the current database. The phrase box is trimmed on each edit.
 * Each change to the character box runs a lookup that fills readingSlots_. save needs a selected
 * slot that is on screen before it cleans the phrase, checks the rule and stores it. Buttons run
 * through guarded and play requests through runCommand, so failures reach user_.
 */
#include "editing/ui/PhraseRulesWindow.h"

#include "audio/PlayRecording.h"
#include "base/Text.h"
#include "editing/EditingDialogue.h"
#include "editing/PhraseRules.h"
#include "editing/ui/EditingBoxes.h"
#include "lookup/CharacterLookup.h"
#include "platform/Clipboard.h"
#include "platform/ui/CjkFont.h"
#include "session/Session.h"
#include "widgets/CommandGuard.h"
#include "widgets/Layout.h"
#include "widgets/ReadingSlots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

namespace {

// Creates a push button on parent with the given caption and object name, placed at where.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& where)
{
    return place(new QPushButton(caption, parent), QLatin1String(name), where);
}

} // namespace

PhraseRulesWindow::PhraseRulesWindow(Session& session, Dialogs& dialogs, Clipboard& clipboard, SoundOutput& sound, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), user_(this, dialogs), clipboard_(clipboard), sound_(sound)
{
    setObjectName(QStringLiteral("Form2"));
    user_.setIdleTitle(QStringLiteral("添加常用词多音字用法"));
    // Closing the window destroys it, so a holder keeping it in a QPointer sees null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    // Not guarded, because cutPhrase only touches the box. Its own setText fires textChanged once
    // more, and that second pass finds the phrase short enough, so the loop stops.
    connect(phraseBox_, &QLineEdit::textChanged, this, [this] { cutPhrase(); });
    // Every change of the character box starts a lookup, including the change that
    // takeSelectedCharacter makes.
    connect(characterBox_, &QLineEdit::textChanged, this, guarded(user_, [this] { queryReadings(); }));
    connect(paste_, &QPushButton::clicked, this, guarded(user_, [this] { pasteClipboard(phraseBox_, clipboard_); }));
    connect(takeCharacter_, &QPushButton::clicked, this, guarded(user_, [this] { takeSelectedCharacter(); }));
    connect(query_, &QPushButton::clicked, this, guarded(user_, [this] { queryReadings(); }));
    connect(saveButton_, &QPushButton::clicked, this, guarded(user_, [this] { save(); }));
    connect(readingSlots_, &ReadingSlots::playRequested, this,
            [this](const QString& reading) { runCommand(user_, [&] { playReading(reading); }); });
}

void PhraseRulesWindow::buildControls()
{
    place(new QLabel(QStringLiteral("常用词组:"), this), QStringLiteral("Label1"), twips(120, 180, 1095, 255));
    phraseBox_ = place(new QLineEdit(this), QStringLiteral("Text1"), twips(1200, 120, 3015, 375));
    phraseBox_->setFont(cjkFont(12));
    paste_ = button(this, "Command2", QStringLiteral("粘贴"), twips(4320, 120, 735, 375));
    takeCharacter_ = button(this, "Command1", QStringLiteral("↑选中要备注的首字"), twips(120, 600, 4935, 375));
    // Clicking it must leave the phrase box its selection, which a focus change would drop.
    takeCharacter_->setFocusPolicy(Qt::NoFocus);
    characterBox_ = place(new QLineEdit(this), QStringLiteral("Text2"), twips(120, 1080, 1215, 375));
    characterBox_->setFont(cjkFont(12));
    query_ = button(this, "Command4", QStringLiteral("查询"), twips(1440, 1080, 975, 375));
    readingSlots_ = place(new ReadingSlots(QStringLiteral("查询结果"), QStringLiteral("Option2(%1)"),
                                           QStringLiteral("Command8(%1)"), this),
                          QStringLiteral("Frame1"), twips(120, 1560, 5055, 4305));
    saveButton_ = button(this, "Command9", QStringLiteral("↑ 选一个保存"), twips(120, 5970, 1695, 375));
    QLabel* note = place(new QLabel(QStringLiteral("说明：就是某个字有多个读音，在遇到不同词组时的指定读音，"
                                                   "如“人民”的人字在“有人”时读不同的读音。词组不要超过六个字。"),
                                    this),
                         QStringLiteral("Label2"), twips(120, 6450, 5055, 855));
    note->setWordWrap(true);
    setFixedSize(twips(0, 0, 5295, 7425).size());
}

void PhraseRulesWindow::setPhrase(const QString& phrase) { phraseBox_->setText(phrase); }

void PhraseRulesWindow::cutPhrase()
{
    const QString phrase = phraseBox_->text();
    // Counts with characterCount rather than QString length, then keeps the leftmost
    // kLongestPhrase characters of a longer phrase.
    if (characterCount(phrase) > kLongestPhrase)
        phraseBox_->setText(leftCharacters(phrase, kLongestPhrase));
}

// Writing the character box triggers its textChanged connection, so taking a character also
// queries its readings.
void PhraseRulesWindow::takeSelectedCharacter() { characterBox_->setText(firstCharacter(phraseBox_->selectedText())); }

void PhraseRulesWindow::queryReadings()
{
    const QString typed = characterBox_->text();
    // An emptied box starts no lookup and leaves the earlier results on screen.
    if (typed.isEmpty())
        return;
    // Only the first character of what was typed is looked up; anything after it is ignored.
    const QString character = firstCharacter(typed);
    // Slots are cleared before the lookup, so if the lookup throws, no reading from an earlier
    // query stays shown for save to pick.
    readingSlots_->clear();
    user_.setTitle(QStringLiteral("正在查询字音:") + character);
    // A database handle is opened for each query, on whichever database the session currently
    // uses.
    Database database = session_.openCurrentDatabase();
    const CharacterLookupResult result = lookUpCharacter(database, character);
    readingSlots_->show(result.readingSlots, result.selectedSlot);
    user_.showIdleTitle();
}

void PhraseRulesWindow::playReading(const QString& reading)
{
    playShowingTitle(session_, user_, sound_, reading);
}

void PhraseRulesWindow::save()
{
    // A negative slot means nothing is selected.
    const int slot = readingSlots_->selectedSlot();
    // A hidden slot belongs to an earlier query: its reading is not on screen.
    if (slot < 0 || !readingSlots_->isShown(slot)) {
        user_.message(QStringLiteral("请先选中一个再设置"));
        return;
    }
    const QString character = firstCharacter(characterBox_->text());
    // The phrase is cleaned and written back before the check, so the box shows exactly the phrase
    // that is checked and stored.
    const QString phrase = cleanPhrase(phraseBox_->text());
    phraseBox_->setText(phrase);
    // Runs before the database is opened. Its result is not read, so it can only stop the save by
    // throwing, which the guarded save button then reports.
    checkPhraseRule(character, phrase);
    const QString reading = readingSlots_->reading(slot);
    {
        // The inner scope closes the database before the success question is shown.
        Database database = session_.openCurrentDatabase();
        [[maybe_unused]] const SavedPhraseRule saved = savePhraseRule(database, character, phrase, reading);
    }
    const QString done = QStringLiteral("保存设置成功【") + character + QStringLiteral("】→【") + phrase
                         + QStringLiteral("】→【") + reading + QStringLiteral("】");
    // The window closes only when askToClose answers Close; otherwise it stays open for another
    // rule.
    if (askToClose(user_, done) == AfterCommand::Close)
        close();
}

} // namespace tessaly
