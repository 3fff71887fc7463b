/*
 * Wires character lookup. The return key, the lookup button and the look-up-selection button all
 * end in lookUpCharacter, which hands the typed text to lookUpTyped and shows the result in the
 * reading slots, the meaning view and the title. Clicking a slot shows that entry's text in the
 * meaning view. Setting the common reading passes the selected slot's entry id to
 * setSelectedCommonReading, which may then rewrite the box and ask for another lookup.
 */
#include "lookup/ui/LookupWiring.h"

#include "lookup/LookupDialogue.h"
#include "ports/UserPort.h"
#include "ports/MainWindowPort.h"
#include "widgets/CommandGuard.h"
#include "widgets/ReadingSlots.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

QString notFoundTitle(const QString& character) { return QStringLiteral("没有找到:") + character; }

LookupWiring::LookupWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                               UserPort& user, QObject* parent)
    : QObject(parent), window_(window), controls_(controls), session_(session), user_(user)
{
    const MainWindowButtons& buttons = controls.buttons;
    connect(controls.characterBox, &QLineEdit::returnPressed, this, guarded(user, [this] { lookUpCharacter(); }));
    connect(buttons.lookUp, &QAbstractButton::clicked, this, guarded(user, [this] { lookUpCharacter(); }));
    connect(buttons.lookUpSelection, &QAbstractButton::clicked, this, guarded(user, [this] {
                // The pane's selection replaces the box's text first, so the lookup below reads
                // the selection.
                controls_.characterBox->setText(window_.paneSelection());
                lookUpCharacter();
            }));
    connect(buttons.setCommonReading, &QAbstractButton::clicked, this,
            guardedFor(user, session, Work::Editing, [this] { setCommonReading(); }));
    connect(controls.readingSlots, &ReadingSlots::optionClicked, this, [this](int slot) { showSlotEntry(slot); });
}

void LookupWiring::showSlotEntry(int slot)
{
    // Another view's edits are kept as switching views keeps them.
    if (window_.currentView() != PaneView::Meaning)
        window_.saveCurrentView();
    window_.setViewText(PaneView::Meaning, controls_.readingSlots->entryText(slot));
    window_.showView(PaneView::Meaning);
}

void LookupWiring::lookUpCharacter()
{
    const QString typed = controls_.characterBox->text();
    // An empty box keeps the slots as they are, so a lookup of nothing does not wipe what is
    // shown.
    if (!typed.isEmpty())
        controls_.readingSlots->clear();
    if (const std::optional<CharacterLookupResult> result = lookUpTyped(session_, user_, typed))
        show(*result);
}

void LookupWiring::show(const CharacterLookupResult& result)
{
    controls_.readingSlots->show(result.readingSlots, result.selectedSlot);
    // A character without entries empties the meaning view rather than leave
    // the previous character's entry standing as if it were this one's; a
    // lookup that failed (no character in the result) keeps what was shown.
    if (result.entryText || !result.character.isEmpty())
        window_.setViewText(PaneView::Meaning, result.entryText.value_or(QString()));
    // The meaning view's kept text reaches the pane only when that view is the one shown;
    // otherwise it waits there until the view is switched to.
    if (window_.currentView() == PaneView::Meaning)
        window_.setPaneText(window_.viewText(PaneView::Meaning));
    // A found character with no slots gets notFoundTitle as the title; a failed lookup, which
    // carries no character, and any lookup with slots show the idle title.
    if (result.readingSlots.isEmpty() && !result.character.isEmpty())
        user_.setTitle(notFoundTitle(result.character));
    else
        user_.showIdleTitle();
}

void LookupWiring::setCommonReading()
{
    const ReadingSlots& readingSlots = *controls_.readingSlots;
    const int slot = readingSlots.selectedSlot();
    // With no selection (a slot below 0) or a hidden slot, no entry id is passed.
    const std::optional<qint64> entryId =
        slot >= 0 && readingSlots.isShown(slot) ? std::optional(readingSlots.entryId(slot)) : std::nullopt;
    const CommonReadingOutcome outcome =
        setSelectedCommonReading(session_, user_, entryId, controls_.characterBox->text());
    if (outcome.character)
        controls_.characterBox->setText(*outcome.character);
    if (outcome.lookUpAgain)
        lookUpCharacter();
}

} // namespace tessaly
