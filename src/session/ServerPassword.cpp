/*
 * Finds a password that logs the server account in and decides where a working one is kept. open
 * tries at most one remembered password (this run's last login, else the keyring, else the
 * settings file's copy), then an empty one for libpq's own sources; when none of these logs in,
 * asked prompts the user. Each success is recorded in known_, which withKnownPassword copies, and
 * is passed to settle, which moves or writes the password.
 */
#include "session/ServerPassword.h"

#include "session/SettingsPassword.h"

#include <vector>

namespace tessaly {

namespace {

// Nothing when the address is malformed: opening it then says why.
std::optional<PasswordAccount> accountOf(const RemoteSettings& settings, const QString& address)
{
    const std::optional<RemoteAddress> where = RemoteAddress::parse(address);
    if (!where)
        return std::nullopt;
    return PasswordAccount{where->host, where->port, settings.database, settings.user};
}

} // namespace

ServerPassword::ServerPassword(const QString& settingsPath, const QString& settingsPassword)
    : settingsPath_(settingsPath), settingsPassword_(settingsPassword)
{
}

void ServerPassword::use(PasswordStore* store, PasswordPrompt* prompt)
{
    store_ = store;
    prompt_ = prompt;
}

Database ServerPassword::openWith(const RemoteSettings& settings, const QString& address, const QString& password,
                                  Database::CitextKeys citextKeys)
{
    // A copy, so the caller's settings keep their password; an empty one leaves libpq to find it.
    RemoteSettings login = settings;
    login.password = password;
    return Database::openRemote(login, address, citextKeys);
}

Database ServerPassword::open(const RemoteSettings& settings, const QString& address, Database::CitextKeys citextKeys)
{
    const std::optional<PasswordAccount> account = accountOf(settings, address);
    // With no account to look up, the settings' own password is tried and the open reports the bad
    // address.
    if (!account)
        return openWith(settings, address, settings.password, citextKeys);
    const QString key = account->key();

    enum class Source { Known, Keyring, SettingsFile, Libpq };
    struct Candidate {
        Source source;
        QString password;
    };
    std::vector<Candidate> candidates;
    if (known_ && known_->key == key) {
        candidates.push_back({Source::Known, known_->password});
    } else if (const std::optional<QString> stored = store_ && store_->available() ? store_->read(*account)
                                                                                     : std::nullopt) {
        candidates.push_back({Source::Keyring, *stored});
    } else if (!settingsPassword_.isEmpty()) {
        candidates.push_back({Source::SettingsFile, settingsPassword_});
    }
    // An empty remembered password already is the libpq try, so it is not repeated: known_ {key,
    // ""} gives one candidate, while a keyring "x" gives two.
    if (candidates.empty() || !candidates.front().password.isEmpty())
        candidates.push_back({Source::Libpq, QString()});

    std::optional<ServerPasswordRefused> refusal;
    // Only the two password exceptions are caught; any other DatabaseError leaves open at once,
    // without trying the later candidates.
    for (const Candidate& candidate : candidates) {
        try {
            Database database = openWith(settings, address, candidate.password, citextKeys);
            known_ = Known{key, candidate.password};
            // Only a settings-file password counts as kept, so settle moves it to the keyring.
            settle(*account, candidate.password, candidate.source == Source::SettingsFile);
            return database;
        } catch (const ServerPasswordNeeded&) {
        } catch (const ServerPasswordRefused& refused) {
            // A refused password is forgotten at its source so later opens skip it; a
            // password-needed outcome just moves on to the next candidate.
            refusal = refused;
            if (candidate.source == Source::Known)
                known_.reset();
            if (candidate.source == Source::Keyring)
                store_->remove(*account);
        }
    }
    // With nobody to ask, the server's refusal is the answer.
    if (!prompt_ && refusal)
        throw *refusal;
    // again tells the prompt that a password was already refused.
    return asked(settings, address, *account, refusal.has_value(), citextKeys);
}

Database ServerPassword::asked(const RemoteSettings& settings, const QString& address, const PasswordAccount& account,
                               bool again, Database::CitextKeys citextKeys)
{
    // Two typed tries; the second refusal is rethrown.
    constexpr int kAsks = 2;
    for (int ask = 1;; ++ask) {
        const std::optional<QString> typed = prompt_ ? prompt_->askServerPassword(account, again) : std::nullopt;
        // Cancel and an empty answer both end the login with an error naming the account.
        if (!typed || typed->isEmpty())
            throw ServerPasswordNeeded(QStringLiteral("%1 (%2)").arg(account.key(), QStringLiteral("未输入密码")));
        try {
            Database database = openWith(settings, address, *typed, citextKeys);
            known_ = Known{account.key(), *typed};
            settle(account, *typed, true);
            return database;
        } catch (const ServerPasswordRefused&) {
            if (ask == kAsks)
                throw;
            again = true;
        }
    }
}

void ServerPassword::settle(const PasswordAccount& account, const QString& password, bool keep)
{
    // Without a keyring, a kept password goes to the settings file unless the file already holds
    // it; settingsPassword_ follows only a successful write.
    if (!store_ || !store_->available()) {
        if (keep && password != settingsPassword_ && writeSettingsPassword(settingsPath_, password))
            settingsPassword_ = password;
        return;
    }
    // Nothing to move when libpq's own sources logged in.
    if (password.isEmpty() || (keep && !store_->write(account, password)))
        return;
    // Reached with a nonempty password that needed no keeping or was written to the keyring. The
    // file's copy is dropped, and the user told, only if the rewrite succeeds.
    if (!settingsPassword_.isEmpty() && writeSettingsPassword(settingsPath_, std::nullopt)) {
        settingsPassword_.clear();
        if (prompt_)
            prompt_->tellAboutPassword(QStringLiteral("服务器密码已从 tessaly.ini 移到桌面的密钥环中保存，"
                                                      "tessaly.ini 里不再有密码。"));
    }
}

RemoteSettings ServerPassword::withKnownPassword(RemoteSettings settings, const QString& address) const
{
    const std::optional<PasswordAccount> account = accountOf(settings, address);
    // Only a password for the same account key replaces the settings' own.
    if (account && known_ && known_->key == account->key())
        settings.password = known_->password;
    return settings;
}

} // namespace tessaly
