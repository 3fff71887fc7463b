/*
 * Implements the learner's history and list commands, both working on the user file opened from
 * the session. history validates --limit, then either clears the history or prints it. list
 * dispatches on its first argument, and an empty action lists the lists. Each named action first
 * checks its exact argument count. add, export and import also open the dictionary database, to
 * check characters or build notes.
 */
#include "cli/LearnerCommands.h"

#include "cli/CliContext.h"
#include "learner/LearnerFile.h"
#include "learner/WordListContents.h"
#include "learner/WordListExport.h"
#include "storage/DatabaseError.h"

namespace tessaly::cli {

QList<QCommandLineOption> HistoryCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("limit"), QStringLiteral("The most entries printed (default: 100)."),
                               QStringLiteral("N")),
            QCommandLineOption(QStringLiteral("clear"), QStringLiteral("Clear the whole history."))};
}

int HistoryCommand::run(CliContext& context)
{
    // The default is 100. An explicit value must parse as an integer from 0 to
    // UserFile::kHistoryKept, so "abc" fails toInt and "-1" fails the range, both as a UsageError.
    int limit = 100;
    if (context.hasOption(QStringLiteral("limit"))) {
        bool ok = false;
        limit = context.option(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 0 || limit > UserFile::kHistoryKept)
            throw UsageError(QStringLiteral("--limit takes a number from 0 to %1").arg(UserFile::kHistoryKept));
    }
    UserFile file = openUserFile(context.session());
    // --clear takes precedence over printing; a given --limit is still validated above but goes
    // unused.
    if (context.hasOption(QStringLiteral("clear"))) {
        file.clearHistory();
        context.out() << "history cleared\n";
        return 0;
    }
    // Each line holds the timestamp, kind, text and source, separated by tabs.
    for (const HistoryEntry& entry : file.history(limit))
        context.out() << entry.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\t' << entry.kind << '\t'
                      << entry.text << '\t' << entry.source << '\n';
    return 0;
}

QList<Argument> ListCommand::arguments() const
{
    return {{QStringLiteral("ACTION"), QStringLiteral("show, add, remove, delete, export or import; none lists the lists"),
             false},
            {QStringLiteral("NAME"), QStringLiteral("the list"), false},
            {QStringLiteral("ARG"), QStringLiteral("the character (add, remove) or the file (import)"), false}};
}

QList<QCommandLineOption> ListCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("reading"), QStringLiteral("add: the reading chosen (default: all)."),
                               QStringLiteral("R")),
            QCommandLineOption(QStringLiteral("note"), QStringLiteral("add: a note."), QStringLiteral("T")),
            QCommandLineOption(QStringLiteral("anki"),
                               QStringLiteral("export: the folder for notes.txt and the recordings."),
                               QStringLiteral("DIR")),
            QCommandLineOption(QStringLiteral("csv"), QStringLiteral("export: the CSV file."), QStringLiteral("FILE"))};
}

int ListCommand::run(CliContext& context)
{
    const QStringList& arguments = context.arguments();
    const QString action = arguments.value(0);
    const QString name = arguments.value(1);
    // needs throws unless the argument count is exact and NAME is non-empty. For example, "show"
    // without a name, or "add L" without CHAR, prints that action's usage.
    const auto needs = [&](int count, const char* usage) {
        if (arguments.size() != count || name.isEmpty())
            throw UsageError(QStringLiteral("usage: list %1").arg(QLatin1String(usage)));
    };
    UserFile file = openUserFile(context.session());
    if (action.isEmpty()) {
        for (const WordListSummary& list : file.lists())
            context.out() << list.name << '\t' << list.size << '\n';
        return 0;
    }
    if (action == QLatin1String("show")) {
        needs(2, "show NAME");
        for (const WordListItem& item : itemsOfExistingList(file, name))
            context.out() << item.character << '\t' << item.reading.value_or(QString()) << '\t' << item.note << '\n';
        return 0;
    }
    if (action == QLatin1String("add")) {
        needs(3, "add NAME CHAR [--reading R] [--note T]");
        // When --reading is absent the NullableText is default-constructed, which is distinct from
        // a reading that was given.
        const NullableText reading = context.hasOption(QStringLiteral("reading"))
                                         ? NullableText(context.option(QStringLiteral("reading")))
                                         : NullableText();
        Database dictionary = context.session().openCurrentDatabase();
        // The file stores the item checkedWordListItem returns, not the raw arguments.
        const WordListItem item =
            checkedWordListItem(dictionary, arguments[2], reading, context.option(QStringLiteral("note")));
        // A false return means the character was already in the list. Its note is replaced and the
        // command still exits 0.
        if (!file.add(name, item.character, item.reading, item.note))
            context.out() << item.character << ": already in " << name << ", note replaced\n";
        return 0;
    }
    if (action == QLatin1String("remove")) {
        needs(3, "remove NAME CHAR");
        // The returned items are unused; only the call's own handling of NAME matters before
        // remove runs.
        itemsOfExistingList(file, name);
        // A count of zero means nothing matched, the one case in which remove exits 1.
        if (file.remove(name, arguments[2]) == 0) {
            context.err() << arguments[2] << ": not in " << name << '\n';
            return 1;
        }
        return 0;
    }
    if (action == QLatin1String("delete")) {
        needs(2, "delete NAME");
        // The size is read before deleteList so the message can report how many items went with
        // the list.
        const qsizetype size = itemsOfExistingList(file, name).size();
        file.deleteList(name);
        context.out() << name << " deleted with its " << size << " items\n";
        return 0;
    }
    if (action == QLatin1String("export")) {
        needs(2, "export NAME (--anki DIR | --csv FILE)");
        const bool anki = context.hasOption(QStringLiteral("anki"));
        // Equal flags mean both or neither were given, but exactly one is required.
        if (anki == context.hasOption(QStringLiteral("csv")))
            throw UsageError(QStringLiteral("export takes one of --anki DIR and --csv FILE"));
        // Items come from the user file first, then notesOf combines them with data from the
        // dictionary.
        const std::vector<WordListItem> items = itemsOfExistingList(file, name);
        Database dictionary = context.session().openCurrentDatabase();
        const std::vector<ExportedNote> notes = notesOf(dictionary, items);
        if (anki) {
            const int recordings = exportAnki(notes, context.option(QStringLiteral("anki")));
            context.out() << notes.size() << " notes, " << recordings << " recordings\n";
        } else {
            exportCsv(notes, context.option(QStringLiteral("csv")));
            context.out() << notes.size() << " notes\n";
        }
        return 0;
    }
    if (action == QLatin1String("import")) {
        needs(3, "import NAME FILE");
        Database dictionary = context.session().openCurrentDatabase();
        const WordListImport imported = importWordList(file, dictionary, name, arguments[2]);
        for (const QString& refusal : imported.refused)
            context.err() << arguments[2] << ": " << refusal << '\n';
        context.out() << imported.added << " added";
        if (!imported.refused.isEmpty())
            context.out() << ", " << imported.refused.size() << " lines refused";
        context.out() << '\n';
        // Refused lines do not undo the added ones. For example, 5 added and 2 refused prints "5
        // added, 2 lines refused" and exits 1.
        return imported.refused.isEmpty() ? 0 : 1;
    }
    // Any other action word ends as a usage error.
    throw UsageError(QStringLiteral("list takes show, add, remove, delete, export or import"));
}

} // namespace tessaly::cli
