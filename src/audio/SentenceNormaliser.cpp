#include "audio/SentenceNormaliser.h"

#include <utility>

namespace tessaly {

namespace {

// Beyond 亿 there is no group word, so longer runs are read digit by digit.
constexpr qsizetype kLongestReadNumber = 12;
// The backward scan that finds the number before a mark looks at this many characters.
constexpr qsizetype kNumberScanWindow = 15;

const QString kNumerals = QStringLiteral("零一二三四五六七八九");
const QString kPlaceUnits = QStringLiteral("千百十"); // places 3, 2, 1 of a group of four
const QString kGroupWords = QStringLiteral("万亿");     // groups 1 and 2

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The number that ends just before position `markAt`: its first position and its
// integer digits, or an empty digit text when the characters there are no number.
std::pair<qsizetype, QString> numberBefore(const std::u32string& text, qsizetype markAt)
{
    const qsizetype windowStart = qMax<qsizetype>(0, markAt - kNumberScanWindow);
    qsizetype start = 0; // with no cut in the window the whole text before the mark is the candidate
    for (qsizetype i = markAt - 1; i >= windowStart; --i) {
        if (!isAsciiDigit(text[i]) && text[i] != U'.') {
            start = i + 1;
            break;
        }
    }
    QString digits;
    for (qsizetype i = start; i < markAt && text[i] != U'.'; ++i) {
        if (!isAsciiDigit(text[i]))
            return {start, QString()};
        digits += QChar(char16_t(text[i]));
    }
    return {start, digits};
}

// Converts, where it stands, every number that is followed by `mark`.
void readNumbersBefore(std::u32string& text, char32_t mark)
{
    // From the end backwards, so the positions of earlier numbers stay valid.
    for (qsizetype markAt = qsizetype(text.size()) - 1; markAt > 0; --markAt) {
        if (text[markAt] != mark || !isAsciiDigit(text[markAt - 1]))
            continue;
        const auto [start, digits] = numberBefore(text, markAt);
        const QString reading = chineseNumber(digits);
        if (reading.isEmpty())
            continue;
        const std::u32string replacement = reading.toStdU32String();
        text.replace(std::size_t(start), std::size_t(digits.size()), replacement);
        // The reading has a length of its own, so everything from the number on
        // has moved; the next mark can only stand before the number.
        markAt = start;
    }
}

QString replacedInOrder(QString text, std::initializer_list<std::pair<const char16_t*, const char16_t*>> rules)
{
    for (const auto& [find, replaceBy] : rules)
        text.replace(QString::fromUtf16(find), QString::fromUtf16(replaceBy));
    return text;
}

} // namespace

QString chineseNumber(const QString& digits)
{
    if (digits.isEmpty() || digits.size() > kLongestReadNumber)
        return {};
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    if (digits == QLatin1String("0"))
        return kNumerals.left(1);
    if (digits.front() == QLatin1Char('0'))
        return {};

    QString reading;
    bool zeroPending = false; // a run of zeros after a spoken digit, read as one 零 before the next
    bool groupHasDigit = false;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype place = digits.size() - 1 - i;
        const int digit = digits[i].unicode() - '0';
        if (digit == 0) {
            zeroPending = !reading.isEmpty();
        } else {
            if (zeroPending)
                reading += kNumerals[0];
            zeroPending = false;
            reading += kNumerals[digit];
            if (place % 4 != 0)
                reading += kPlaceUnits[3 - place % 4];
            groupHasDigit = true;
        }
        if (place % 4 == 0 && place > 0) {
            if (groupHasDigit)
                reading += kGroupWords[place / 4 - 1];
            groupHasDigit = false;
        }
    }
    return reading;
}

QString normaliseSentence(const QString& text)
{
    std::u32string codePoints = text.toStdU32String();
    readNumbersBefore(codePoints, U'度');
    readNumbersBefore(codePoints, U'元');
    QString result = QString::fromStdU32String(codePoints);
    // The older zero-dropping rules (十0万 to 十万, 0十 to 0, ...) are not applied:
    // they tidied a digit-by-digit spelling that the readings above no longer
    // produce, and on the digits left to the digit table (codes, decimals,
    // numbers before other words) they would drop spoken digits: 20万人 would
    // become 二零人.

    // Every find below is one character of the Basic Multilingual Plane (or two
    // of them), so replacing UTF-16 text never touches half a surrogate pair.
    result = replacedInOrder(std::move(result), {
        {u"[", u""}, {u"]", u""}, {u"\"", u""}, {u",", u"|"}, {u"_", u"|"}, {u"，", u"|"},
        {u"。", u"|"}, {u".", u"点"}, {u"#", u"号"}, {u"*", u"星"}, {u"+", u"加"}, {u" ", u""},
        {u"-", u"减"}, {u"/", u"杠"}, {u"、", u"|"}, {u"?", u"|"}, {u"？", u"|"}, {u"<", u"|"},
        {u">", u"|"}, {u"《", u"|"}, {u"》", u"|"}, {u"\u2018", u"|"}, {u"\u2019", u"|"},
        {u"\u201C", u"|"}, {u"\u201D", u"|"}, {u"；", u"|"}, {u";", u"|"}, {u"：", u"|"},
        {u":", u"|"}, {u"%", u"|"}, {u"\uFFE5", u"|"}, {u"$", u"|"}, {u"@", u"圈"}, {u"!", u"|"},
        {u"！", u"|"}, {u"（", u"|"}, {u"(", u"|"}, {u")", u"|"}, {u"）", u"|"}, {u"【", u"|"},
        {u"】", u"|"}, {u"{", u"|"}, {u"}", u"|"}, {u"`", u"|"}, {u"~", u"|"},
    });
    return replacedInOrder(std::move(result), {
        {u"1", u"一"}, {u"2", u"二"}, {u"3", u"三"}, {u"4", u"四"}, {u"5", u"五"}, {u"6", u"六"},
        {u"7", u"七"}, {u"8", u"八"}, {u"9", u"九"}, {u"0", u"零"}, {u"一个", u"壹个"}, {u"二个", u"两个"},
    });
}

} // namespace tessaly
