#include "storage/StatementMarks.h"

namespace tessaly {

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// One past the end of the quoted name or value, dollar-quoted body or comment
// that begins at `at`; `at` itself when none begins there. One left open runs
// to the end of the statement.
qsizetype endOfQuotedText(QStringView sql, qsizetype at)
{
    const qsizetype size = sql.size();
    const QChar c = sql[at];
    const QChar next = at + 1 < size ? sql[at + 1] : QChar();
    if (c == u'\'' || c == u'"') {
        // In E'...' a backslash escapes the next character; everywhere a
        // doubled quote stands for one.
        const bool backslashes = c == u'\'' && at > 0 && (sql[at - 1] == u'E' || sql[at - 1] == u'e')
                                 && (at == 1 || !isWordCharacter(sql[at - 2]));
        for (qsizetype i = at + 1; i < size; ++i) {
            if (backslashes && sql[i] == u'\\') {
                ++i;
            } else if (sql[i] == c) {
                if (i + 1 < size && sql[i + 1] == c)
                    ++i;
                else
                    return i + 1;
            }
        }
        return size;
    }
    if (c == u'-' && next == u'-') {
        const qsizetype lineEnd = sql.indexOf(u'\n', at);
        return lineEnd < 0 ? size : lineEnd;
    }
    if (c == u'/' && next == u'*') {
        // The server's block comments nest.
        int depth = 0;
        for (qsizetype i = at; i + 1 < size; ++i) {
            if (sql[i] == u'/' && sql[i + 1] == u'*') {
                ++depth;
                ++i;
            } else if (sql[i] == u'*' && sql[i + 1] == u'/') {
                ++i;
                if (--depth == 0)
                    return i + 1;
            }
        }
        return size;
    }
    if (c == u'$' && (at == 0 || !isWordCharacter(sql[at - 1]))) {
        // "$$" or "$tag$"; a tag never begins with a digit ("$1" is a value).
        qsizetype tagEnd = at + 1;
        while (tagEnd < size && (sql[tagEnd].isLetter() || sql[tagEnd] == u'_'
                                 || (tagEnd > at + 1 && sql[tagEnd].isDigit())))
            ++tagEnd;
        if (tagEnd < size && sql[tagEnd] == u'$') {
            const QStringView tag = sql.mid(at, tagEnd - at + 1);
            const qsizetype close = sql.indexOf(tag, tagEnd + 1);
            return close < 0 ? size : close + tag.size();
        }
    }
    return at;
}

// `sql` with each character of its own text passed to `mark`, which appends
// what it stands for; quoted text and comments are copied as they are.
template <class Mark>
QString withMarksRead(const QString& sql, Mark mark)
{
    QString text;
    text.reserve(sql.size() + sql.size() / 2);
    const QStringView view(sql);
    for (qsizetype at = 0; at < view.size();) {
        const qsizetype end = endOfQuotedText(view, at);
        if (end > at) {
            text += view.mid(at, end - at);
            at = end;
        } else {
            mark(view[at], text);
            ++at;
        }
    }
    return text;
}

} // namespace

QString statementTextForFile(const QString& sql)
{
    if (!sql.contains(u'{') && !sql.contains(u'}'))
        return sql;
    return withMarksRead(sql, [](QChar c, QString& text) {
        if (c != u'{' && c != u'}')
            text += c;
    });
}

QString statementTextForServer(const QString& sql)
{
    if (!sql.contains(u'{') && !sql.contains(u'}') && !sql.contains(u'?'))
        return sql;
    int values = 0;
    return withMarksRead(sql, [&values](QChar c, QString& text) {
        if (c == u'{')
            text += QLatin1String("ascii_lower(");
        else if (c == u'}')
            text += u')';
        else if (c == u'?')
            text += QLatin1Char('$') + QString::number(++values);
        else
            text += c;
    });
}

} // namespace tessaly
