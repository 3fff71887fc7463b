#include "audio/SentenceNormaliser.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

struct Case {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NormaliseSentence : public ::testing::TestWithParam<Case> {};

TEST_P(NormaliseSentence, GivesTheSpokenText)
{
    const Case& c = GetParam();
    EXPECT_EQ(normaliseSentence(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
}

const Case kCases[] = {
    // Numbers before 度 and 元, read in place-value form where they stand.
    {"decimal_degrees", u"今天36.5度", u"今天三十六点五度"},
    {"two_degree_numbers", u"气温25度到30度", u"气温二十五度到三十度"},
    {"single_digit_and_teen", u"5度和15度", u"五度和一十五度"},
    {"zero_inside", u"共2024元", u"共二千零二十四元"},
    {"zero_run_in_hundreds", u"105元", u"一百零五元"},
    {"zero_run_in_thousands", u"1005元", u"一千零五元"},
    {"ten_thousands", u"12345元", u"一万二千三百四十五元"},
    {"trailing_zeros_not_read", u"50000元", u"五万元"},
    {"trailing_zeros_after_wan", u"价格120000元", u"价格一十二万元"},
    {"zero_across_groups", u"100500元", u"一十万零五百元"},
    {"both_marks", u"36.5度，30元", u"三十六点五度|三十元"},
    {"same_digits_elsewhere_untouched", u"36度，电话1365", u"三十六度|电话一三六五"},
    {"round_hundred", u"100元", u"一百元"},
    {"round_ten", u"30度", u"三十度"},
    {"yi_group", u"300000000元", u"三亿元"},
    {"yi_with_zero_wan_group", u"100005000元", u"一亿零五千元"},
    {"twelve_digits", u"123456789012元", u"一千二百三十四亿五千六百七十八万九千零一十二元"},
    {"thirteen_digits_digit_by_digit", u"1234567890123元", u"一二三四五六七八九零一二三元"},
    {"zero_alone", u"0度", u"零度"},
    {"zero_point_five", u"0.5度", u"零点五度"},
    {"leading_zero_is_a_code", u"007元", u"零零七元"},
    {"leading_zero_two_digits", u"05度", u"零五度"},
    {"thousands_separator", u"1,200元", u"一|二百元"},
    {"point_without_integer", u"约.5度", u"约点五度"},
    {"number_not_before_mark", u"36 度", u"三六度"},
    // Digit runs that fill the 15-character scan keep no number: read digit by digit.
    {"scan_window_full_of_digits", u"价123456789012345元", u"价一二三四五六七八九零一二三四五元"},
    {"marks_in_the_text_only", u"度元", u"度元"},
    // A reading shorter or longer than its digits moves the text after it; the
    // scan must go on before the number it replaced.
    {"shorter_reading_then_earlier_mark", u"5度和100000度", u"五度和一十万度"},
    {"numbers_right_after_marks", u"50000元5元", u"五万元五元"},
    {"longer_reading_then_earlier_mark", u"3元12元", u"三元一十二元"},
    // No zero-dropping rules: digits before other words are read one by one, zeros included.
    {"zero_before_wan_kept", u"20万人", u"二零万人"},
    {"zero_before_shi_kept", u"10十", u"一零十"},
    {"zero_before_qian_kept", u"30千米", u"三零千米"},
    // Symbols, digits and measure words.
    {"measure_words", u"3个人，1个桶", u"三个人|壹个桶"},
    {"two_becomes_liang", u"12个人", u"一两个人"},
    {"written_yi_ge", u"一个人", u"壹个人"},
    {"phone_number", u"电话:123-456", u"电话|一二三减四五六"},
    {"percent", u"打折50%", u"打折五零|"},
    {"book_title_marks", u"《书》", u"|书|"},
    {"only_brackets_becomes_empty", u"[][]", u""},
    {"quotes_and_blank_removed", u"\"a b\"", u"ab"},
    {"spoken_symbols", u"#*+@/", u"号星加圈杠"},
    {"typographic_quotes_and_yen", u"\u2018a\u2019\u201Cb\u201D\uFFE5", u"|a||b||"},
    {"brackets_and_other_marks", u"（a）(b)【c】{d}`~!！?？<>;；:：、_。", u"|a||b||c||d||||||||||||||||"},
    // Passed through unchanged.
    {"plain_text", u"我们去银行", u"我们去银行"},
    {"letters_keep_case", u"AbC", u"AbC"},
    {"fullwidth_digits_and_blank", u"１２\u3000度", u"１２\u3000度"},
    {"line_breaks_tabs_apostrophe", u"a\r\nb\tc'", u"a\r\nb\tc'"},
    {"outside_bmp_characters", u"𠀀5度𪚥", u"𠀀五度𪚥"},
    {"outside_bmp_counts_as_one_in_scan", u"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀12元", u"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀一十二元"},
    {"empty", u"", u""},
    // The steps run in order: numbers before marks, then marks, then digits, then 一个/二个.
    {"bracket_cuts_the_number_before_it_goes", u"[1]0元", u"一零元"},
    {"blank_cuts_the_number_before_it_goes", u"1 0元", u"一零元"},
    {"brackets_gone_before_er_ge", u"[2]个", u"两个"},
    {"quotes_gone_before_yi_ge", u"\"1\"个", u"壹个"},
    {"blank_gone_before_yi_ge", u"一 个", u"壹个"},
    {"blank_gone_before_er_ge", u"2 个", u"两个"},
    {"only_the_first_point_ends_the_number", u"1.2.3度", u"一点二点三度"},
    // The scan window: a number and its decimals fill 14 characters, then 15.
    {"scan_window_one_short", u"价123456789012.3元", u"价一千二百三十四亿五千六百七十八万九千零一十二点三元"},
    {"scan_window_filled", u"价123456789012.34元", u"价一二三四五六七八九零一二点三四元"},
    // Group words at their bounds.
    {"last_without_wan", u"9999元", u"九千九百九十九元"},
    {"first_wan", u"10000元", u"一万元"},
    {"one_past_wan", u"10001元", u"一万零一元"},
    {"last_without_yi", u"99999999元", u"九千九百九十九万九千九百九十九元"},
    {"first_yi", u"100000000元", u"一亿元"},
    {"one_past_yi", u"100000001元", u"一亿零一元"},
    {"largest_read", u"999999999999元", u"九千九百九十九亿九千九百九十九万九千九百九十九元"},
};

INSTANTIATE_TEST_SUITE_P(Table, NormaliseSentence, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChineseNumber, RefusesWhatIsNotReadAsANumber)
{
    for (const char* digits : {"", "007", "1234567890123", "12a", "-5"})
        EXPECT_TRUE(chineseNumber(QString::fromLatin1(digits)).isEmpty()) << digits;
    // ASCII digits only, nothing around them.
    for (const char* digits : {"00", "1.5", " 5", "5 ", "+5", "５", "٥", "1２"})
        EXPECT_TRUE(chineseNumber(QString::fromUtf8(digits)).isEmpty()) << digits;
}

// Every rule of the mark and digit tables, each alone between letters no rule
// touches, and twice in a row, so a rule that is missing, mistyped or applied
// only once shows by name.
TEST(NormaliseSentenceRules, EachRuleReplacesEveryOccurrence)
{
    const struct {
        const char16_t* find;
        const char16_t* spoken;
    } rules[] = {
        {u"[", u""}, {u"]", u""}, {u"\"", u""}, {u",", u"|"}, {u"_", u"|"}, {u"，", u"|"},
        {u"。", u"|"}, {u".", u"点"}, {u"#", u"号"}, {u"*", u"星"}, {u"+", u"加"}, {u" ", u""},
        {u"-", u"减"}, {u"/", u"杠"}, {u"、", u"|"}, {u"?", u"|"}, {u"？", u"|"}, {u"<", u"|"},
        {u">", u"|"}, {u"《", u"|"}, {u"》", u"|"}, {u"\u2018", u"|"}, {u"\u2019", u"|"},
        {u"\u201C", u"|"}, {u"\u201D", u"|"}, {u"；", u"|"}, {u";", u"|"}, {u"：", u"|"},
        {u":", u"|"}, {u"%", u"|"}, {u"\uFFE5", u"|"}, {u"$", u"|"}, {u"@", u"圈"}, {u"!", u"|"},
        {u"！", u"|"}, {u"（", u"|"}, {u"(", u"|"}, {u")", u"|"}, {u"）", u"|"}, {u"【", u"|"},
        {u"】", u"|"}, {u"{", u"|"}, {u"}", u"|"}, {u"`", u"|"}, {u"~", u"|"},
        {u"1", u"一"}, {u"2", u"二"}, {u"3", u"三"}, {u"4", u"四"}, {u"5", u"五"}, {u"6", u"六"},
        {u"7", u"七"}, {u"8", u"八"}, {u"9", u"九"}, {u"0", u"零"}, {u"一个", u"壹个"}, {u"二个", u"两个"},
    };
    for (const auto& rule : rules) {
        const QString find = QString::fromUtf16(rule.find);
        const QString spoken = QString::fromUtf16(rule.spoken);
        SCOPED_TRACE(find.toStdString());
        EXPECT_EQ(normaliseSentence(u'a' + find + u'b'), u'a' + spoken + u'b');
        EXPECT_EQ(normaliseSentence(find + find), spoken + spoken);
    }
}

} // namespace
} // namespace tessaly
