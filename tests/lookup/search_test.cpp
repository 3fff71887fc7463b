/*
 * Tests dictionary search: readings with ? and * wildcards, meanings, examples and Han
 * definitions, characters with their entries, and radical-and-stroke queries against the Han
 * character table, plus the guess of which kind a typed text is. SearchTest's prepare() fills one
 * dictionary with fourteen entries and six Han rows that every test shares. found() turns each hit
 * into "character reading", so expectations compare as ordered lists. A search result carries the
 * kind it used, the hits up to a limit and the uncapped total. The parameterised suite runs once
 * per database kind; SearchKindTest needs no database.
 */
#include "lookup/Search.h"
#include "storage/HanCharacterTable.h"
#include "support/DictionaryTest.h"

using namespace tessaly;

namespace {

// Builds a QString from a UTF-16 literal, so a character outside the BMP such as 𠀀 stays one
// surrogate pair.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

// A Han row with no Mandarin and no variants; an empty definition is stored as null, not as empty
// text.
HanCharacterRow han(const QString& character, const QString& definition, int radical, int additional, int total)
{
    return {character, definition.isEmpty() ? NullableText() : NullableText(definition), {}, qint16(radical),
            qint16(additional), qint16(total), QString(), QString()};
}

// A small dictionary with every kind of text a search reads, and the Han rows of some characters.
class SearchTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        // The base preparation runs first, then the shared entries and Han rows are added.
        ConnectedDictionaryTest::prepare();
        entry(u"行", u"hang4", 1, u"走；行走。Walk", u"行人");
        entry(u"行", u"hong4", 0, u"行列");
        entry(u"航", u"hong4", 1, u"船");
        entry(u"项", u"hong6", 1, u"脖子后部");
        // Stored in upper case, so reading searches can show they fold ASCII case.
        entry(u"红", u"HONG2", 1, u"颜色");
        entry(u"香", u"hoeng1", 1, u"气味好闻", u"香港");
        entry(u"乡", u"hoeng1", 1, u"乡村");
        entry(u"人", u"jan4", 1, u"人类", u"行人");
        entry(u"涉", u"sip3", 1, u"蹚水过河", u"跋涉");
        entry(u"港", u"gong2", 1, u"港口");
        // The % in 100% lets meaning searches show that % is taken literally.
        entry(u"百", u"baak3", 1, u"十个十，100%");
        // The _ is in the meaning and the backslash in the field after the empty examples, yet a
        // meaning search for either finds 下.
        entry(u"下", u"haa6", 1, u"a_b", QString(), u"back\\slash");
        entry(u"𠀀", u"sup1", 0, u"𠀀字义");
        // A non-ASCII capital in the reading, which case folding must leave alone.
        entry(u"嘢", u"É1", 1, u"东西");
        // Radical 85 holds 涉, 港, 水 and 氵 with 7, 9, 0 and 0 extra strokes; 氵 has an empty
        // definition, so it is stored null.
        HanCharacterTable(*db).replaceAll({han(s(u"涉"), QStringLiteral("wade, ford; experience"), 85, 7, 10),
                                           han(s(u"港"), QStringLiteral("port, harbor"), 85, 9, 12),
                                           han(s(u"水"), QStringLiteral("water"), 85, 0, 4),
                                           han(s(u"氵"), QString(), 85, 0, 3),
                                           han(s(u"香"), QStringLiteral("fragrant"), 186, 0, 9),
                                           han(s(u"行"), QStringLiteral("go; walk; move, travel"), 144, 0, 6)});
    }

    void entry(const char16_t* character, const char16_t* reading, int priority, const char16_t* meaning,
               const QString& examples = QString(), const char16_t* kangxi = u"")
    {
        test::addEntry(*db, s(character), s(reading), priority, s(meaning), examples, s(kangxi));
    }
    // Takes examples as a UTF-16 literal, converts them and forwards to the QString overload.
    void entry(const char16_t* character, const char16_t* reading, int priority, const char16_t* meaning,
               const char16_t* examples, const char16_t* kangxi = u"")
    {
        entry(character, reading, priority, meaning, s(examples), kangxi);
    }

    // "character reading" of each hit, in order.
    QStringList found(const QString& text, SearchKind kind = SearchKind::Auto, int limit = kSearchLimit)
    {
        QStringList lines;
        for (const SearchHit& hit : search(*db, text, kind, limit).hits)
            lines << hit.character + QLatin1Char(' ') + hit.reading;
        return lines;
    }
};

