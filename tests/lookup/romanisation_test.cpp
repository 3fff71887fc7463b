/*
 * Tests conversion of Jyutping syllables into Yale and IPA through RomanisationScheme, the
 * shownReading fallback, schemes built from a tab-separated table, and the guess that a list of
 * readings is Jyutping. Most tests pass expectRows a table of syllables with their expected Yale
 * and IPA forms, and each row is checked against both schemes. A syllable that cannot be parsed
 * makes convert return nullopt, and shownReading then shows the stored text unchanged.
 */
#include "lookup/Romanisation.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// One syllable: ASCII Jyutping, with its Yale and IPA forms as UTF-16, since both use marks
// outside Latin-1.
struct Row {
    const char* jyutping;
    const char16_t* yale;
    const char16_t* ipa;
};

// Converts every row with both schemes and tags each failure with the Jyutping, so the failing row
// is named.
void expectRows(const std::initializer_list<Row>& rows)
{
    for (const Row& row : rows) {
        // fromLatin1 fits because the Jyutping column holds only ASCII.
        const QString syllable = QString::fromLatin1(row.jyutping);
        EXPECT_EQ(RomanisationScheme::of(Romanisation::Yale).convert(syllable), QString::fromUtf16(row.yale))
            << row.jyutping;
        EXPECT_EQ(RomanisationScheme::of(Romanisation::Ipa).convert(syllable), QString::fromUtf16(row.ipa))
            << row.jyutping;
    }
}

// Every initial before aa in the high level tone.
TEST(RomanisationTest, EveryInitial)
{
    // Each initial comes before aa in tone 1, so only the initial varies; Yale writes z as j, c as
    // ch and j as y, while IPA adds ʰ to p, t, k, kw and c.
    expectRows({
        {"baa1", u"bā", u"paː˥"},
        {"paa1", u"pā", u"pʰaː˥"},
        {"maa1", u"mā", u"maː˥"},
        {"faa1", u"fā", u"faː˥"},
        {"daa1", u"dā", u"taː˥"},
        {"taa1", u"tā", u"tʰaː˥"},
        {"naa1", u"nā", u"naː˥"},
        {"laa1", u"lā", u"laː˥"},
        {"gaa1", u"gā", u"kaː˥"},
        {"kaa1", u"kā", u"kʰaː˥"},
        {"ngaa1", u"ngā", u"ŋaː˥"},
        {"haa1", u"hā", u"haː˥"},
        {"gwaa1", u"gwā", u"kʷaː˥"},
        {"kwaa1", u"kwā", u"kʷʰaː˥"},
        {"waa1", u"wā", u"waː˥"},
        {"zaa1", u"jā", u"tsaː˥"},
        {"caa1", u"chā", u"tsʰaː˥"},
        {"saa1", u"sā", u"saː˥"},
        {"jaa1", u"yā", u"jaː˥"},
    });
}

