/*
 * Form for a shared server's host, port, database, login and password. The connect button runs
 * tryConnecting, which checks the required fields and tries one connection through serverRefusal.
 * The dialog is accepted only when that works, and the caller then reads choice().
 */
#include "connection/ui/ServerChoiceDialog.h"

#include "platform/Dialogs.h"
#include "storage/RemoteSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tessaly {

namespace {

QLineEdit* field(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

ServerChoiceDialog::ServerChoiceDialog(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("serverChoice"));
    setWindowTitle(QStringLiteral("连接共享服务器"));
    // Only the database name is prefilled, from the RemoteSettings default; host and login start
    // empty.
    const RemoteSettings defaults;
    host_ = field(QStringLiteral("serverHost"), QString(), this);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("serverPort"));
    port_->setRange(1, 65535);
    // The same default port as ServerChoice.
    port_->setValue(5432);
    database_ = field(QStringLiteral("serverDatabase"), defaults.database, this);
    user_ = field(QStringLiteral("serverUser"), QString(), this);
    password_ = field(QStringLiteral("serverPassword"), QString(), this);
    password_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("服务器地址："), host_);
    form->addRow(QStringLiteral("端口："), port_);
    form->addRow(QStringLiteral("数据库："), database_);
    form->addRow(QStringLiteral("登录名："), user_);
    form->addRow(QStringLiteral("密码："), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("连接"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("serverConnect"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ServerChoiceDialog::tryConnecting);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ServerChoice ServerChoiceDialog::choice() const
{
    // The text fields are trimmed, but the password is kept exactly as typed, since spaces may
    // belong to it.
    return {host_->text().trimmed(), port_->value(), database_->text().trimmed(), user_->text().trimmed(),
            password_->text()};
}

void ServerChoiceDialog::tryConnecting()
{
    const ServerChoice wanted = choice();
    // The password may be empty; only host, database and login are required.
    if (wanted.host.isEmpty() || wanted.database.isEmpty() || wanted.user.isEmpty()) {
        dialogs_.message(QStringLiteral("请填写服务器地址、数据库和登录名。"));
        return;
    }
    // serverRefusal blocks the GUI thread while it connects, so the wait cursor is shown for that
    // time and restored before any message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> refusal = serverRefusal(wanted);
    QGuiApplication::restoreOverrideCursor();
    // A refused connection keeps the dialog open with the fields as entered.
    if (refusal) {
        dialogs_.message(QStringLiteral("无法连接服务器：") + *refusal);
        return;
    }
    accept();
}

} // namespace tessaly
