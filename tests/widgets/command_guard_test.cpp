/*
 * Tests runCommand and guarded against a ScriptedUser that records messages. Each kind of error is
 * caught and shown, a message box that fails is contained, and a guarded command keeps running
 * after one of its runs throws.
 */
#include "widgets/CommandGuard.h"

#include "base/Error.h"
#include "storage/DatabaseError.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaly {
namespace {

// Any other error of the program.
class ImportError : public Error {
public:
    using Error::Error;
};

TEST(CommandGuard, ShowsWhatACommandThrowsAndStopsIt)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        QStringList shown;
    };
    // A DatabaseError's text is shown after the 【数据库错误】 prefix. Any other Error or std::exception
    // shows its own text alone, and no failure shows nothing.
    const Case cases[] = {
        {"no failure", [] {}, {}},
        {"database", [] { throw DatabaseError(QStringLiteral("连接失败")); }, {QStringLiteral("【数据库错误】连接失败")}},
        {"other error of the program", [] { throw ImportError(QStringLiteral("无法读取文件 a.wav")); }, {QStringLiteral("无法读取文件 a.wav")}},
        {"not the program's", [] { throw std::runtime_error("out of range"); }, {QStringLiteral("out of range")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser dialogs;
        EXPECT_NO_THROW(runCommand(dialogs, c.command));
        EXPECT_EQ(dialogs.messages, c.shown);
    }
}

// Even a message box that fails must not let the error reach the event loop.
TEST(CommandGuard, AFailingMessageBoxIsContained)
{
    struct ThrowingDialogs : ScriptedUser {
        // Throws from the very call runCommand uses to report the error.
        void message(const QString&, const QString&) override { throw std::runtime_error("no screen"); }
    } dialogs;
    EXPECT_NO_THROW(runCommand(dialogs, [] { throw DatabaseError(QStringLiteral("x")); }));
}

TEST(CommandGuard, GuardedCommandsRunEachTime)
{
    ScriptedUser dialogs;
    int runs = 0;
    const auto command = guarded(dialogs, [&runs] {
        if (++runs == 2)
            throw DatabaseError(QStringLiteral("second"));
    });
    command();
    command();
    command();
    EXPECT_EQ(runs, 3);
    // Only the second run threw, so there is exactly one message, and the third run still ran.
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("【数据库错误】second")});
}

} // namespace
} // namespace tessaly
