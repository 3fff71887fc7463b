#include "editing/EditRefused.h"
#include "editing/KeyCleaning.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tessaly;

namespace {

struct CleaningCase {
    const char* typed;
    qsizetype maxCharacters;
    const char* cleaned;
};

void PrintTo(const CleaningCase& c, std::ostream* out) { *out << '"' << c.typed << "\" cut to " << c.maxCharacters; }

class KeyCleaningTest : public ::testing::TestWithParam<CleaningCase> {};

TEST_P(KeyCleaningTest, CleansAsTheSaveReadsIt)
{
    const CleaningCase& c = GetParam();
    EXPECT_EQ(cleanedKey(QString::fromUtf8(c.typed), c.maxCharacters), QString::fromUtf8(c.cleaned));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCleaningTest,
    ::testing::Values(
        // the character of a new entry: one character
        CleaningCase{"[许]", 1, "许"}, CleaningCase{"许字", 1, "许"}, CleaningCase{"'许", 1, "许"},
        CleaningCase{"[", 1, ""}, CleaningCase{"]", 1, ""}, CleaningCase{"'", 1, ""}, CleaningCase{"", 1, ""},
        CleaningCase{"甲[乙]丙[丁]", 1, "乙"},     // after the first "[", up to the next "["
        CleaningCase{"甲[乙丙[丁]", 1, "乙"},
        CleaningCase{"乙]丙", 1, "乙"},            // before the first "]"
        CleaningCase{"[]许", 1, ""},               // the piece between is empty
        CleaningCase{"a'b'[c", 1, "c"},            // apostrophes go before the brackets are read
        CleaningCase{"𠀀字", 1, "𠀀"},             // a character outside the BMP stays whole
        CleaningCase{"[𪚥]", 1, "𪚥"},
        // a reading: at most ten characters
        CleaningCase{"[ka5]", 10, "ka5"}, CleaningCase{"abcdefghij", 10, "abcdefghij"},
        CleaningCase{"abcdefghijk", 10, "abcdefghij"}, CleaningCase{"abcdefghi𠀀x", 10, "abcdefghi𠀀"},
        CleaningCase{"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀", 10, "𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀"},
        CleaningCase{"'k'a'5", 10, "ka5"}, CleaningCase{"%_\"", 10, "%_\""},
        // The steps in order: apostrophes, then the "[", then the "]", then the cut.
        CleaningCase{"]甲[乙]", 1, "乙"},          // "]" read first would leave nothing
        CleaningCase{"甲]乙[丙", 1, "丙"},          // "]" read first would leave 甲
        CleaningCase{"['许]", 1, "许"}, CleaningCase{"'['许']'", 1, "许"},
        CleaningCase{"[[许]", 1, ""},              // nothing between the first two "["
        CleaningCase{"许[", 1, ""}, CleaningCase{"许]", 1, "许"},
        CleaningCase{"abcdefghijk[ka5]", 10, "ka5"}, // cut only once the brackets are read
        CleaningCase{"[abcdefghij'k]", 10, "abcdefghij"},
        CleaningCase{"'𠀀'", 1, "𠀀"}, CleaningCase{"[a𠀀]", 2, "a𠀀"}, CleaningCase{"[a𠀀]", 1, "a"},
        // Look-alikes of the marks are text.
        CleaningCase{"’ka5", 10, "’ka5"}, CleaningCase{"＇ka5", 10, "＇ka5"}, CleaningCase{"［ka5］", 10, "［ka5］"},
        CleaningCase{"【ka5】", 10, "【ka5】"}));

} // namespace

