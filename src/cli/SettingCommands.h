/*
 * Declares set-version and set-gap, database commands whose check parses the argument and whose
 * run stores it. set-version asks for an administrator through needsAdministrator, while set-gap
 * names its work as administering.
 */
#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Sets the latest version config announces (administrator).
class SetVersionCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("set-version"); }
    QString summary() const override
    {
        return QStringLiteral("set the latest version announced to every program, as major.minor (administrator)");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("X.Y"), QStringLiteral("the version, such as 1.5 or 1.10")}};
    }

protected:
    // Makes this command require the administrator, as its summary says.
    bool needsAdministrator() const override { return true; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // The version text as typed, kept once versionOf accepts it.
    QString version_;
};

// Sets the gap between syllables read aloud.
class SetGapCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("set-gap"); }
    QString summary() const override
    {
        return QStringLiteral("set the gap in milliseconds between syllables read aloud (-32768 to 32767; "
                              "write -- before a negative one)");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("MS"), QStringLiteral("the gap, rounded down to whole milliseconds")}};
    }

protected:
    // Declares set-gap's work as administering, where set-version uses needsAdministrator instead.
    Work work() const override { return Work::Administering; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // qint16 holds exactly the range the summary gives, -32768 to 32767.
    qint16 gap_ = 0;
};

} // namespace tessaly::cli
