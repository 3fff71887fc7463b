#include "cli/InitCommand.h"

#include "cli/CliContext.h"
#include "connection/FirstStart.h"
#include "storage/Schema.h"

#include <QDir>

namespace tessaly::cli {

namespace {

const QString kFromOpenData = QStringLiteral("from-open-data");

int initFromOpenData(CliContext& context)
{
    Session& session = context.session();
    if (session.current() != DatabaseKind::Local)
        throw UsageError(QStringLiteral("init --from-open-data builds the local file; leave out --remote"));
    if (session.folder().hasLocalDatabase())
        throw Error(QStringLiteral("%1 already exists").arg(session.folder().localDatabasePath()));
    const OpenDataSources sources = OpenDataSources::onThisMachine();
    if (!sources.canBuild())
        throw Error(QStringLiteral("the Cantonese lexicon is not installed; install it with: "
                                   "sudo apt-get install %1")
                        .arg(sources.lexicon.package));
    if (!sources.hanDatabase.installed())
        context.err() << "no Han database (package " << sources.hanDatabase.package
                      << "): meanings and Mandarin readings stay empty\n";
    if (!sources.voice.installed())
        context.err() << "no synthetic voice (package " << sources.voice.package << "): readings stay without recordings\n";
    ProgressLine line = context.outProgressLine();
    const OpenDataReport report = line.erasedAfter([&] {
        return createOpenDataDictionary(session.folder(), sources, [&](const QString& step, qint64 done, qint64 total) {
            if (line.watched())
                line.show(total > 0 ? QStringLiteral("%1: %2 of %3").arg(step).arg(done).arg(total) : step);
        });
    });
    context.printText(report.text());
    context.out() << session.folder().localDatabasePath() << ": dictionary created from open data\n";
    return 0;
}

} // namespace

QList<QCommandLineOption> InitCommand::options() const
{
    return {QCommandLineOption(kFromOpenData,
                               QStringLiteral("Build the local dictionary from the Cantonese lexicon "
                                              "(rime-data-jyut6ping3), Unicode's Han database (unicode-data) "
                                              "and the synthetic voice (espeak-ng) installed on this machine."))};
}

int InitCommand::run(CliContext& context)
{
    if (context.hasOption(kFromOpenData))
        return initFromOpenData(context);
    Session& session = context.session();
    const bool local = session.current() == DatabaseKind::Local;
    // A new dictionary may well go into a new folder.
    if (local && !QDir().mkpath(session.folder().path()))
        throw Error(QStringLiteral("无法创建文件夹 %1").arg(session.folder().path()));
    const QString place = local ? session.folder().localDatabasePath()
                                : QStringLiteral("%1/%2").arg(session.remoteAddress(), session.settings().remote.database);
    Database database = local ? Database::createLocal(session.folder().localDatabasePath()) : session.openRemote();
    try {
        createDictionary(database);
    } catch (const DictionaryExists& exists) {
        throw Error(place + QStringLiteral(": ") + exists.message());
    }
    context.out() << (local ? session.folder().localDatabasePath() : session.remoteAddress())
                  << ": empty dictionary created\n";
    return 0;
}

} // namespace tessaly::cli
