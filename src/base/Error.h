#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace tessaly {

// The base of every error the program raises: a message meant for the user.
// Things that are merely absent are std::nullopt, never an error.
class Error : public std::exception {
public:
    explicit Error(const QString& message) : message_(message), utf8_(message.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace tessaly
