/*
 * Implements init. By default it creates an empty dictionary in the local file or the remote
 * database the session points at. With --from-open-data it builds a local dictionary from the open
 * data on this machine, drawing progress on one erasable line. Either way, a dictionary that
 * already exists is refused with an Error naming its place.
 */
#include "cli/InitCommand.h"

#include "cli/CliContext.h"
#include "connection/FirstStart.h"
#include "storage/Schema.h"

#include <QDir>

namespace tessaly::cli {

namespace {

const QString kFromOpenData = QStringLiteral("from-open-data");

// Speaks Chinese, as the first start's window does for the same build.
int initFromOpenData(CliContext& context)
{
    Session& session = context.session();
    // The open-data build writes only the local file, so a remote session is a usage error.
    if (session.current() != DatabaseKind::Local)
        throw UsageError(QStringLiteral("init --from-open-data builds the local file; leave out --remote"));
    // An existing local file is refused up front instead of being built over.
    if (session.folder().hasLocalDatabase())
        throw Error(QStringLiteral("%1 已经存在").arg(session.folder().localDatabasePath()));
    const OpenDataSources sources = OpenDataSources::onThisMachine();
    // A refusal from the sources stops the build entirely.
    if (const std::optional<QString> refusal = sources.refusal())
        throw Error(*refusal);
    // A missing Han database or voice only warns on standard error; the build goes on with those
    // parts empty.
    if (!sources.hanDatabase.installed())
        context.err() << QStringLiteral("汉字数据库：%1，英文释义和普通话读音留空\n").arg(sources.hanDatabase.absence());
    if (!sources.voice.installed())
        context.err() << QStringLiteral("合成录音：%1，读音没有录音\n").arg(sources.voice.absence());
    ProgressLine line = context.outProgressLine();
    const OpenDataReport report = line.erasedAfter([&] {
        return createOpenDataDictionary(session.folder(), sources, [&](const QString& step, qint64 done, qint64 total) {
            // Progress is drawn only when the line is watched. A total of 0 shows the step name
            // alone; otherwise done 3 of total 10 shows as "step：3/10".
            if (line.watched())
                line.show(total > 0 ? QStringLiteral("%1：%2/%3").arg(step).arg(done).arg(total) : step);
        });
    });
    context.printText(report.text());
    context.out() << QStringLiteral("%1：已用开放数据建立词典\n").arg(session.folder().localDatabasePath());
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
    // place is used only in the error message; for a remote database it joins the address and the
    // configured database name with a slash.
    const QString place = local ? session.folder().localDatabasePath()
                                : QStringLiteral("%1/%2").arg(session.remoteAddress(), session.settings().remote.database);
    // The local file is created before createDictionary runs. A DictionaryExists from
    // createDictionary is rethrown as an Error prefixed with place.
    Database database = local ? Database::createLocal(session.folder().localDatabasePath()) : session.openRemote();
    try {
        createDictionary(database);
    } catch (const DictionaryExists& exists) {
        throw Error(place + QStringLiteral(": ") + exists.message());
    }
    // For a remote database the success line names only the address, not the database name in
    // place.
    context.out() << (local ? session.folder().localDatabasePath() : session.remoteAddress())
                  << ": empty dictionary created\n";
    return 0;
}

} // namespace tessaly::cli
