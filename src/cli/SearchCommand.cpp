/*
 * Defines the search command's options, checks TEXT, --kind and --limit in check, and in run
 * passes the kept kind and limit to search. It then prints one line per hit and a closing count.
 * check resets both fields to their defaults each time, so a value from an earlier check never
 * stays when an option is absent.
 */
#include "cli/SearchCommand.h"

#include "cli/CliContext.h"
#include "cli/RomanisationOption.h"

namespace tessaly::cli {

QList<QCommandLineOption> SearchCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("limit"),
                               QStringLiteral("The most results printed, 0 to 100000 (default: %1).").arg(kSearchLimit),
                               QStringLiteral("N")),
            QCommandLineOption(QStringLiteral("kind"),
                               QStringLiteral("auto, character, reading, meaning or radical (default: auto)."),
                               QStringLiteral("KIND")),
            romanisationOption()};
}

bool SearchCommand::check(CliContext& context)
{
    // A TEXT of spaces alone is refused here, before any search runs.
    if (context.arguments().first().trimmed().isEmpty())
        throw UsageError(QStringLiteral("usage: search TEXT"));
    kind_ = SearchKind::Auto;
    if (context.hasOption(QStringLiteral("kind"))) {
        // searchKindNamed yields nothing for an unknown name, which becomes a usage error rather
        // than a fallback to auto.
        const std::optional<SearchKind> kind = searchKindNamed(context.option(QStringLiteral("kind")));
        if (!kind)
            throw UsageError(QStringLiteral("--kind takes auto, character, reading, meaning or radical"));
        kind_ = *kind;
    }
    limit_ = kSearchLimit;
    if (context.hasOption(QStringLiteral("limit"))) {
        bool ok = false;
        const int limit = context.option(QStringLiteral("limit")).toInt(&ok);
        // toInt leaves ok false for text such as "10k"; the bounds are the ones the option's help
        // text gives.
        if (!ok || limit < 0 || limit > 100000)
            throw UsageError(QStringLiteral("--limit takes a number from 0 to 100000"));
        limit_ = limit;
    }
    return true;
}

int SearchCommand::run(CliContext& context, Database& database)
{
    const Romanisation romanisation = romanisationOf(context);
    const SearchResults results = search(database, context.arguments().first(), kind_, limit_);
    for (const SearchHit& hit : results.hits)
        context.out() << hitLine(hit, romanisation) << '\n';
    // The count comes from results.total, not from the number of hit lines printed above.
    context.out() << results.total << " found\n";
    return 0;
}

} // namespace tessaly::cli
