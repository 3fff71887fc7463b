/*
 * Checks what a word list accepts, for both database kinds through a parameterised fixture: one
 * Han character, with either no reading (meaning every reading) or one of the readings the
 * dictionary has for it. checkedWordListItem checks one item and throws WordListRefusal with a
 * message; itemsOfExistingList reads a named list or refuses with the names of the lists there
 * are. importWordList reads a CSV or tab-separated file, checks each line the same way and adds
 * the lines that pass to a list in a UserFile. Refusal messages are compared whole, so their
 * wording is part of what is tested.
 */
#include "learner/WordListContents.h"
#include "learner/WordListFile.h"
#include "support/DictionaryTest.h"

#include <QTemporaryDir>

using namespace tessaly;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// What a word list takes, with the readings read from either database.
class WordListContentsTest : public test::ConnectedDictionaryTest {
protected:
    // 行 gets hang4, hong4 and HANG4. The HANG4 entry differs from hang4 only in case, so messages
    // list 行's readings once each, as hang4 hong4.
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        test::addEntry(*db, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"));
        test::addEntry(*db, s(u"行"), QStringLiteral("hong4"), 0, s(u"行列"));
        test::addEntry(*db, s(u"行"), QStringLiteral("HANG4"), 0, s(u"a second entry of a reading"));
        test::addEntry(*db, s(u"𠀀"), QStringLiteral("haa1"), 1, QString());
        test::addEntry(*db, s(u"冇"), QStringLiteral("mou5"), 1, s(u"没有"));
    }

    // The refusal's message; empty when the item was taken.
    QString refusal(const QString& character, const NullableText& reading)
    {
        try {
            checkedWordListItem(*db, character, reading, QString());
        } catch (const WordListRefusal& error) {
            return error.message();
        }
        return {};
    }

    // Writes the bytes to list.csv in the test's folder and imports them into a list named
    // imported.
    WordListImport import(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        test::writeFile(path, content);
        return importWordList(file, *db, QStringLiteral("imported"), path);
    }

    QTemporaryDir dir;
    // Declared after dir, so the folder exists when the user file is created in it.
    UserFile file = UserFile::open(dir.filePath(QStringLiteral("user.sqlite")));
};

TEST_P(WordListContentsTest, OneHanCharacterAndOneOfItsReadings)
{
    // Characters are counted as code points, so 𠀀 counts as one. A long input is cut to 20
    // characters and an ellipsis in the message, but its full length is still reported, as the
    // 5000 x's show.
    const struct {
        QString character;
        NullableText reading;
        QString refused; // empty: taken
    } cases[] = {
        {s(u"行"), std::nullopt, {}},
        {s(u"行"), QStringLiteral("hong4"), {}},
        {s(u"行"), QStringLiteral("HONG4"), {}}, // the keys' case rule
        {s(u"𠀀"), QStringLiteral("haa1"), {}},  // one character outside the basic plane
        {s(u"无"), std::nullopt, {}},            // not in the dictionary, every reading
        {s(u"〇"), std::nullopt, {}},            // Han, though not a unified ideograph
        {QString(), std::nullopt, QStringLiteral("no character given")},
        {s(u"水火土"), std::nullopt, s(u"\"水火土\" is 3 characters, not one")},
        {s(u"行行"), std::nullopt, s(u"\"行行\" is 2 characters, not one")},
        {QString(5000, QLatin1Char('x')), std::nullopt,
         QStringLiteral("\"xxxxxxxxxxxxxxxxxxxx…\" is 5000 characters, not one")},
        {QStringLiteral("h"), std::nullopt, QStringLiteral("\"h\" is not a Han character")},
        {s(u"あ"), std::nullopt, s(u"\"あ\" is not a Han character")},
        {QStringLiteral(" "), std::nullopt, QStringLiteral("\" \" is not a Han character")},
        {s(u"行"), QString(), QStringLiteral("an empty reading; leave the reading out for every reading")},
        {s(u"行"), QStringLiteral("hang4 hong4"), QStringLiteral("\"hang4 hong4\" is several readings, not one")},
        {s(u"行"), QStringLiteral("hang"), s(u"行 has no reading \"hang\" (its readings: hang4 hong4)")},
        {s(u"行"), QStringLiteral("hang44"), s(u"行 has no reading \"hang44\" (its readings: hang4 hong4)")},
        {s(u"行"), QStringLiteral("mou5"), s(u"行 has no reading \"mou5\" (its readings: hang4 hong4)")},
        {s(u"无"), QStringLiteral("mou4"), s(u"无 has no reading \"mou4\": it is not in the dictionary")},
    };
    // Each case is labelled by its first ten characters, which keeps the 5000-character case
    // readable on failure.
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.character, c.reading), c.refused) << c.character.left(10).toStdString();
    // Kept as the dictionary spells the reading.
    EXPECT_EQ(checkedWordListItem(*db, s(u"行"), QStringLiteral("HONG4"), QStringLiteral("n")),
              (WordListItem{s(u"行"), QStringLiteral("hong4"), QStringLiteral("n")}));
}

