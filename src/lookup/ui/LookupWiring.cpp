#include "lookup/ui/LookupWiring.h"

#include "base/Text.h"
#include "lookup/CharacterLookup.h"
#include "lookup/CommonReading.h"
#include "ports/UserPort.h"
#include "ports/MainWindowPort.h"
#include "session/Session.h"
#include "widgets/CommandGuard.h"
#include "widgets/ReadingSlots.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

LookupWiring::LookupWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                               UserPort& user, QObject* parent)
    : QObject(parent), window_(window), controls_(controls), session_(session), user_(user)
{
    const MainWindowButtons& buttons = controls.buttons;
    connect(controls.characterBox, &QLineEdit::returnPressed, this, guarded(user, [this] { lookUpCharacter(); }));
    connect(buttons.lookUp, &QAbstractButton::clicked, this, guarded(user, [this] { lookUpCharacter(); }));
    connect(buttons.lookUpSelection, &QAbstractButton::clicked, this, guarded(user, [this] {
                controls_.characterBox->setText(window_.paneSelection());
                lookUpCharacter();
            }));
    connect(buttons.setCommonReading, &QAbstractButton::clicked, this,
            guarded(user, [this] { setCommonReading(); }));
}

void LookupWiring::lookUpCharacter()
{
    const QString typed = controls_.characterBox->text();
    if (typed.isEmpty()) {
        user_.message(QStringLiteral("请输入一个字查询！"));
        return;
    }
    const QString character = firstCharacter(typed);
    controls_.readingSlots->clear();
    user_.setTitle(QStringLiteral("正在查询字音:") + character);
    CharacterLookupResult result;
    try {
        Database database = session_.openCurrentDatabase();
        result = tessaly::lookUpCharacter(database, character);
    } catch (const DatabaseError& error) {
        // Shown as a character without entries, after saying why.
        user_.message(errorText(error));
    }
    show(result);
}

void LookupWiring::show(const CharacterLookupResult& result)
{
    controls_.readingSlots->show(result.readingSlots, result.selectedSlot);
    if (result.entryText)
        window_.setViewText(PaneView::Meaning, *result.entryText);
    if (window_.currentView() == PaneView::Meaning)
        window_.setPaneText(window_.viewText(PaneView::Meaning));
}

void LookupWiring::setCommonReading()
{
    const ReadingSlots& readingSlots = *controls_.readingSlots;
    const int slot = readingSlots.selectedSlot();
    // A hidden slot belongs to an earlier lookup: its reading is not on screen.
    if (slot < 0 || !readingSlots.isShown(slot)) {
        user_.message(QStringLiteral("请先选中一个再设置为常用读音"));
        return;
    }
    const qint64 entryId = readingSlots.entryId(slot);
    std::optional<QString> character;
    {
        Database database = session_.openCurrentDatabase();
        character = tessaly::setCommonReading(database, entryId);
    }
    if (!character) {
        user_.message(QStringLiteral("【错误】这个读音已不在数据库中，请重新查询"));
    } else {
        user_.message(QStringLiteral("常用读音设置成功"));
        // Show the character whose mark was set, even if another was typed since,
        // but keep what was typed when it already starts with that character.
        if (firstCharacter(controls_.characterBox->text()) != *character)
            controls_.characterBox->setText(*character);
    }
    lookUpCharacter();
}

} // namespace tessaly
