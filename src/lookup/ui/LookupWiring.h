#pragma once

#include "lookup/ui/MainWindowControls.h"

#include <QObject>

namespace tessaly {

class UserPort;
class MainWindowPort;
class Session;
struct CharacterLookupResult;

// The main window's character lookup: the lookup buttons and the return key
// of the character box, and setting the selected slot's reading as common.
// The title after a lookup that found no entry.
QString notFoundTitle(const QString& character);

class LookupWiring : public QObject {
    Q_OBJECT

public:
    LookupWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                   UserPort& user, QObject* parent);

    // Looks up the first character of the character box and shows its readings and entry text.
    void lookUpCharacter();
    // Makes the selected slot's reading the common one of its character.
    void setCommonReading();

private:
    void show(const CharacterLookupResult& result);
    // A slot clicked: its entry's text in the meaning view, shown.
    void showSlotEntry(int slot);

    MainWindowPort& window_;
    const MainWindowControls& controls_;
    Session& session_;
    UserPort& user_;
};

} // namespace tessaly
