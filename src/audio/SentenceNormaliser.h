#pragma once

#include <QString>

namespace tessaly {

// Rewrites a sentence so that each remaining character can be looked up and
// spoken on its own: numbers before 度 and 元 become Chinese numbers, marks
// become the pause mark "|" or disappear, a few symbols become their spoken
// words, the other digits become Chinese numerals and 一个/二个 are respelled.
QString normaliseSentence(const QString& text);

// The Chinese reading of a whole number written in ASCII digits ("2024" gives
// 二千零二十四); the empty text when it is not read as a number: empty, longer
// than twelve digits, or a code with a leading zero such as "007".
QString chineseNumber(const QString& digits);

} // namespace tessaly