TEST_P(SearchTest, ReadingsWithWildcardsAndWithoutTone)
{
    // hong matches every tone: HONG2 sorts before hong4 since case is ignored, and of the two
    // hong4 entries 航, priority 1, comes before 行, priority 0.
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        // Every tone, by reading, common first, then id; ASCII case ignored either way.
        {QStringLiteral("hong"), {s(u"红 HONG2"), s(u"航 hong4"), s(u"行 hong4"), s(u"项 hong6")}},
        {QStringLiteral("HONG4"), {s(u"航 hong4"), s(u"行 hong4")}},
        {QStringLiteral("h?ng4"), {s(u"行 hang4"), s(u"航 hong4"), s(u"行 hong4")}},
        {QStringLiteral("*oeng1"), {s(u"香 hoeng1"), s(u"乡 hoeng1")}},
        {QStringLiteral("ho*g6"), {s(u"项 hong6")}},
        {QStringLiteral("hoe*"), {s(u"香 hoeng1"), s(u"乡 hoeng1")}},
        {QStringLiteral("h?ng"), {s(u"行 hang4"), s(u"红 HONG2"), s(u"航 hong4"), s(u"行 hong4"), s(u"项 hong6")}},
        // Near misses: one letter short without a wildcard, a tone that no entry has.
        {QStringLiteral("hon"), {}},
        {QStringLiteral("hong5"), {}},
        // Only ASCII letters fold: é does not find É.
        {s(u"é1"), {}},
        {s(u"É1"), {s(u"嘢 É1")}},
    };
    // Each case forces Reading so the guess plays no part.
    for (const auto& c : cases)
        EXPECT_EQ(found(c.text, SearchKind::Reading), c.expected) << c.text.toStdString();
    // Under Auto, hong is guessed as a reading.
    EXPECT_EQ(search(*db, QStringLiteral("hong")).kind, SearchKind::Reading);
}

// Only ? and * are wildcards in a reading: a typed _ or % is the character itself.
TEST_P(SearchTest, UnderscoreAndPercentInAReadingStandForThemselves)
{
    // Four readings of 乙 that differ only where _ or % sit.
    entry(u"乙", u"ja1", 1, u"甲");
    entry(u"乙", u"j_1", 1, u"甲");
    entry(u"乙", u"j%1", 1, u"甲");
    entry(u"乙", u"jaa1", 1, u"甲");
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("j_1"), {s(u"乙 j_1")}},
        {QStringLiteral("j%1"), {s(u"乙 j%1")}},
        {QStringLiteral("j_"), {s(u"乙 j_1")}},
        {QStringLiteral("j%"), {s(u"乙 j%1")}},
        {QStringLiteral("_1"), {}},
        {QStringLiteral("%1"), {}},
        {QStringLiteral("j?1"), {s(u"乙 j%1"), s(u"乙 j_1"), s(u"乙 ja1")}},
        {QStringLiteral("j*1"), {s(u"乙 j%1"), s(u"乙 j_1"), s(u"乙 ja1"), s(u"乙 jaa1")}},
    };
    // j?1 matches exactly one character in the middle, so jaa1 is left out, while j*1 takes all
    // four; with equal priority they come in reading order, % before _ before a.
    for (const auto& c : cases)
        EXPECT_EQ(found(c.text, SearchKind::Reading), c.expected) << c.text.toStdString();
}

