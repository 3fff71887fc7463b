#include "lookup/CharacterLookup.h"

#include "base/Text.h"
#include "storage/CharacterRows.h"

#include <optional>

namespace tessaly {

namespace {

const QString kPhraseHeading = QStringLiteral("【词组情景读音】");

// A null column reads as empty.
QString shown(const NullableText& text) { return text.value_or(QString()); }

void appendSection(QString& entry, const QString& heading, const QString& body)
{
    entry += kLineBreak + kLineBreak + heading + kLineBreak + body;
}

void appendOptionalSection(QString& entry, const QString& heading, const QString& body)
{
    if (!body.isEmpty())
        appendSection(entry, heading, body);
}

// The text the meaning view shows for one entry: the character, its meaning
// (always), examples, the phrases that give it a particular reading, and the
// two classical excerpts, in that order.
// A phrase that gives the character a particular reading.
struct PhraseLine {
    QString phrase, reading;
};

QString entryText(const EntryRow& row, const QList<PhraseLine>& phrases)
{
    QString entry = shown(row.character);
    appendSection(entry, QStringLiteral("【字义】"), shown(row.meaning));
    appendOptionalSection(entry, QStringLiteral("【例子】"), shown(row.examples));
    for (const PhraseLine& line : phrases) {
        if (!entry.contains(kPhraseHeading))
            entry += kLineBreak + kLineBreak + kPhraseHeading;
        entry += kLineBreak + line.phrase + QStringLiteral(" →此词组中读 [") + line.reading + QLatin1Char(']');
    }
    appendOptionalSection(entry, QStringLiteral("【《康熙字典》等典籍摘录】"), shown(row.kangxi));
    appendOptionalSection(entry, QStringLiteral("【《广韵》字音】"), shown(row.guangyun));
    return entry;
}

ReadingSlot slotOf(const EntryRow& row)
{
    ReadingSlot slot;
    slot.id = row.id;
    slot.reading = shown(row.reading);
    slot.common = row.priority == 1;
    slot.caption = shown(row.character) + QStringLiteral(" → [") + slot.reading + QLatin1Char(']');
    if (slot.common)
        slot.caption += QStringLiteral(" [常用]");
    return slot;
}

} // namespace

CharacterLookupResult lookUpCharacter(Database& database, const QString& character)
{
    CharacterLookupResult result;
    result.character = character;
    const CharacterRows rows = readCharacterRows(database, character);
    for (const EntryRow& entry : rows.entries) {
        ++result.entryCount;
        if (result.readingSlots.size() == kReadingSlotCount)
            continue;
        result.readingSlots.append(slotOf(entry));
        if (result.readingSlots.last().common)
            result.selectedSlot = int(result.readingSlots.size() - 1);
    }
    QList<PhraseLine> phrases;
    for (const PhraseRuleRow& rule : rows.phraseRules)
        phrases.append({shown(rule.phrase), shown(rule.reading)});
    // Only the last entry's text is kept, so only that one is built.
    if (!rows.entries.empty())
        result.entryText = entryText(rows.entries.back(), phrases);
    return result;
}

} // namespace tessaly
