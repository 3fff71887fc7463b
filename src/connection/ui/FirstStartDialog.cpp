/*
 * Offers three ways to put a dictionary in place: build it from open data, create an empty one, or
 * save a shared server choice. Each button calls the matching FirstStart function and accepts the
 * dialog on success. Any Error is shown through Dialogs, and the dialog stays open for another
 * choice. The open-data build runs on a worker thread, while a local event loop keeps the progress
 * dialog responsive and an atomic flag carries cancellation to the build.
 */
#include "connection/ui/FirstStartDialog.h"

#include "connection/ui/ServerChoiceDialog.h"
#include "platform/Dialogs.h"

#include <QCommandLinkButton>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <limits>
#include <optional>
#include <thread>

namespace tessaly {

namespace {

QCommandLinkButton* choiceButton(const QString& objectName, const QString& text, const QString& description,
                                 QWidget* parent)
{
    auto* button = new QCommandLinkButton(text, description, parent);
    button->setObjectName(objectName);
    return button;
}

QString openDataDescription(const OpenDataSources& sources)
{
    // When the sources refuse, the description gives only that reason.
    if (const std::optional<QString> refusal = sources.refusal())
        return QStringLiteral("无法建立：") + *refusal;
    QStringList parts{QStringLiteral("粤语词库的字、词和读音")};
    QStringList missing;
    if (sources.hanDatabase.installed())
        parts << QStringLiteral("Unicode 汉字数据库的英文释义和普通话读音");
    else
        missing << QStringLiteral("英文释义和普通话读音：") + sources.hanDatabase.absence();
    if (sources.voice.installed())
        parts << QStringLiteral("每个读音的合成录音");
    else
        missing << QStringLiteral("合成录音：") + sources.voice.absence();
    QString text = parts.join(QStringLiteral("，"));
    // Optional sources that are absent are listed with the reason for each, so the user sees what
    // could be added; the Cantonese word list always heads the description.
    if (!missing.isEmpty())
        text += QStringLiteral("\n还可加入：") + missing.join(QStringLiteral("；"));
    return text;
}

} // namespace

FirstStartDialog::FirstStartDialog(const DataFolder& folder, const OpenDataSources& sources, Dialogs& dialogs,
                                   PasswordStore& keyring, QWidget* parent)
    : QDialog(parent), folder_(folder), sources_(sources), dialogs_(dialogs), keyring_(keyring)
{
    setObjectName(QStringLiteral("firstStart"));
    setWindowTitle(programTitle());
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("这个文件夹里还没有词典：\n%1\n请选择怎样开始：").arg(folder.path()), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    QCommandLinkButton* openData = choiceButton(QStringLiteral("firstStartOpenData"),
                                                QStringLiteral("用本机的开放数据建立词典"),
                                                openDataDescription(sources), this);
    // When the build is not possible, the button stays visible but disabled, so its description
    // can still explain why.
    openData->setEnabled(sources.canBuild());
    QCommandLinkButton* empty = choiceButton(QStringLiteral("firstStartEmpty"), QStringLiteral("建立空词典"),
                                             QStringLiteral("以后自己添加字、读音和录音"), this);
    QCommandLinkButton* server = choiceButton(QStringLiteral("firstStartServer"), QStringLiteral("连接共享服务器"),
                                              QStringLiteral("使用管理员提供的服务器地址和登录名"), this);
    for (QCommandLinkButton* button : {openData, empty, server})
        layout->addWidget(button);
    connect(openData, &QCommandLinkButton::clicked, this, &FirstStartDialog::createFromOpenData);
    connect(empty, &QCommandLinkButton::clicked, this, &FirstStartDialog::createEmpty);
    connect(server, &QCommandLinkButton::clicked, this, &FirstStartDialog::connectToServer);
}

void FirstStartDialog::createFromOpenData()
{
    // A range of 0 to 0 makes the dialog a busy indicator until the first progress report sets a
    // real range.
    QProgressDialog progress(QStringLiteral("正在建立词典…"), QStringLiteral("取消"), 0, 0, this);
    progress.setObjectName(QStringLiteral("firstStartProgress"));
    progress.setWindowTitle(programTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without these, reaching the maximum would close or reset the dialog while the build is still
    // running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Cancelling takes effect at the build's next step; until then the
    // dialog stays, saying so, rather than vanishing while work goes on.
    std::atomic_bool cancel = false;
    // The default handler would hide and reset the dialog, so it is replaced by one that only
    // raises the flag and changes the label.
    disconnect(&progress, &QProgressDialog::canceled, &progress, &QProgressDialog::cancel);
    connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancel = true;
        progress.setLabelText(QStringLiteral("正在取消…"));
    });
    // Called on the worker thread; it copies the step and counts into a queued call, so the widget
    // is touched only on the GUI thread.
    const OpenDataProgress show = [&progress](const QString& step, qint64 done, qint64 total) {
        QMetaObject::invokeMethod(&progress, [&progress, step, done, total] {
            // After cancel is pressed, later reports leave the cancelling label in place instead
            // of overwriting it.
            if (progress.labelText() == QStringLiteral("正在取消…"))
                return;
            progress.setLabelText(QStringLiteral("正在建立词典：%1").arg(step));
            // The counts are qint64 but QProgressDialog takes int, so total is clamped to the int
            // maximum and done to the clamped total; for example, a total of 3,000,000,000 gives a
            // maximum of 2,147,483,647.
            const int maximum = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
            progress.setRange(0, maximum);
            progress.setValue(int(std::min<qint64>(done, maximum)));
        }, Qt::QueuedConnection);
    };

    // The files take seconds to read: the build runs beside the window, which keeps
    // painting and answering the cancel button.
    std::optional<OpenDataReport> report;
    std::exception_ptr failure;
    QEventLoop loop;
    // The lambda captures locals by reference, which stay valid because join runs before this
    // function returns.
    std::thread worker([&] {
        try {
            report = createOpenDataDictionary(folder_, sources_, show, &cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        // Posted as the worker's last step, after report or failure is set, whether the build
        // succeeded or not.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    progress.show();
    // Runs until the worker's quit arrives; progress updates and cancel clicks are handled inside
    // this loop.
    loop.exec();
    // The worker has already posted its quit as its final action, so join returns promptly.
    worker.join();
    progress.close();

    try {
        // The stored exception is rethrown on the GUI thread so the catch clauses below handle it;
        // report is set whenever there is no failure.
        if (failure)
            std::rethrow_exception(failure);
        dialogs_.message(QStringLiteral("词典已经建立。\n") + report->text());
        accept();
    } catch (const OpenDataCancelled&) {
        // A cancelled build gets its own message, and the dialog stays open.
        dialogs_.message(QStringLiteral("已取消，没有建立词典。"));
    } catch (const Error& error) {
        dialogs_.message(QStringLiteral("无法建立词典：") + error.message());
    }
}

void FirstStartDialog::createEmpty()
{
    try {
        createEmptyDictionary(folder_);
        accept();
    } catch (const Error& error) {
        // A failed empty build leaves the dialog open for another choice.
        dialogs_.message(QStringLiteral("无法建立词典：") + error.message());
    }
}

void FirstStartDialog::connectToServer()
{
    ServerChoiceDialog choice(dialogs_, this);
    // Closing the server dialog without connecting returns here with nothing saved.
    if (choice.exec() != QDialog::Accepted)
        return;
    try {
        // The choice is read from the server dialog after exec, and that dialog has already tried
        // the connection before accepting.
        saveServerChoice(folder_, choice.choice(), keyring_);
        accept();
    } catch (const Error& error) {
        dialogs_.message(error.message());
    }
}

} // namespace tessaly
