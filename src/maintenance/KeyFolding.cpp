/*
 * Folds key text the way each database compares it: the local kind folds only ASCII A–Z, every
 * other kind lowers each code point. Both hand back the input itself when nothing folds.
 */
#include "maintenance/KeyFolding.h"

#include <QStringView>

namespace tessaly::sync {

namespace {

bool isAsciiUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }

QString foldAscii(const QString& text)
{
    qsizetype first = 0;
    // Without any A–Z the text is returned as is, skipping the copy.
    while (first < text.size() && !isAsciiUpper(text[first].unicode()))
        ++first;
    if (first == text.size())
        return text;
    QString folded = text;
    // Surrogate halves are never in A-Z, so unit-wise folding keeps every
    // character outside the basic plane whole.
    for (qsizetype i = first; i < folded.size(); ++i)
        if (isAsciiUpper(folded[i].unicode()))
            folded[i] = QChar(char16_t(folded[i].unicode() + (u'a' - u'A')));
    return folded;
}

char32_t lowerCodePoint(char32_t codePoint)
{
    // The server's locale lowers U+0130 to a plain i; Qt keeps it as it is.
    if (codePoint == 0x130)
        return U'i';
    return QChar::toLower(codePoint);
}

QString foldLower(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    bool changed = false;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        char32_t codePoint = view[i].unicode();
        qsizetype width = 1;
        // A high surrogate followed by a low one is read as one code point; a lone half keeps
        // width 1.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(view[i], view[i + 1]);
            width = 2;
        }
        // A lone surrogate half is passed through unchanged.
        const char32_t lowered = width == 1 && QChar::isSurrogate(codePoint) ? codePoint : lowerCodePoint(codePoint);
        changed = changed || lowered != codePoint;
        // A lowered code point outside the basic plane is written back as a surrogate pair.
        if (QChar::requiresSurrogates(lowered)) {
            folded.append(QChar(QChar::highSurrogate(lowered)));
            folded.append(QChar(QChar::lowSurrogate(lowered)));
        } else {
            folded.append(QChar(char16_t(lowered)));
        }
        i += width;
    }
    // "abc" or a key of CJK characters only comes back as the original string.
    return changed ? folded : text;
}

} // namespace

KeyFolding keyFoldingOf(DatabaseKind kind)
{
    return kind == DatabaseKind::Local ? KeyFolding::Ascii : KeyFolding::Lower;
}

QString foldKey(const QString& text, KeyFolding folding)
{
    return folding == KeyFolding::Ascii ? foldAscii(text) : foldLower(text);
}

} // namespace tessaly::sync
