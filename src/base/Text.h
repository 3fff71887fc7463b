#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace tessaly {

// The line break the dictionary's texts and the program's messages use.
inline const QString kLineBreak = QStringLiteral("\r\n");

// Characters are code points: a surrogate pair counts as one and is never
// split; a lone surrogate counts as one as it stands.
inline qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return count;
}

// The first `count` characters of a text (all of it when it is shorter).
inline QString leftCharacters(const QString& text, qsizetype count)
{
    qsizetype at = 0;
    for (qsizetype taken = 0; taken < count && at < text.size(); ++taken)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return text.left(at);
}

// Text keys (readings, characters, phrases) compare ignoring ASCII letter case
// only, on both databases: A-Z fold to a-z, every other character (É, İ, Ａ)
// stays as it is.
inline char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// A key as the databases compare it: two keys match exactly when their folded
// texts are equal. Surrogate halves are never in A-Z, so every character
// outside the basic plane stays whole; a text without A-Z is not copied.
inline QString asciiFolded(const QString& text)
{
    QString folded = text;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const char16_t c = folded.at(i).unicode();
        if (c != asciiLower(c))
            folded[i] = QChar(asciiLower(c));
    }
    return folded;
}

// The first character of a text; empty for an empty text.
inline QString firstCharacter(const QString& text) { return leftCharacters(text, 1); }

// Keeps the piece after the first `mark` up to the next one; a text without
// the mark stays as it is.
inline void keepAfter(QString& text, const QString& mark)
{
    if (text.contains(mark))
        text = text.section(mark, 1, 1);
}

// Keeps the piece before the first `mark`; a text without it stays as it is.
inline void keepBefore(QString& text, const QString& mark)
{
    if (text.contains(mark))
        text = text.section(mark, 0, 0);
}

// Bytes that should be UTF-8 as text a person can read: each byte that does
// not decode becomes \xNN, so two different invalid texts never look alike.
inline QString escapedUtf8(const QByteArray& bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype length = 1;
        for (; length <= 4 && at + length <= bytes.size(); ++length) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString piece = decoder(bytes.mid(at, length));
            if (!decoder.hasError()) {
                text += piece;
                break;
            }
        }
        if (length > 4 || at + length > bytes.size()) {
            text += QStringLiteral("\\x%1").arg(quint8(bytes[at]), 2, 16, QLatin1Char('0'));
            length = 1;
        }
        at += length;
    }
    return text;
}

// Whether `bytes` are valid UTF-8 throughout.
inline bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace tessaly
