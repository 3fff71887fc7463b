/*
 * Runs the built CLI as a child process and builds the options that point it at a test dictionary.
 * runCli writes all of the input and then closes standard input, so a tool that reads to the end
 * of its input can finish. It waits up to the timeout, kills the process when the timeout expires,
 * and then collects both output streams.
 */
#include "support/CliRunner.h"

#include <QDir>
#include <QProcess>
#include <QSettings>

namespace tessaly::test {

CliResult runCli(const QStringList& arguments, const QByteArray& input, const QProcessEnvironment& environment,
                 int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSALY_CLI_PATH), arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    CliResult result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        // Waiting again after the kill lets the process end before its status and output are read.
        process.waitForFinished();
    }
    // A crash or a kill gives -1, since the exit code of an abnormal exit carries no meaning.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QStringList dictionaryOptions(const TestDictionary& dictionary)
{
    QStringList options{QStringLiteral("--data-dir"), dictionary.folder()};
    if (dictionary.kind() == DatabaseKind::Remote) {
        const RemoteSettings remote = dictionary.settings().remote;
        // The remote login goes into the folder's tessaly.ini instead of the arguments; only the
        // server address is passed as an option.
        QSettings ini(QDir(dictionary.folder()).filePath(QStringLiteral("tessaly.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("remote/user"), remote.user);
        ini.setValue(QStringLiteral("remote/password"), remote.password);
        ini.setValue(QStringLiteral("remote/database"), remote.database);
        options << QStringLiteral("--remote") << TestServer::address();
    }
    return options;
}

} // namespace tessaly::test
