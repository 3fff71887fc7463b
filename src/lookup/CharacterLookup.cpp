#include "lookup/CharacterLookup.h"

#include "base/Text.h"
#include "storage/Statements.h"

#include <optional>

namespace tessaly {

namespace {

const QString kPhraseHeading = QStringLiteral("【词组情景读音】");

// The columns of a looked-up entry, as the lookup statement reads them.
struct EntryRow {
    qint64 id = 0;
    QString character, reading, meaning, examples, classical, rhymes; // null reads as empty
    bool common = false;
};

EntryRow entryRowOf(const StatementRow& row)
{
    return {row.integer(0), row.text(1), row.text(2), row.text(4), row.text(5), row.text(6), row.text(7),
            !row.isNull(3) && row.integer(3) == 1};
}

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
    QString entry = row.character;
    appendSection(entry, QStringLiteral("【字义】"), row.meaning);
    appendOptionalSection(entry, QStringLiteral("【例子】"), row.examples);
    for (const PhraseLine& line : phrases) {
        if (!entry.contains(kPhraseHeading))
            entry += kLineBreak + kLineBreak + kPhraseHeading;
        entry += kLineBreak + line.phrase + QStringLiteral(" →此词组中读 [") + line.reading + QLatin1Char(']');
    }
    appendOptionalSection(entry, QStringLiteral("【《康熙字典》等典籍摘录】"), row.classical);
    appendOptionalSection(entry, QStringLiteral("【《广韵》字音】"), row.rhymes);
    return entry;
}

ReadingSlot slotOf(const EntryRow& row)
{
    ReadingSlot slot;
    slot.id = row.id;
    slot.reading = row.reading;
    slot.common = row.common;
    slot.caption = row.character + QStringLiteral(" → [") + slot.reading + QLatin1Char(']');
    if (slot.common)
        slot.caption += QStringLiteral(" [常用]");
    return slot;
}

} // namespace

CharacterLookupResult lookUpCharacter(Database& database, const QString& character)
{
    CharacterLookupResult result;
    result.character = character;
    std::optional<EntryRow> last;
    QList<PhraseLine> phrases;
    // Both reads at once: the phrases are those of the character the entries
    // are stored under, which the key matches without regard to case either way.
    database.readBatch({
        {sql::kLookupEntriesOfCharacter, {character}, [&](const StatementRow& row) {
             last = entryRowOf(row);
             ++result.entryCount;
             if (result.readingSlots.size() == kReadingSlotCount)
                 return;
             result.readingSlots.append(slotOf(*last));
             if (result.readingSlots.last().common)
                 result.selectedSlot = int(result.readingSlots.size() - 1);
         }},
        {sql::kLookupPhrasesOfCharacter, {character},
         [&](const StatementRow& phrase) { phrases.append({phrase.text(0), phrase.text(1)}); }},
    });
    // Only the last entry's text is kept, so only that one is built.
    if (last)
        result.entryText = entryText(*last, phrases);
    return result;
}

} // namespace tessaly
