#include "support/ScriptedUser.h"
#include "session/AdminGate.h"
#include "session/PasswordHash.h"
#include "platform/DataFolder.h"
#include "session/Settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

using namespace tessaly;
using Form = AdminGate::Form;

namespace {

const QString kPassword = QStringLiteral("5169470");

TEST(AdminGate, StateTable)
{
    // Each step: the form of the command, what the user types if asked (nullptr:
    // no prompt expected), and whether the command may run.
    struct Step {
        Form form;
        const char* answer;
        bool passes;
    };
    const Step steps[] = {
        {Form::Keeping, "5169470", true}, // ② asks and caches
        {Form::Keeping, nullptr, true},   // ⑤ after ② runs without a prompt
        {Form::Clearing, nullptr, true},  // ⑥ right after also runs, and empties the cache
        {Form::Keeping, "5169470", true}, // ⑤ after ⑥ asks again
        {Form::Clearing, nullptr, true},
        {Form::Clearing, "5169470", true}, // ⑥ twice in a row asks both times
        {Form::Clearing, "5169470", true},
        {Form::Keeping, "", false},          // Cancel
        {Form::Keeping, " 5169470", false},  // a blank before
        {Form::Keeping, "5169470 ", false},  // a blank after
        {Form::Keeping, "516947", false},
        {Form::Keeping, "5169470", true},
    };
    AdminGate gate(PasswordHash::defaultAdministrator());
    int index = 0;
    for (const Step& step : steps) {
        ScriptedUser dialogs;
        if (step.answer)
            dialogs.answerInput(QString::fromUtf8(step.answer));
        EXPECT_EQ(gate.pass(step.form, dialogs), step.passes) << "step " << index;
        EXPECT_EQ(dialogs.prompts.size(), step.answer ? 1 : 0) << "step " << index;
        if (step.answer) {
            EXPECT_EQ(dialogs.prompts.first(), QStringLiteral("请输入管理员密码:"));
            // The password is typed into a box that hides it.
            EXPECT_EQ(dialogs.secretPrompts, dialogs.prompts);
        }
        EXPECT_EQ(dialogs.messages, step.passes ? QStringList() : QStringList{QStringLiteral("密码错误！")})
            << "step " << index;
        ++index;
    }
}

TEST(AdminGate, RefusalKeepsAskingWithoutLimit)
{
    AdminGate gate(PasswordHash::defaultAdministrator());
    for (int i = 0; i < 3; ++i) {
        ScriptedUser dialogs;
        dialogs.answerInput(QStringLiteral("wrong"));
        EXPECT_FALSE(gate.pass(Form::Clearing, dialogs));
    }
    EXPECT_FALSE(gate.hasCachedPassword());
    ScriptedUser dialogs;
    dialogs.answerInput(kPassword);
    EXPECT_TRUE(gate.pass(Form::Keeping, dialogs));
}

TEST(AdminGate, SettingsFileReplacesThePassword)
{
    QTemporaryDir dir;
    const PasswordHash hash = PasswordHash::create(QStringLiteral("新密码 2026"), 1000);
    {
        QSettings ini(QDir(dir.path()).filePath(DataFolder::settingsName()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("admin/password_salt"), QString::fromLatin1(hash.salt.toBase64()));
        ini.setValue(QStringLiteral("admin/password_hash"), QString::fromLatin1(hash.hash.toBase64()));
        ini.setValue(QStringLiteral("admin/password_iterations"), hash.iterations);
        ini.setValue(QStringLiteral("remote/host"), QStringLiteral("db.local"));
    }
    const Settings settings = Settings::load(dir.path());
    EXPECT_TRUE(settings.administratorPassword.matches(QStringLiteral("新密码 2026")));
    EXPECT_FALSE(settings.administratorPassword.matches(kPassword));
    EXPECT_EQ(settings.remote.defaultAddress(), QStringLiteral("db.local,17938"));
    EXPECT_EQ(settings.remote.user, QStringLiteral("sa"));

    const Settings defaults = Settings::load(QDir(dir.path()).filePath(QStringLiteral("nowhere")));
    EXPECT_TRUE(defaults.administratorPassword.matches(kPassword));
    EXPECT_EQ(defaults.remote.database, QStringLiteral("cidbank"));
}

} // namespace

namespace {

// The exact password and nothing else: one character off at either end or
// in the middle, a prefix or suffix, one character more, another case, a
// look-alike digit or a line end left on it are all refused, and none is cached.
TEST(AdminGate, AcceptsOnlyTheExactPassword)
{
    const PasswordHash standard = PasswordHash::defaultAdministrator();
    const PasswordHash lettered = PasswordHash::create(QStringLiteral("Abc-9"), 1000);
    const PasswordHash chinese = PasswordHash::create(QStringLiteral("新密码 2026"), 1000);
    const struct {
        const PasswordHash& hash;
        QString answer;
        bool accepted;
    } cases[] = {
        {standard, QStringLiteral("5169470"), true},
        {standard, QStringLiteral("4169470"), false},
        {standard, QStringLiteral("5168470"), false},
        {standard, QStringLiteral("5169471"), false},
        {standard, QStringLiteral("169470"), false},
        {standard, QStringLiteral("51694700"), false},
        {standard, QStringLiteral("05169470"), false},
        {standard, QStringLiteral("5169470\n"), false},
        // HMAC pads a short key with NULs: these would derive the right hash.
        {standard, QStringLiteral("5169470") + QChar(0), false},
        {standard, QStringLiteral("5169470") + QChar(0) + QChar(0), false},
        {standard, QStringLiteral("５１６９４７０"), false},
        {lettered, QStringLiteral("Abc-9"), true},
        {lettered, QStringLiteral("abc-9"), false},
        {lettered, QStringLiteral("ABC-9"), false},
        {lettered, QStringLiteral("Abc-"), false},
        {lettered, QStringLiteral("Abc-99"), false},
        {chinese, QStringLiteral("新密码 2026"), true},
        {chinese, QStringLiteral("新密碼 2026"), false},
        {chinese, QStringLiteral("新密码2026"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        AdminGate gate(c.hash);
        EXPECT_EQ(gate.accept(c.answer), c.accepted);
        EXPECT_EQ(gate.hasCachedPassword(), c.accepted);
    }
}

// A settings file whose hash lacks a piece matches no password at all, not
// every one; one iteration is still a hash.
TEST(PasswordHash, AnIncompleteHashMatchesNothing)
{
    const QString password = QStringLiteral("5169470");
    const PasswordHash whole = PasswordHash::create(password, 1);
    EXPECT_TRUE(whole.matches(password));
    const auto with = [&](auto change) {
        PasswordHash hash = whole;
        change(hash);
        return hash;
    };
    const struct {
        const char* name;
        PasswordHash hash;
    } cases[] = {
        {"no iterations", with([](PasswordHash& h) { h.iterations = 0; })},
        {"negative iterations", with([](PasswordHash& h) { h.iterations = -1; })},
        {"no salt", with([](PasswordHash& h) { h.salt.clear(); })},
        {"no hash", with([](PasswordHash& h) { h.hash.clear(); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.hash.matches(password));
        EXPECT_FALSE(c.hash.matches(QString()));
    }
}

// The right password against a stored hash with one bit changed, in each
// byte and at either end of a byte: every one is refused.
TEST(PasswordHash, ADifferenceInAnyByteOfTheHashIsNoticed)
{
    const PasswordHash whole = PasswordHash::create(kPassword, 1);
    ASSERT_TRUE(whole.matches(kPassword));
    for (qsizetype at = 0; at < whole.hash.size(); ++at) {
        for (const char bit : {char(0x01), char(0x80)}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << ", bit " << int(quint8(bit)));
            PasswordHash changed = whole;
            changed.hash[at] = char(changed.hash[at] ^ bit);
            EXPECT_FALSE(changed.matches(kPassword));
        }
    }
}

TEST(PasswordHash, BytesAreSameOnlyWhenEveryByteAndTheLengthAre)
{
    const QByteArray bytes("\x00\x7f\x80\xff", 4);
    EXPECT_TRUE(sameBytesInConstantTime(bytes, bytes));
    EXPECT_TRUE(sameBytesInConstantTime(QByteArray(), QByteArray()));
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        QByteArray changed = bytes;
        changed[at] = char(changed[at] ^ 0x01);
        EXPECT_FALSE(sameBytesInConstantTime(bytes, changed)) << "byte " << at;
    }
    EXPECT_FALSE(sameBytesInConstantTime(bytes, bytes.left(3)));
    EXPECT_FALSE(sameBytesInConstantTime(bytes.left(3), bytes));
    EXPECT_FALSE(sameBytesInConstantTime(bytes, bytes + '\0'));
}

// Bytes that differ in their first byte take as long to compare as bytes that
// differ in their last: a comparison that stopped at the first difference
// would take next to no time on the first. The bytes are long enough for the
// difference to dwarf the clock's noise; the fastest of many runs counts.
TEST(PasswordHash, ComparingTakesAsLongWhereverTheBytesDiffer)
{
    const QByteArray stored(4 << 20, 'h');
    QByteArray differsFirst = stored;
    differsFirst[0] = 'x';
    QByteArray differsLast = stored;
    differsLast[differsLast.size() - 1] = 'x';
    using Clock = std::chrono::steady_clock;
    const auto timeOf = [&](const QByteArray& candidate) {
        const Clock::time_point start = Clock::now();
        const bool same = sameBytesInConstantTime(stored, candidate);
        const Clock::duration taken = Clock::now() - start;
        EXPECT_FALSE(same);
        return taken;
    };
    Clock::duration first = Clock::duration::max();
    Clock::duration last = Clock::duration::max();
    for (int run = 0; run < 30; ++run) {
        first = std::min(first, timeOf(differsFirst));
        last = std::min(last, timeOf(differsLast));
    }
    const double ratio = double(first.count()) / double(last.count());
    EXPECT_GT(ratio, 0.25) << "first " << first.count() << ", last " << last.count();
    EXPECT_LT(ratio, 4.0) << "first " << first.count() << ", last " << last.count();
}

} // namespace
