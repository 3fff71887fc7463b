/*
 * Rewrites the settings file line by line so that only the password lines of its [remote] section
 * change. The file is read whole and split into lines, each line is copied except password lines
 * inside [remote], and the new password line, if there is one, goes right after each [remote]
 * header. A [remote] section is appended when the file had none. The result is written through
 * QSaveFile, so the old file is replaced only when commit() succeeds.
 */
#include "session/SettingsPassword.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tessaly {

namespace {

// Any line whose first non-space character is '[' counts as a section header, even one without a
// closing ']'.
bool isSectionLine(const QString& line) { return line.trimmed().startsWith(QLatin1Char('[')); }

bool isPasswordLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // The key matches "password" in any case and with spaces around it; a line that starts with
    // '=' has no key and is kept.
    return equals > 0 && trimmed.left(equals).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

// A value in double quotes as QSettings reads it back: inside them ';', ','
// and spaces are the value's own; only '"' and '\' need escaping.
QString quotedValue(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

bool writeSettingsPassword(const QString& path, const std::optional<QString>& password)
{
    QStringList lines;
    QFile current(path);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return false;
        lines = QString::fromUtf8(current.readAll()).split(QLatin1Char('\n'));
        current.close();
        // A file ending in '\n' splits into a last empty item; dropping it keeps the rewrite,
        // which adds one '\n' at the end, from growing the file by a blank line each time.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }

    QStringList written;
    bool inRemote = false;
    bool remoteSeen = false;
    const QString passwordLine = password ? QStringLiteral("password=") + quotedValue(*password) : QString();
    for (const QString& line : lines) {
        if (isSectionLine(line)) {
            inRemote = line.trimmed().compare(QLatin1String("[remote]"), Qt::CaseInsensitive) == 0;
            if (inRemote) {
                remoteSeen = true;
                written << line;
                // Every [remote] header gets the line, so a file with two such sections ends with
                // the password in each.
                if (password)
                    written << passwordLine;
                continue;
            }
        }
        // Old password lines are dropped in every [remote] section, including the one just given
        // the new line.
        if (inRemote && isPasswordLine(line))
            continue;
        written << line;
    }
    if (!remoteSeen && password)
        written << QStringLiteral("[remote]") << passwordLine;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((written.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

} // namespace tessaly