// Every final after s in the mid level tone, which Yale leaves unmarked.
TEST(RomanisationTest, EveryFinal)
{
    // Tone 3 leaves the Yale column as the bare final; aa alone becomes a, oe and eo become eu,
    // and IPA gives the stops p, t, k the unreleased mark.
    expectRows({
        {"saa3", u"sa", u"saː˧"},
        {"saai3", u"saai", u"saːi˧"},
        {"saau3", u"saau", u"saːu˧"},
        {"saam3", u"saam", u"saːm˧"},
        {"saan3", u"saan", u"saːn˧"},
        {"saang3", u"saang", u"saːŋ˧"},
        {"saap3", u"saap", u"saːp̚˧"},
        {"saat3", u"saat", u"saːt̚˧"},
        {"saak3", u"saak", u"saːk̚˧"},
        {"sai3", u"sai", u"sɐi˧"},
        {"sau3", u"sau", u"sɐu˧"},
        {"sam3", u"sam", u"sɐm˧"},
        {"san3", u"san", u"sɐn˧"},
        {"sang3", u"sang", u"sɐŋ˧"},
        {"sap3", u"sap", u"sɐp̚˧"},
        {"sat3", u"sat", u"sɐt̚˧"},
        {"sak3", u"sak", u"sɐk̚˧"},
        {"se3", u"se", u"sɛː˧"},
        {"sei3", u"sei", u"sei˧"},
        {"seu3", u"seu", u"sɛːu˧"},
        {"sem3", u"sem", u"sɛːm˧"},
        {"seng3", u"seng", u"sɛːŋ˧"},
        {"sep3", u"sep", u"sɛːp̚˧"},
        {"sek3", u"sek", u"sɛːk̚˧"},
        {"si3", u"si", u"siː˧"},
        {"siu3", u"siu", u"siːu˧"},
        {"sim3", u"sim", u"siːm˧"},
        {"sin3", u"sin", u"siːn˧"},
        {"sing3", u"sing", u"sɪŋ˧"},
        {"sip3", u"sip", u"siːp̚˧"},
        {"sit3", u"sit", u"siːt̚˧"},
        {"sik3", u"sik", u"sɪk̚˧"},
        {"so3", u"so", u"sɔː˧"},
        {"soi3", u"soi", u"sɔːy˧"},
        {"sou3", u"sou", u"sou˧"},
        {"son3", u"son", u"sɔːn˧"},
        {"song3", u"song", u"sɔːŋ˧"},
        {"sot3", u"sot", u"sɔːt̚˧"},
        {"sok3", u"sok", u"sɔːk̚˧"},
        {"su3", u"su", u"suː˧"},
        {"sui3", u"sui", u"suːy˧"},
        {"sun3", u"sun", u"suːn˧"},
        {"sung3", u"sung", u"sʊŋ˧"},
        {"sut3", u"sut", u"suːt̚˧"},
        {"suk3", u"suk", u"sʊk̚˧"},
        {"soe3", u"seu", u"sœː˧"},
        {"soeng3", u"seung", u"sœːŋ˧"},
        {"soek3", u"seuk", u"sœːk̚˧"},
        {"seoi3", u"seui", u"sɵy˧"},
        {"seon3", u"seun", u"sɵn˧"},
        {"seot3", u"seut", u"sɵt̚˧"},
        {"syu3", u"syu", u"syː˧"},
        {"syun3", u"syun", u"syːn˧"},
        {"syut3", u"syut", u"syːt̚˧"},
    });
}

// Every tone, the entering tones 7 to 9 as the level tones they are, and
// where the mark and the low-tone h go.
TEST(RomanisationTest, TonesAndWhereTheirMarksGo)
{
    // Tones 4 to 6 write h after the vowels in Yale, so hong4 becomes hòhng: grave on o, then h
    // before ng; sik7, sik8 and sik9 convert like tones 1, 3 and 6.
    expectRows({
        {"si1", u"sī", u"siː˥"},       {"si2", u"sí", u"siː˧˥"},     {"si3", u"si", u"siː˧"},
        {"si4", u"sìh", u"siː˨˩"},     {"si5", u"síh", u"siː˩˧"},    {"si6", u"sih", u"siː˨"},
        {"sik7", u"sīk", u"sɪk̚˥"},     {"sik8", u"sik", u"sɪk̚˧"},    {"sik9", u"sihk", u"sɪk̚˨"},
        {"hong4", u"hòhng", u"hɔːŋ˨˩"}, {"loi4", u"lòih", u"lɔːy˨˩"}, {"gau2", u"gáu", u"kɐu˧˥"},
        {"hoeng1", u"hēung", u"hœːŋ˥"}, {"geoi6", u"geuih", u"kɵy˨"}, {"leon4", u"lèuhn", u"lɵn˨˩"},
        {"coek3", u"cheuk", u"tsʰœːk̚˧"}, {"ngaai6", u"ngaaih", u"ŋaːi˨"}, {"aa4", u"àh", u"aː˨˩"},
        // j is not written before yu; z is j, c is ch.
        {"jyun4", u"yùhn", u"jyːn˨˩"}, {"jyu5", u"yúh", u"jyː˩˧"},  {"zyu1", u"jyū", u"tsyː˥"},
        {"cyun4", u"chyùhn", u"tsʰyːn˨˩"}, {"jau5", u"yáuh", u"jɐu˩˧"},
        // The syllabic nasals carry the mark on their first letter.
        {"m4", u"m̀h", u"m̩˨˩"},         {"ng5", u"ńgh", u"ŋ̍˩˧"},      {"ng4", u"ǹgh", u"ŋ̍˨˩"},
        {"m6", u"mh", u"m̩˨"},
        // ASCII case as the keys compare it.
        {"HONG4", u"hòhng", u"hɔːŋ˨˩"},
    });
}