// A key read from a file is refused, not cut, when it is longer once cleaned,
// and refused for any control character.
TEST(StorableKey, KeepsWhatAWindowWouldStoreAndRefusesTheRest)
{
    struct Case {
        QString written;
        std::optional<QString> stored;
    };
    const QString tenOutsideBmp = QString::fromUtf8("𠀀").repeated(10);
    const Case cases[] = {
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},           // ten characters
        {QStringLiteral("abcdefghijk"), std::nullopt},                          // eleven
        {QStringLiteral("abcdefghij'"), QStringLiteral("abcdefghij")},          // eleven, ten once cleaned
        {QStringLiteral("[abcdefghijk]"), std::nullopt},
        {QStringLiteral("[ka5]x"), QStringLiteral("ka5")},
        {tenOutsideBmp, tenOutsideBmp},                                          // ten characters, twenty units
        {tenOutsideBmp + u'a', std::nullopt},
        {QStringLiteral("a").repeated(10 * 1000 * 1000), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("''"), std::nullopt},                                   // nothing left once cleaned
        {QStringLiteral("[]"), std::nullopt},
        {QStringLiteral("ka") + QChar(0) + u'5', std::nullopt},
        {QStringLiteral("ka5") + QChar(0x1f), std::nullopt},
        {QStringLiteral("ka5\t"), std::nullopt},
        {QChar(0x7f) + QStringLiteral("ka5"), std::nullopt},
        {QStringLiteral("ka5") + QChar(0x9f), std::nullopt},                    // the C1 controls too
        {QChar(0x1) + QStringLiteral("[ka5]"), std::nullopt},                   // even where cleaning cuts it off
        {QStringLiteral("ka5") + QChar(0xa0), QStringLiteral("ka5") + QChar(0xa0)}, // the first character past them
        {QStringLiteral(" ka5"), QStringLiteral(" ka5")},
        {QStringLiteral(" "), std::nullopt},                                    // blank
        {QStringLiteral("[ ]ka5"), std::nullopt},                               // blank once cleaned
        // The length is that of the cleaned key, not of what was written.
        {QStringLiteral("abcdefghijk[ka5]"), QStringLiteral("ka5")},
        {QStringLiteral("'").repeated(11) + QStringLiteral("ka5"), QStringLiteral("ka5")},
        {QStringLiteral("[abcdefghij]k"), QStringLiteral("abcdefghij")},
        {QStringLiteral("abcdefghij["), std::nullopt},                          // nothing after the "["
        {QStringLiteral("abcdefghi") + QString::fromUtf8("𠀀"), QStringLiteral("abcdefghi") + QString::fromUtf8("𠀀")},
        {QStringLiteral("abcdefghij") + QString::fromUtf8("𠀀"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.left(20).toStdString());
        EXPECT_EQ(storableKey(c.written, 10), c.stored);
    }
}

// Blank is whitespace alone, of any kind; a control is any of C0, DEL and
// C1, each range tested at its ends and one past them.
TEST(WritableKey, RefusesBlankTextAndControlCharacters)
{
    const struct {
        QString key;
        bool writable;
        const char* refusal; // what requireWritableKey says, when it refuses
    } cases[] = {
        {QString(), false, "拼音不能是空白"},
        {QStringLiteral(""), false, "拼音不能是空白"},
        {QStringLiteral(" "), false, "拼音不能是空白"},
        {QStringLiteral("   "), false, "拼音不能是空白"},
        {QString(QChar(0x3000)), false, "拼音不能是空白"},           // the ideographic space
        {QString(QChar(0xa0)), false, "拼音不能是空白"},             // no-break space
        {QStringLiteral(" a "), true, nullptr},                      // spaces around text are text
        {QStringLiteral("a b"), true, nullptr},
        {QString(QChar(0x0)), false, "拼音含有控制字符"},
        {QStringLiteral("\t"), false, "拼音含有控制字符"},           // a control before it is a blank
        {QStringLiteral("\n"), false, "拼音含有控制字符"},
        {QStringLiteral("ka5\r"), false, "拼音含有控制字符"},
        {QStringLiteral("\x01\x02"), false, "拼音含有控制字符"},
        {QStringLiteral("a") + QChar(0x1f), false, "拼音含有控制字符"},
        {QStringLiteral("a") + QChar(0x20), true, nullptr},          // one past C0
        {QStringLiteral("a") + QChar(0x7e), true, nullptr},          // one before DEL
        {QStringLiteral("a") + QChar(0x7f), false, "拼音含有控制字符"},
        {QStringLiteral("a") + QChar(0x80), false, "拼音含有控制字符"},
        {QStringLiteral("a") + QChar(0x9f), false, "拼音含有控制字符"},
        {QStringLiteral("a") + QChar(0xa0), true, nullptr},          // one past C1
        {QString::fromUtf8("𠀀"), true, nullptr},                     // a surrogate pair is no control
        {QStringLiteral("我"), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toUtf8().toHex().toStdString());
        EXPECT_EQ(isWritableKey(c.key), c.writable);
        if (c.writable) {
            EXPECT_NO_THROW(requireWritableKey(c.key, QStringLiteral("拼音")));
            continue;
        }
        try {
            requireWritableKey(c.key, QStringLiteral("拼音"));
            ADD_FAILURE() << "not refused";
        } catch (const EditRefused& refused) {
            EXPECT_TRUE(refused.message().startsWith(QString::fromUtf8(c.refusal))) << refused.message().toStdString();
        }
    }
}
