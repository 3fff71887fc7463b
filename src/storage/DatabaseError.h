#pragma once

#include <QString>
#include <stdexcept>

namespace tessaly {

// A failed open, statement or save; the text is the database's own message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace tessaly