// Each text fails in its own way: empty, a tone alone, no tone, tone 0, an unknown initial or
// final, two tone digits, or a non-ASCII letter.
TEST(RomanisationTest, UnknownSyllablesAreShownAsStored)
{
    for (const char* syllable : {"", "1", "hong", "hong0", "xyz1", "hongx", "h1", "sx3", "hong44", "ngg1", "é1"}) {
        const QString text = QString::fromUtf8(syllable);
        EXPECT_EQ(RomanisationScheme::of(Romanisation::Yale).convert(text), std::nullopt) << syllable;
        // For an unknown syllable shownReading returns the text as given instead of nothing.
        EXPECT_EQ(shownReading(text, Romanisation::Ipa), text) << syllable;
    }
    // Stored shows the reading unconverted even when it is valid Jyutping.
    EXPECT_EQ(shownReading(QStringLiteral("hong4"), Romanisation::Stored), QStringLiteral("hong4"));
    EXPECT_EQ(shownReading(QStringLiteral("hong4"), Romanisation::Yale), QString::fromUtf16(u"hòhng"));
}

// Another dialect's scheme is a table, no code.
TEST(RomanisationTest, ASchemeIsATable)
{
    // Each line is a kind followed by tab-separated fields, and # starts a comment; here b becomes
    // p, a becomes ah, tone 1 appends 55 and tone 2 puts an acute on the vowel a.
    const RomanisationScheme scheme = RomanisationScheme::fromTable(QStringLiteral(
        "# a toy scheme\ninitial\tb\tp\nfinal\ta\tah\ntone-suffix\t1\t55\nvowels\ta\t\ntone-mark\t2\t\u0301\n"));
    EXPECT_EQ(scheme.convert(QStringLiteral("ba1")), QStringLiteral("pah55"));
    EXPECT_EQ(scheme.convert(QStringLiteral("ba2")), QString::fromUtf16(u"páh"));
    // Tone 3 and the final o have no rule, so both conversions fail.
    EXPECT_EQ(scheme.convert(QStringLiteral("ba3")), std::nullopt);
    EXPECT_EQ(scheme.convert(QStringLiteral("bo1")), std::nullopt);
}

TEST(RomanisationTest, JyutpingToldFromTheReadings)
{
    QStringList readings(9, QStringLiteral("hong4"));
    readings << QStringLiteral("xyz1");
    // Nine valid readings in ten pass but eight in ten do not, so the threshold lies above 80% and
    // at or below 90%.
    EXPECT_TRUE(looksLikeJyutping(readings)); // nine in ten
    readings[8] = QStringLiteral("abc");
    EXPECT_FALSE(looksLikeJyutping(readings)); // eight in ten
    // An empty list is not taken for Jyutping.
    EXPECT_FALSE(looksLikeJyutping({}));
    EXPECT_EQ(romanisationNamed(QStringLiteral("yale")), Romanisation::Yale);
    // Scheme names match case-sensitively.
    EXPECT_EQ(romanisationNamed(QStringLiteral("Yale")), std::nullopt);
}

} // namespace
