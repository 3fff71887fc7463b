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

// What the Han database adds below an entry: its English definition and
// Mandarin reading, each on a line of its own when there is one.
void appendHanSection(QString& entry, const HanCharacterRow& han)
{
    QStringList lines;
    if (han.definition && !han.definition->isEmpty())
        lines << QStringLiteral("【英文】") + *han.definition;
    if (han.mandarin && !han.mandarin->isEmpty())
        lines << QStringLiteral("【普通话】") + *han.mandarin;
    if (!lines.isEmpty())
        entry += kLineBreak + kLineBreak + lines.join(kLineBreak);
}

// The text the meaning view shows for one entry: the character, its meaning
// (always), examples, the phrases that give it a particular reading, and the
// two classical excerpts, in that order.
// A phrase that gives the character a particular reading.
struct PhraseLine {
    QString phrase, reading;
};

QString entryText(const EntryRow& row, const QList<PhraseLine>& phrases, const std::optional<HanCharacterRow>& han)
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
    if (han)
        appendHanSection(entry, *han);
    return entry;
}

ReadingSlot slotOf(const EntryRow& row)
{
    ReadingSlot slot;
    slot.id = row.id;
    slot.character = shown(row.character);
    slot.reading = shown(row.reading);
    slot.common = row.priority == 1;
    slot.caption = slotCaption(slot, Romanisation::Stored);
    return slot;
}

// The result of the rows read for `character`: the entries of `found`, each
// of them read under its own character.
CharacterLookupResult resultOf(const QString& character, const QList<CharacterRows>& found,
                               const QString& firstLine = {})
{
    CharacterLookupResult result;
    result.character = character;
    for (const CharacterRows& rows : found) {
        QList<PhraseLine> phrases;
        for (const PhraseRuleRow& rule : rows.phraseRules)
            phrases.append({shown(rule.phrase), shown(rule.reading)});
        for (const EntryRow& entry : rows.entries) {
            ++result.entryCount;
            // Only the last entry's text is shown after a lookup; a slot's when it is clicked.
            const bool last = &rows == &found.back() && &entry == &rows.entries.back();
            if (result.readingSlots.size() == kReadingSlotCount && !last)
                continue;
            const QString text = firstLine + entryText(entry, phrases, rows.han);
            if (last)
                result.entryText = text;
            if (result.readingSlots.size() == kReadingSlotCount)
                continue;
            result.readingSlots.append(slotOf(entry));
            result.readingSlots.last().entryText = text;
            if (result.readingSlots.last().common)
                result.selectedSlot = int(result.readingSlots.size() - 1);
        }
    }
    return result;
}

// The variants the Han database gives for a character, simplified then
// traditional, each once and the character itself left out.
QStringList variantsOf(const QString& character, const std::optional<HanCharacterRow>& han)
{
    QStringList variants;
    if (!han)
        return variants;
    for (char32_t c : (han->simplifiedVariants + han->traditionalVariants).toStdU32String()) {
        const QString variant = QString::fromUcs4(&c, 1);
        if (variant != character && !variants.contains(variant))
            variants << variant;
    }
    return variants;
}

} // namespace

QString slotCaption(const ReadingSlot& slot, Romanisation romanisation)
{
    QString caption = slot.character + QStringLiteral(" → [") + shownReading(slot.reading, romanisation) + QLatin1Char(']');
    if (slot.common)
        caption += QStringLiteral(" [常用]");
    return caption;
}

CharacterLookupResult lookUpCharacter(Database& database, const QString& character)
{
    return resultOf(character, {readCharacterRows(database, character)});
}

RowsOfCharacter rowsOfCharacterOrVariants(Database& database, const QString& character)
{
    CharacterRows own = readCharacterRows(database, character);
    if (!own.entries.empty())
        return {{std::move(own)}, {}};
    RowsOfCharacter rows;
    for (const QString& variant : variantsOf(character, own.han)) {
        CharacterRows ofVariant = readCharacterRows(database, variant);
        if (ofVariant.entries.empty())
            continue;
        rows.variants << variant;
        rows.found << std::move(ofVariant);
    }
    return rows;
}

CharacterLookupResult lookUpCharacterOrVariants(Database& database, const QString& character)
{
    const RowsOfCharacter rows = rowsOfCharacterOrVariants(database, character);
    const QString firstLine = rows.variants.isEmpty() ? QString()
                                                      : character + QStringLiteral(" → ")
                                                            + rows.variants.join(QStringLiteral("、")) + kLineBreak
                                                            + kLineBreak;
    return resultOf(character, rows.found, firstLine);
}

} // namespace tessaly
