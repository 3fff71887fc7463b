/*
 * Declares the search command, with its name, help text and TEXT argument written inline and
 * options, check and run defined in the source file. check fills kind_ and limit_, which run then
 * reads.
 */
#pragma once

#include "cli/Command.h"
#include "lookup/Search.h"

namespace tessaly::cli {

// Prints the entries a text finds, as the main window's search lists them.
class SearchCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("search"); }
    QString summary() const override
    {
        return QStringLiteral("find entries by characters, reading (? and * wildcards), meaning or radical");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("TEXT"),
                 QStringLiteral("characters; a reading such as hong, h?ng4 or *oeng1; a meaning (in double quotes "
                                "to force it); a radical such as 氵, 85, 氵+9 or #12 for total strokes")}};
    }
    QList<QCommandLineOption> options() const override;

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    // Set by check from --kind; stays Auto when the option is absent.
    SearchKind kind_ = SearchKind::Auto;
    // Set by check from --limit, within 0 to 100000.
    int limit_ = kSearchLimit;
};

} // namespace tessaly::cli
