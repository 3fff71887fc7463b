/*
 * Tests the ReadingSlots widget: show() fills slots from a list of entries and applies a
 * selection, each slot labels its option and play button from its entry, play buttons emit
 * playRequested with their own reading, and clear() hides everything. One fixture widget serves
 * every case of a test, so each show() must replace whatever the previous call displayed.
 * shownCount is the common check: it counts visible slots and also requires that a slot's play
 * button is visible exactly when isShown says so.
 */
#include "widgets/ReadingSlots.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Entry i gets id 100 + i, label "许 → [ri]" and reading "ri"; for example, entries(3) gives ids
// 100 to 102 and readings r0 to r2, all with the last field false.
QList<ReadingSlot> entries(int count)
{
    QList<ReadingSlot> result;
    for (int i = 0; i < count; ++i)
        result.append({100 + i, QStringLiteral("许 → [r%1]").arg(i), QStringLiteral("r%1").arg(i), false});
    return result;
}

class ReadingSlotsTest : public ::testing::Test {
protected:
    int shownCount() const
    {
        int shown = 0;
        for (int i = 0; i < kReadingSlotCount; ++i) {
            // A mismatch is reported with the slot index, but counting carries on so that the
            // shown total is still checked.
            EXPECT_EQ(readingSlots.isShown(i), !readingSlots.playButton(i)->isHidden()) << i;
            shown += readingSlots.isShown(i) ? 1 : 0;
        }
        return shown;
    }

    // The second and third strings are object-name patterns whose %1 becomes the slot index, which
    // the Option(0) and Play(10) checks rely on; the parent is null, so the fixture owns the
    // widget.
    ReadingSlots readingSlots{QStringLiteral("多音字"), QStringLiteral("Option(%1)"), QStringLiteral("Play(%1)"), nullptr};
};

TEST_F(ReadingSlotsTest, ShowsUpToElevenEntriesAndAppliesTheSelectionRule)
{
    // selected is the slot passed to show(); selectedAfter is what selectedSlot() must then
    // report, with -1 meaning no slot.
    struct Case {
        int entries;
        int selected;
        int shown;
        int selectedAfter;
    };
    const Case cases[] = {
        {0, -1, 0, 0},   // nothing found: the first slot counts as meant, hidden
        {1, -1, 1, 0},   // one reading: taken as meant
        {2, -1, 2, -1},  // two without a common one: none selected
        {2, 1, 2, 1},
        {11, 10, 11, 10},
        {12, 10, 11, 10}, // the twelfth entry has no slot
        {12, 11, 11, -1}, // a selection beyond the readingSlots selects nothing
    };
    // The cases run in order on the same widget, so each one also checks that the previous show()
    // leaves nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, selected " << c.selected);
        readingSlots.show(entries(c.entries), c.selected);
        EXPECT_EQ(shownCount(), c.shown);
        EXPECT_EQ(readingSlots.selectedSlot(), c.selectedAfter);
    }
}

TEST_F(ReadingSlotsTest, SlotsCarryTheirEntryAndReading)
{
    readingSlots.show(entries(3), 2);
    EXPECT_EQ(readingSlots.option(1)->text(), QStringLiteral("许 → [r1]"));
    // The option's tooltip is the entry id as text, here 101 for the second entry, while the play
    // button's tooltip is its reading.
    EXPECT_EQ(readingSlots.option(1)->toolTip(), QStringLiteral("101"));
    EXPECT_EQ(readingSlots.entryId(1), 101);
    EXPECT_EQ(readingSlots.reading(1), QStringLiteral("r1"));
    EXPECT_EQ(readingSlots.playButton(1)->toolTip(), QStringLiteral("r1"));
    EXPECT_EQ(readingSlots.option(0)->objectName(), QStringLiteral("Option(0)"));
    EXPECT_EQ(readingSlots.playButton(10)->objectName(), QStringLiteral("Play(10)"));
}

TEST_F(ReadingSlotsTest, PlayButtonsAskForTheirOwnReading)
{
    readingSlots.show(entries(3), -1);
    QSignalSpy played(&readingSlots, &ReadingSlots::playRequested);
    readingSlots.playButton(2)->click();
    readingSlots.playButton(0)->click();
    // The spy records signals in click order, so slot 2's reading comes first.
    ASSERT_EQ(played.size(), 2);
    EXPECT_EQ(played[0][0].toString(), QStringLiteral("r2"));
    EXPECT_EQ(played[1][0].toString(), QStringLiteral("r0"));
}

TEST_F(ReadingSlotsTest, ClearHidesEverySlotAndDropsTheSelection)
{
    readingSlots.show(entries(4), 3);
    readingSlots.clear();
    EXPECT_EQ(shownCount(), 0);
    EXPECT_EQ(readingSlots.selectedSlot(), -1);
    // A second, shorter lookup shows only its own entries.
    readingSlots.show(entries(2), 0);
    // Slots 2 and 3, filled by the earlier four-entry show, must stay hidden.
    EXPECT_EQ(shownCount(), 2);
    EXPECT_EQ(readingSlots.selectedSlot(), 0);
}

} // namespace
} // namespace tessaly
