#pragma once

#include "platform/PasswordStore.h"

namespace tessaly {

class Dialogs;

// The window's password box (typed characters hidden); notices go through `dialogs`.
class QtPasswordPrompt : public PasswordPrompt {
public:
    explicit QtPasswordPrompt(Dialogs& dialogs) : dialogs_(dialogs) {}

    std::optional<QString> askServerPassword(const PasswordAccount& account, bool again) override;
    void tellAboutPassword(const QString& text) override;

private:
    Dialogs& dialogs_;
};

} // namespace tessaly
