#include "lookup/LookupDialogue.h"

#include "base/Text.h"
#include "learner/LearnerFile.h"
#include "lookup/CommonReading.h"
#include "ports/UserPort.h"
#include "session/Session.h"

namespace tessaly {

std::optional<CharacterLookupResult> lookUpTyped(Session& session, UserPort& user, const QString& typed)
{
    if (typed.isEmpty()) {
        user.message(QStringLiteral("请输入一个字查询！"));
        return std::nullopt;
    }
    const QString character = firstCharacter(typed);
    user.setTitle(QStringLiteral("正在查询字音:") + character);
    try {
        Database database = session.openCurrentDatabase();
        CharacterLookupResult result = lookUpCharacterOrVariants(database, character);
        // The history keeps what can be looked up again: a character with no entry is left out.
        if (result.entryText)
            recordInHistory(session, QStringLiteral("lookup"), character);
        return result;
    } catch (const DatabaseError& error) {
        // Shown as a character without entries, after saying why.
        user.message(errorText(error));
    }
    return CharacterLookupResult();
}

CommonReadingOutcome setSelectedCommonReading(Session& session, UserPort& user, std::optional<qint64> entryId,
                                              const QString& typed)
{
    // A hidden slot belongs to an earlier lookup: its reading is not on screen.
    if (!entryId) {
        user.message(QStringLiteral("请先选中一个再设置为常用读音"));
        return {};
    }
    std::optional<QString> character;
    {
        Database database = session.openCurrentDatabase();
        character = setCommonReading(database, *entryId);
    }
    CommonReadingOutcome outcome{true, std::nullopt};
    if (!character) {
        user.message(QStringLiteral("【错误】这个读音已不在数据库中，请重新查询"));
    } else {
        user.message(QStringLiteral("常用读音设置成功"));
        // Show the character whose mark was set, even if another was typed since,
        // but keep what was typed when it already starts with that character.
        if (firstCharacter(typed) != *character)
            outcome.character = character;
    }
    return outcome;
}

} // namespace tessaly