TEST_P(SearchTest, MeaningsInOrderAndTakenLiterally)
{
    // Meaning or definition first (common first, then id), examples after.
    EXPECT_EQ(found(s(u"行"), SearchKind::Meaning), (QStringList{s(u"行 hang4"), s(u"行 hong4"), s(u"人 jan4")}));
    // English in the definition or the meaning, any ASCII case; a word no reading has falls through to meanings.
    EXPECT_EQ(found(QStringLiteral("walk")), (QStringList{s(u"行 hang4"), s(u"行 hong4")}));
    EXPECT_EQ(found(QStringLiteral("WADE")), QStringList{s(u"涉 sip3")});
    // No text holds the phrase "to wade", but "wade, ford" is a run inside 涉's definition.
    EXPECT_EQ(found(QStringLiteral("to wade")), QStringList{});
    EXPECT_EQ(found(QStringLiteral("wade, ford")), QStringList{s(u"涉 sip3")});
    // %, _ and \ stand for themselves.
    EXPECT_EQ(found(QStringLiteral("%")), QStringList{s(u"百 baak3")});
    EXPECT_EQ(found(QStringLiteral("_"), SearchKind::Meaning), QStringList{s(u"下 haa6")});
    EXPECT_EQ(found(QStringLiteral("\\"), SearchKind::Meaning), QStringList{s(u"下 haa6")});
    EXPECT_EQ(found(QStringLiteral("100%")), QStringList{s(u"百 baak3")});
    // Double quotes make Chinese text a meaning rather than characters.
    EXPECT_EQ(found(s(u"\"香港\"")), QStringList{s(u"香 hoeng1")});
    // Curly quotes act like straight ones.
    EXPECT_EQ(found(s(u"“蹚水”")), QStringList{s(u"涉 sip3")});
    // Outside the BMP.
    EXPECT_EQ(found(s(u"𠀀字"), SearchKind::Meaning), QStringList{s(u"𠀀 sup1")});

    // ford occurs only in 涉's Han definition; the excerpt is that definition, and common follows
    // the entry's priority of 1.
    const SearchResults wade = search(*db, QStringLiteral("ford"));
    ASSERT_EQ(wade.hits.size(), 1);
    EXPECT_EQ(wade.kind, SearchKind::Meaning);
    EXPECT_EQ(wade.hits[0].excerpt, QStringLiteral("wade, ford; experience"));
    EXPECT_TRUE(wade.hits[0].common);
}

TEST_P(SearchTest, CharactersAndTheirVariants)
{
    // Entries come in the order the characters were typed; in 港香港 the second 港 adds nothing.
    EXPECT_EQ(found(s(u"香港")), (QStringList{s(u"香 hoeng1"), s(u"港 gong2")}));
    EXPECT_EQ(found(s(u"港香港")), (QStringList{s(u"港 gong2"), s(u"香 hoeng1")}));
    EXPECT_EQ(found(s(u"𠀀")), QStringList{s(u"𠀀 sup1")});
    EXPECT_EQ(search(*db, s(u"香港")).kind, SearchKind::Character);
    const SearchResults one = search(*db, s(u"香"));
    ASSERT_EQ(one.hits.size(), 1);
    // For a character hit the excerpt is the entry's meaning.
    EXPECT_EQ(one.hits[0].excerpt, s(u"气味好闻"));
}