TEST_P(WordListContentsTest, AMissingListIsNamedWithTheListsThereAre)
{
    const auto message = [&](const QString& list) {
        try {
            itemsOfExistingList(file, list);
        } catch (const WordListRefusal& error) {
            return error.message();
        }
        return QString();
    };
    // With no lists yet, the message says so instead of naming lists.
    EXPECT_EQ(message(s(u"生字本")), s(u"there is no list named \"生字本\"; there are no lists yet"));
    // Adding to a list that does not exist creates it, since 生字本 is named among the lists below.
    file.add(s(u"生字本"), s(u"行"), std::nullopt, QString());
    ASSERT_TRUE(file.createList(QStringLiteral("HSK 1")));
    // An existing empty list gives an empty vector, not a refusal.
    EXPECT_EQ(itemsOfExistingList(file, QStringLiteral("HSK 1")), std::vector<WordListItem>{});
    EXPECT_EQ(itemsOfExistingList(file, s(u"生字本")).size(), 1u);
    // Names must match exactly: a look-alike character and a change of case are both refused, and
    // the lists are named in creation order.
    EXPECT_EQ(message(s(u"生字夲")).toStdString(), s(u"there is no list named \"生字夲\"; the lists are: 生字本, HSK 1").toStdString());
    EXPECT_EQ(message(QStringLiteral("hsk 1")).toStdString(), s(u"there is no list named \"hsk 1\"; the lists are: 生字本, HSK 1").toStdString());
}

// Each line is checked as an added character is; each refused line is named.
TEST_P(WordListContentsTest, AnImportNamesEveryLineItRefuses)
{
    const WordListImport imported = import("character,reading,meaning,examples,definition,note,sound\n"
                                           "\xe8\xa1\x8c,hong4,,,,first,\n"                // 2: taken
                                           ",hang4,,,,,\n"                                  // 3
                                           "hello world,,,,,,\n"                            // 4
                                           "\xe8\xa1\x8c\thang4\tmeaning\n"                 // 5: a TSV line
                                           "\xe6\xb0\xb4\xe7\x81\xab\xe5\x9c\x9f\n"         // 6
                                           "\xe8\xa1\x8c,mou5\n"                            // 7
                                           "\xe5\x86\x87,mou5 mou4\n"                       // 8: one of two unknown
                                           " \xe5\x86\x87 , MOU5 ,,,,trimmed,\n"            // 9: taken
                                           "\xe8\xa1\x8c,hang4 hong4,,,,every reading,\n"   // 10: taken, as one
                                           "\xf0\xa0\x80\x80,haa1 HAA1,,,,,\n"              // 11: taken, once
                                           "\xe9\xa6\x99,\"hoeng1\n");                      // 12: never closed
    EXPECT_EQ(imported.added, 4);
    EXPECT_EQ(imported.refused,
              (QStringList{QStringLiteral("line 3: no character given"),
                           QStringLiteral("line 4: \"hello world\" is 11 characters, not one"),
                           s(u"line 5: \"行\thang4\tmeaning\" is 15 characters, not one"),
                           s(u"line 6: \"水火土\" is 3 characters, not one"),
                           s(u"line 7: 行 has no reading \"mou5\" (its readings: hang4 hong4)"),
                           s(u"line 8: 冇 has no reading \"mou4\" (its readings: mou5)"),
                           QStringLiteral("line 12: the quote opened on line 12 is never closed")}));
    EXPECT_EQ(file.items(QStringLiteral("imported")),
              (std::vector<WordListItem>{{s(u"行"), QStringLiteral("hong4"), QStringLiteral("first")},
                                         {s(u"冇"), QStringLiteral("mou5"), QStringLiteral("trimmed")},
                                         {s(u"行"), std::nullopt, QStringLiteral("every reading")},
                                         {s(u"𠀀"), QStringLiteral("haa1"), QString()}}));
}

// Several readings that are not all of the character's give an item each.
TEST_P(WordListContentsTest, SomeOfSeveralReadingsAreSplit)
{
    // A third reading means hang4 and hong4 together are no longer every reading of 行.
    test::addEntry(*db, s(u"行"), QStringLiteral("haang4"), 0, QString());
    const WordListImport imported = import("\xe8\xa1\x8c,hang4  hong4,,,,n,\n"
                                           "\xe8\xa1\x8c,hong4\thaang4 hang4,,,,all,\n");
    EXPECT_EQ(imported.refused, QStringList());
    // Runs of spaces and tabs both separate readings. Two of the three readings become an item
    // each with the shared note, and all three together become one item with a null reading.
    EXPECT_EQ(file.items(QStringLiteral("imported")),
              (std::vector<WordListItem>{{s(u"行"), QStringLiteral("hang4"), QStringLiteral("n")},
                                         {s(u"行"), QStringLiteral("hong4"), QStringLiteral("n")},
                                         {s(u"行"), std::nullopt, QStringLiteral("all")}}));
}

// A file with no line to add adds nothing, not even its list; a file that is
// not text is refused before any line is read.
TEST_P(WordListContentsTest, AFileWithNothingToAddLeavesNoList)
{
    // Both lines are refused, and because nothing was added, the imported list is never created.
    const WordListImport imported = import("hello world\n\xe6\xb0\xb4\xe7\x81\xab\xe5\x9c\x9f\n");
    EXPECT_EQ(imported.added, 0);
    EXPECT_EQ(imported.refused.size(), 2);
    // 2 MiB of generated bytes that are not text; the import throws WordListFileError instead of
    // reporting each line.
    QByteArray binary(2 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251);
    EXPECT_THROW(import(binary), WordListFileError);
    // A file whose first data line would be accepted is still refused whole when a later line is
    // not valid text.
    EXPECT_THROW(import("\xe8\xa1\x8c,hang4\n\xe5\x86\n"), WordListFileError);
    // None of the imports above left a list behind.
    EXPECT_EQ(file.lists(), QList<WordListSummary>{});
}

// Runs each test once for each database kind, with the kind's name in the test name.
INSTANTIATE_TEST_SUITE_P(BothDatabases, WordListContentsTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
