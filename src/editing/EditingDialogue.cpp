/*
 * Drives the editor's dialogues through the user port for saving a new entry or reading and for
 * uploading a recording: overwrite confirmations, path prompts and the closing question. Each
 * function returns an AfterCommand that tells the caller whether to close its window. Database
 * connections are opened in short scopes and released before further questions are asked.
 */
#include "editing/EditingDialogue.h"

#include "audio/RecordingImport.h"
#include "base/Text.h"
#include "ports/UserPort.h"
#include "platform/FileChooser.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>

namespace tessaly {

namespace {

const QString kCloseTitle = QStringLiteral("完成，是否要关闭窗口");
const QString kCloseQuestion = QStringLiteral("■要关闭窗口吗？");
const QString kRetryTitle = QStringLiteral("请输入文件路径(留空撤消上传)");

// Asks before the existing row of `key` is overwritten, starting on No;
// `kind` names what the key is.
ConfirmOverwrite askToOverwrite(UserPort& user, const QString& kind, const QString& key)
{
    // kind and key are copied into the callback so it can run after this call returns, but user is
    // captured by reference and must outlive it.
    return [&user, kind, key] {
        return user.askYesNo(QStringLiteral("这个") + kind + QStringLiteral("【") + key
                                    + QStringLiteral("】记录已经存在，要覆盖信息吧一?"),
                                overwriteTitle(), DefaultAnswer::No);
    };
}

// The path of an existing file the user confirms, starting from `path`; empty
// when an answer is empty (the upload is then given up).
QString confirmedPath(UserPort& user, QString path)
{
    // Loops until the user confirms an existing file or gives an empty or cancelled answer;
    // value_or turns a cancel into an empty path.
    while (!path.isEmpty()) {
        if (QFileInfo(path).isFile()) {
            if (user.askYesNo(QStringLiteral("输入的路径可以，确定用这个文件吗？") + kLineBreak + path,
                                 QStringLiteral("确认文件路径"), DefaultAnswer::Yes))
                return path;
            // Declining the file asks again, with the same path prefilled.
            path = user.input(QStringLiteral("请输入文件绝对路径: 如 /home/user/1.wav"), kRetryTitle, path)
                       .value_or(QString());
        } else {
            path = user.input(QStringLiteral("路径不对，请输入正确的文件绝对路径: 如 /home/user/1.wav"),
                              kRetryTitle, path)
                       .value_or(QString());
        }
    }
    return {};
}

} // namespace

AfterCommand askToClose(UserPort& user, const QString& report)
{
    // With a report, the question reads the report, a blank line, then the question.
    const QString question = report.isEmpty() ? kCloseQuestion : report + kLineBreak + kLineBreak + kCloseQuestion;
    return user.askYesNo(question, kCloseTitle, DefaultAnswer::Yes) ? AfterCommand::Close : AfterCommand::StayOpen;
}

AfterCommand saveNewEntry(Session& session, UserPort& user, const NewEntry& entry)
{
    Database database = session.openCurrentDatabase();
    const SaveOutcome outcome =
        saveEntry(database, entry, askToOverwrite(user, QStringLiteral("字形"), entry.character));
    // Declining the overwrite saves nothing and leaves the window open.
    if (outcome == SaveOutcome::Declined)
        return AfterCommand::StayOpen;
    user.message(QStringLiteral("记录保存成功！"));
    return AfterCommand::Close;
}

AfterCommand saveNewReading(Session& session, UserPort& user, FileChooser& chooser, const NewReading& reading)
{
    {
        // The connection is scoped so that it closes before the upload questions.
        Database database = session.openCurrentDatabase();
        const SaveOutcome outcome =
            saveReading(database, reading, askToOverwrite(user, QStringLiteral("拼音"), reading.reading));
        if (outcome == SaveOutcome::Declined)
            return AfterCommand::StayOpen;
    }
    // Skipping the upload still keeps the saved reading; the user is then only asked whether to
    // close.
    if (!user.askYesNo(QStringLiteral("【现在要上传录音文件吗？】必须为wav格式..."),
                          QStringLiteral("是否上传录音文件"), DefaultAnswer::Yes))
        return askToClose(user);
    return uploadRecordingOf(session, user, chooser, reading.reading);
}

AfterCommand uploadRecordingOf(Session& session, UserPort& user, FileChooser& chooser, const QString& reading)
{
    const QString suggested = QDir::home().filePath(reading + QStringLiteral(".wav"));
    // The file chooser's pick is prefilled when there is one; otherwise the reading's name plus
    // .wav in the home folder is suggested.
    const QString chosen = chooser.chooseFile(QStringLiteral("选择录音文件"), QDir::homePath(),
                                              QStringLiteral("wav录音 (*.wav *.WAV);;所有文件 (*)"));
    const QString answer = user.input(
        QStringLiteral("请输入文件绝对路径: 如 ") + suggested
            + QStringLiteral(" 在文件选择窗口中选好的文件，其路径已填在下面，可直接确定或修改"),
        QStringLiteral("请输入文件路径"), chosen.isEmpty() ? suggested : chosen).value_or(QString());
    // Only the first answer must be absolute; inside the loop existence decides.
    if (answer.isEmpty() || !QDir::isAbsolutePath(answer))
        return AfterCommand::StayOpen;
    // An empty answer anywhere in the confirmation loop gives up the upload and keeps the window
    // open.
    const QString path = confirmedPath(user, answer);
    if (path.isEmpty())
        return AfterCommand::StayOpen;
    // The bytes are prepared before the database is opened, so if uploadableRecording throws,
    // nothing is stored.
    const QByteArray bytes = uploadableRecording(path);
    {
        Database database = session.openCurrentDatabase();
        storeRecording(database, reading, bytes);
    }
    // After the upload, the closing question carries the upload report.
    return askToClose(user, QStringLiteral("录音上传完成"));
}

} // namespace tessaly
