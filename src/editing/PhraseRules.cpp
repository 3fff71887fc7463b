/*
 * Checks and stores phrase rules, which give a character's reading inside a phrase. cleanPhrase
 * and checkPhraseRule shape and vet the typed phrase, ownReadingOf maps a typed reading onto the
 * spelling the character's entries hold, and savePhraseRule repeats the check before writing to
 * PhraseRuleTable.
 */
#include "editing/PhraseRules.h"

#include "base/Text.h"
#include "editing/EditRefused.h"
#include "editing/KeyCleaning.h"
#include "storage/EntryTable.h"
#include "storage/PhraseRuleTable.h"

namespace tessaly {

QString cleanPhrase(const QString& typed)
{
    // The cut comes before the quotes are removed, so a typed phrase holding quotes can end
    // shorter than kLongestPhrase characters.
    QString phrase = leftCharacters(typed, kLongestPhrase);
    phrase.remove(QLatin1Char('\''));
    phrase.remove(QLatin1Char('"'));
    return phrase;
}

void checkPhraseRule(const QString& character, const QString& phrase)
{
    // The length is checked before the character, so a bad length is the message given even when
    // no character was typed.
    const qsizetype length = characterCount(phrase);
    if (length < kShortestPhrase || length > kLongestPhrase)
        throw EditRefused(QStringLiteral("词组不能是一个字，2个字以上，6个字或以下"));
    if (character.isEmpty())
        throw EditRefused(QStringLiteral("请先输入要备注的字"));
    requireWritableKey(character, QStringLiteral("字"));
    requireWritableKey(phrase, QStringLiteral("词组"));
    // A rule whose phrase lacks its character could never apply.
    if (!phrase.contains(character))
        throw EditRefused(QStringLiteral("词组中没有这个字"));
}

QString ownReadingOf(Database& database, const QString& character, const QString& typed)
{
    QStringList readings;
    // Readings are collected once each by exact spelling; the first whose folded form equals the
    // typed one is returned as stored, so typed "Jyut6" gives a stored "jyut6".
    for (const EntryRow& entry : EntryTable(database).ofCharacter(character)) {
        const QString reading = entry.reading.value_or(QString());
        if (reading.isEmpty() || readings.contains(reading))
            continue;
        if (asciiFolded(reading) == asciiFolded(typed))
            return reading;
        readings << reading;
    }
    // No match: the message says the character has no readings, that none was typed, or that the
    // typed one is not among them, and the last two list those collected.
    if (readings.isEmpty())
        throw EditRefused(QStringLiteral("文字【%1】还没有读音，请先添加读音").arg(character));
    const QString own = readings.join(QStringLiteral("、"));
    if (typed.isEmpty())
        throw EditRefused(QStringLiteral("请选择一个读音，文字【%1】的读音有：%2").arg(character, own));
    throw EditRefused(QStringLiteral("文字【%1】没有读音【%2】，它的读音有：%3").arg(character, typed, own));
}

SavedPhraseRule savePhraseRule(Database& database, const QString& character, const QString& phrase,
                               const QString& reading)
{
    checkPhraseRule(character, phrase);
    // A rule without a reading would make the phrase read as nothing.
    if (reading.isEmpty())
        throw EditRefused(QStringLiteral("请选择一个读音"));
    requireWritableKey(reading, QStringLiteral("读音"));
    // A true result from save maps to Added and false to Replaced.
    return PhraseRuleTable(database).save(character, phrase, reading) ? SavedPhraseRule::Added
                                                                      : SavedPhraseRule::Replaced;
}

} // namespace tessaly