TEST_P(SearchTest, RadicalsAndStrokes)
{
    // 氵, 水 and the Kangxi sign all stand for radical 85; after + comes the count of extra strokes,
    // and # gives the total strokes.
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        {s(u"氵+7"), {s(u"涉 sip3")}},
        {s(u"水+9"), {s(u"港 gong2")}},
        {s(u"⽔+7"), {s(u"涉 sip3")}}, // the Kangxi radical sign
        {QStringLiteral("85+9"), {s(u"港 gong2")}},
        {QStringLiteral("85"), {s(u"涉 sip3"), s(u"港 gong2")}},
        {QStringLiteral("85+8"), {}},
        {QStringLiteral("#12"), {s(u"港 gong2")}},
        {QStringLiteral("#11"), {}},
        // Bounds: radicals 1 to 214, strokes 1 to 99.
        {QStringLiteral("1"), {}},
        {QStringLiteral("214"), {}},
        {QStringLiteral("0"), {}},
        {QStringLiteral("215"), {}},
        {QStringLiteral("#0"), {}},
        {QStringLiteral("#999"), {}},
        {QStringLiteral("#-1"), {}},
        {QStringLiteral("85+100"), {}},
        // A character that is not a radical form.
        {s(u"涉+1"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(found(c.text), c.expected) << c.text.toStdString();
        // Every case, out of range or not, is guessed as Radical; 1 and 214 are in range but have
        // no Han rows here.
        EXPECT_EQ(search(*db, c.text).kind, SearchKind::Radical) << c.text.toStdString();
    }
    // 氵 alone is a character (without entries, so its meaning is searched); as a radical it is asked for by kind.
    EXPECT_EQ(guessSearchKind(s(u"氵")), SearchKind::Character);
    EXPECT_EQ(found(s(u"氵")), QStringList{});
    // Forced as a radical, 氵 lists radical 85's characters that have entries, so 水 and 氵
    // themselves drop out.
    EXPECT_EQ(found(s(u"氵"), SearchKind::Radical), (QStringList{s(u"涉 sip3"), s(u"港 gong2")}));
}

// The first and the last of the 214 radicals, by number, by Kangxi radical
// sign and by a character that is the radical's form.
TEST_P(SearchTest, FirstAndLastRadicalsFindTheirCharacters)
{
    entry(u"一", u"jat1", 1, u"数目");
    entry(u"龠", u"joek6", 1, u"乐器");
    entry(u"龢", u"wo4", 1, u"和");
    // Replaces the six shared Han rows with three at radicals 1 and 214, the two ends of the
    // range.
    HanCharacterTable(*db).replaceAll({han(s(u"一"), QStringLiteral("one"), 1, 0, 1),
                                       han(s(u"龠"), QStringLiteral("flute"), 214, 0, 17),
                                       han(s(u"龢"), QStringLiteral("harmony"), 214, 5, 22)});
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("1"), {s(u"一 jat1")}},
        {s(u"⼀"), {s(u"一 jat1")}}, // U+2F00, the first Kangxi radical sign
        {QStringLiteral("214"), {s(u"龠 joek6"), s(u"龢 wo4")}},
        {QStringLiteral("214+5"), {s(u"龢 wo4")}},
        {s(u"⿕"), {s(u"龠 joek6"), s(u"龢 wo4")}}, // U+2FD5, the last
        {s(u"龠+5"), {s(u"龢 wo4")}},
        {QStringLiteral("215"), {}},
        {s(u"\u2FD6"), {}}, // one past the last sign
    };
    // Each case is forced as Radical; the guess for the last sign is checked after the loop.
    for (const auto& c : cases)
        EXPECT_EQ(found(c.text, SearchKind::Radical), c.expected) << c.text.toStdString();
    EXPECT_EQ(search(*db, s(u"⿕")).kind, SearchKind::Radical);
}

TEST_P(SearchTest, CapKeepsTheTrueCount)
{
    // hong has four hits: the total stays 4 whatever the limit, and hits hold at most the limit,
    // none at 0.
    for (const int limit : {0, 1, 3, 4, 5}) {
        const SearchResults results = search(*db, QStringLiteral("hong"), SearchKind::Auto, limit);
        EXPECT_EQ(results.total, 4) << limit;
        EXPECT_EQ(results.hits.size(), std::min(limit, 4)) << limit;
    }
    // 行 has two entries and 香 one, so the total is 3 while the limit of 2 keeps two hits.
    const SearchResults characters = search(*db, s(u"行香"), SearchKind::Auto, 2);
    EXPECT_EQ(characters.total, 3);
    EXPECT_EQ(characters.hits.size(), 2);
}

// Nothing typed is a database error.
TEST_P(SearchTest, AnyTextIsSafe)
{
    // Texts that stress quoting, patterns and size: quotes, wildcards, a statement inside a
    // string, empty and blank text, 10240 letters and 5000 characters.
    const QString tenKilobytes = QString(10240, QLatin1Char('a'));
    for (const QString& text : {QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral("%"),
                                QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("*"), QStringLiteral("?"),
                                QStringLiteral("'; drop table zidian1; --"), QStringLiteral("a\"b"), QString(),
                                QStringLiteral("   "), tenKilobytes, s(u"香").repeated(5000), QStringLiteral("+"),
                                QStringLiteral("#"), QStringLiteral("85+"), QStringLiteral("+9")}) {
        for (const SearchKind kind : {SearchKind::Auto, SearchKind::Character, SearchKind::Reading,
                                      SearchKind::Meaning, SearchKind::Radical})
            EXPECT_NO_THROW(search(*db, text, kind)) << text.left(20).toStdString();
    }
    // * matches any reading, so all 14 entries come back.
    EXPECT_EQ(found(QStringLiteral("*")).size(), 14); // every reading
    EXPECT_TRUE(found(QStringLiteral("'")).isEmpty());
    // The row count is still 14, so no typed text deleted a row.
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from zidian1")).toInt(), 14);
}

