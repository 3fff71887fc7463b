#include "editing/PhraseRules.h"

#include "base/Text.h"
#include "editing/EditRefused.h"
#include "storage/RowKey.h"
#include "storage/Statements.h"

namespace tessaly {

QString cleanPhrase(const QString& typed)
{
    QString phrase = leftCharacters(typed, kLongestPhrase);
    phrase.remove(QLatin1Char('\''));
    phrase.remove(QLatin1Char('"'));
    return phrase;
}

void checkPhraseRule(const QString& character, const QString& phrase)
{
    const qsizetype length = characterCount(phrase);
    if (length < kShortestPhrase || length > kLongestPhrase)
        throw EditRefused(QStringLiteral("词组不能是一个字，2个字以上，6个字或以下"));
    if (character.isEmpty())
        throw EditRefused(QStringLiteral("请先输入要备注的字"));
    // A rule whose phrase lacks its character could never apply.
    if (!phrase.contains(character))
        throw EditRefused(QStringLiteral("词组中没有这个字"));
}

SavedPhraseRule savePhraseRule(Database& database, const QString& character, const QString& phrase,
                               const QString& reading)
{
    checkPhraseRule(character, phrase);
    const Database::FoundOrInserted saved = database.findOrInsert(
        QStringLiteral("zidian3"), rowKey({character, phrase}), sql::kFirstIdOfPhraseRule, {character, phrase},
        sql::kInsertPhraseRule, {character, phrase, reading},
        [&](qint64 id) { database.execute(sql::kSetPhraseRule, {character, phrase, reading, id}); });
    return saved.inserted ? SavedPhraseRule::Added : SavedPhraseRule::Replaced;
}

} // namespace tessaly
