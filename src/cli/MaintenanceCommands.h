#pragma once

#include "cli/Command.h"
#include "maintenance/MaintenanceJobs.h"

namespace tessaly::cli {

// The administrator's maintenance jobs, for scheduled runs. Each prints what
// the window shows at its end.

// Adds characters to the readings' lists, by reading or by meaning text.
class FillListsCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("fill-lists"); }
    QString summary() const override
    {
        return QStringLiteral("add to each reading's character list the characters of that reading (administrator)");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("SOURCE"),
                 QStringLiteral("pinyin: entries with that reading; meaning: entries whose meaning cites it")}};
    }

protected:
    bool needsAdministrator() const override { return true; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    ListJob job_ = ListJob::FromReadings;
};

// Empties every reading's character list.
class ClearListsCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("clear-lists"); }
    QString summary() const override { return QStringLiteral("empty every reading's character list (administrator)"); }

protected:
    bool needsAdministrator() const override { return true; }
    int run(CliContext& context, Database& database) override;
};

// Sets every entry's priority to 0.
class ResetPrioritiesCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("reset-priorities"); }
    QString summary() const override { return QStringLiteral("set every entry's priority to 0 (administrator)"); }

protected:
    bool needsAdministrator() const override { return true; }
    int run(CliContext& context, Database& database) override;
};

// Adds the entries that meaning texts announce but the table lacks.
class AddPolyphonesCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("add-polyphones"); }
    QString summary() const override
    {
        return QStringLiteral("add the readings that meaning texts announce as [READING（example）] (administrator)");
    }

protected:
    bool needsAdministrator() const override { return true; }
    int run(CliContext& context, Database& database) override;
};

// Lists entries repeating an earlier entry's character and reading; deletes them with --yes.
class RemoveDuplicatesCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("remove-duplicates"); }
    QString summary() const override
    {
        return QStringLiteral("list repeated entries, keeping the lowest id; delete them with --yes (administrator)");
    }
    QList<QCommandLineOption> options() const override;

protected:
    bool needsAdministrator() const override { return true; }
    int run(CliContext& context, Database& database) override;
};

} // namespace tessaly::cli