// Texts written after the first search are found too: the indexes follow every change.
TEST_P(SearchTest, IndexesFollowChanges)
{
    // harbour occurs only in text added here, so the first search finds nothing and the later ones
    // follow the insert, the update and the delete.
    EXPECT_EQ(found(QStringLiteral("harbour")), QStringList{});
    entry(u"埠", u"fau6", 1, u"harbour town");
    EXPECT_EQ(found(QStringLiteral("harbour")), QStringList{s(u"埠 fau6")});
    db->execute(QStringLiteral("update zidian1 set yi=? where xin=?"), {QStringLiteral("dock"), s(u"埠")});
    EXPECT_EQ(found(QStringLiteral("harbour")), QStringList{});
    EXPECT_EQ(found(QStringLiteral("dock")), QStringList{s(u"埠 fau6")});
    db->execute(QStringLiteral("delete from zidian1 where xin=?"), {s(u"埠")});
    EXPECT_EQ(found(QStringLiteral("dock")), QStringList{});
    // A new import of the Han database is searched as it is now.
    EXPECT_EQ(found(QStringLiteral("harbor")), QStringList{s(u"港 gong2")});
    // replaceAll swaps 港's definition for haven, so harbor no longer finds it.
    HanCharacterTable(*db).replaceAll({han(s(u"港"), QStringLiteral("haven"), 85, 9, 12)});
    EXPECT_EQ(found(QStringLiteral("harbor")), QStringList{});
    EXPECT_EQ(found(QStringLiteral("haven")), QStringList{s(u"港 gong2")});
}

// Runs the SearchTest cases once per database kind.
INSTANTIATE_TEST_SUITE_P(BothDatabases, SearchTest, TESSALY_BOTH_DATABASES, test::kindName);

TEST(SearchKindTest, GuessedFromTheText)
{
    const struct {
        QString text;
        SearchKind kind;
    } cases[] = {
        {QStringLiteral("hong"), SearchKind::Reading},     {QStringLiteral("h?ng4"), SearchKind::Reading},
        {QStringLiteral("*oeng1"), SearchKind::Reading},   {QStringLiteral("walk"), SearchKind::Reading},
        {QStringLiteral("to wade"), SearchKind::Meaning},  {QStringLiteral("\"go\""), SearchKind::Meaning},
        {s(u"银行"), SearchKind::Character},                {s(u"银 行"), SearchKind::Character},
        {s(u"蹚水，过河"), SearchKind::Meaning},             {QStringLiteral("85"), SearchKind::Radical},
        {QStringLiteral("85+9"), SearchKind::Radical},     {s(u"氵+9"), SearchKind::Radical},
        {QStringLiteral("#12"), SearchKind::Radical},      {QStringLiteral("#"), SearchKind::Meaning},
        {s(u"⽔"), SearchKind::Radical},                    {QStringLiteral("1a"), SearchKind::Meaning},
        {QString(), SearchKind::Meaning},
    };
    // Letters with ? or * only make a reading, even an English word; spaces, punctuation or a bare
    // # make a meaning; Chinese characters, spaced or not, are characters unless punctuation turns
    // them into a meaning; numbers, radical+strokes, #n and Kangxi signs are radicals.
    for (const auto& c : cases)
        EXPECT_EQ(guessSearchKind(c.text), c.kind) << c.text.toStdString();
    EXPECT_EQ(searchKindNamed(QStringLiteral("radical")), SearchKind::Radical);
    // Kind names match case-sensitively.
    EXPECT_EQ(searchKindNamed(QStringLiteral("Radical")), std::nullopt);
}

} // namespace
