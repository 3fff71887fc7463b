/*
 * Checks administrator passwords against the stored hash and asks only while none is cached; the
 * clearing form passes, then forgets the cache.
 */
#include "session/AdminGate.h"

#include "platform/Dialogs.h"

namespace tessaly {

bool AdminGate::accept(const QString& answer)
{
    if (answer.isEmpty() || !password_.matches(answer))
        return false;
    cachedPassword_ = answer;
    return true;
}

bool AdminGate::pass(Form form, Dialogs& dialogs)
{
    if (cachedPassword_.isEmpty()) {
        // Cancel becomes an empty answer, which accept refuses.
        const QString answer = dialogs.input(QStringLiteral("请输入管理员密码:")).value_or(QString());
        if (!accept(answer)) {
            dialogs.message(wrongPasswordText());
            return false;
        }
    }
    if (form == Form::Clearing)
        cachedPassword_.clear();
    return true;
}

} // namespace tessaly
