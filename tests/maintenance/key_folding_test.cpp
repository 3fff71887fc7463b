/*
 * Checks sync::foldKey in its two modes against expected strings. It then checks on both database
 * kinds that the mode keyFoldingOf gives for a kind finds exactly the rows that kind's reading
 * lookup returns. Ascii folds only A-Z, while Lower also lowers letters beyond ASCII, including
 * ones outside the basic plane.
 */
#include "maintenance/KeyFolding.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"

#include <map>

using namespace tessaly;
using sync::KeyFolding;

namespace {

// An input text with its expected result in each mode.
struct FoldCase {
    QString text, ascii, lower;
};

TEST(KeyFolding, FoldsAsEachDatabaseCompares)
{
    // A high surrogate with no low one after it. The A that follows must still fold, so a broken
    // pair does not stop folding.
    const QString loneSurrogate = QString(QChar(char16_t(0xD800))) + QStringLiteral("A");
    // Lower maps İ to a plain i and leaves ß as it is, so it lowers one character at a time and
    // expands none. Ascii leaves every non-ASCII character unchanged.
    const FoldCase cases[] = {
        {QStringLiteral("KA5"), QStringLiteral("ka5"), QStringLiteral("ka5")},
        {QStringLiteral("ka5"), QStringLiteral("ka5"), QStringLiteral("ka5")},
        // The ends of A-Z and their neighbours outside it.
        {QStringLiteral("AZ"), QStringLiteral("az"), QStringLiteral("az")},
        {QStringLiteral("@[`{"), QStringLiteral("@[`{"), QStringLiteral("@[`{")},
        {QString(), QString(), QString()},
        {QStringLiteral("Ǎ"), QStringLiteral("Ǎ"), QStringLiteral("ǎ")},
        {QStringLiteral("Ａ"), QStringLiteral("Ａ"), QStringLiteral("ａ")},
        {QStringLiteral("İ"), QStringLiteral("İ"), QStringLiteral("i")},
        {QString(QChar(char16_t(0x212A))), QString(QChar(char16_t(0x212A))), QStringLiteral("k")},
        {QStringLiteral("ß"), QStringLiteral("ß"), QStringLiteral("ß")},
        // Outside the basic plane: a letter with a lower case and a character without.
        {QStringLiteral("𐐀K"), QStringLiteral("𐐀k"), QStringLiteral("𐐨k")},
        {QStringLiteral("𠀀好"), QStringLiteral("𠀀好"), QStringLiteral("𠀀好")},
        {loneSurrogate, QString(QChar(char16_t(0xD800))) + QStringLiteral("a"),
         QString(QChar(char16_t(0xD800))) + QStringLiteral("a")},
    };
    for (const FoldCase& c : cases) {
        EXPECT_EQ(sync::foldKey(c.text, KeyFolding::Ascii), c.ascii) << qPrintable(c.text);
        EXPECT_EQ(sync::foldKey(c.text, KeyFolding::Lower), c.lower) << qPrintable(c.text);
    }
}

// The folding given for a kind must find exactly the rows that database finds.
class KeyFoldingDatabaseTest : public test::ConnectedDictionaryTest {};

TEST_P(KeyFoldingDatabaseTest, FoldedKeysMatchWhatTheDatabaseFinds)
{
    // The probes include ASCII and non-ASCII case pairs, the neighbours of the letter ranges, ß
    // beside SS, and "ka5 " with a trailing blank, whose fold differs from ka5's in both modes.
    const QStringList readings{
        QStringLiteral("ka5"), QStringLiteral("KA5"), QStringLiteral("kA5"), QStringLiteral("ka6"),
        QStringLiteral("@"),   QStringLiteral("`"),   QStringLiteral("["),   QStringLiteral("{"),
        QStringLiteral("Ǎ"),   QStringLiteral("ǎ"),   QStringLiteral("Ａ"),  QStringLiteral("ａ"),
        QStringLiteral("İ"),   QStringLiteral("i"),   QStringLiteral("I"),   QString(QChar(char16_t(0x212A))),
        QStringLiteral("k"),   QStringLiteral("𐐀"),  QStringLiteral("𐐨"),  QStringLiteral("ß"),
        QStringLiteral("SS"),  QStringLiteral("é"),   QStringLiteral("É"),   QStringLiteral("𠀀"),
        QStringLiteral("ka5 "),
    };
    // Maps each new row id to its stored reading. std::map iterates ids in ascending order, so the
    // database's rows must come back in id order to compare equal.
    std::map<qint64, QString> stored;
    for (const QString& reading : readings)
        stored[test::addReading(*db, reading, QVariant())] = reading;

    const KeyFolding folding = sync::keyFoldingOf(GetParam());
    for (const QString& probe : readings) {
        std::vector<qint64> found;
        // Runs the reading lookup statement with the probe as its one bound value and collects the
        // ids it returns.
        for (const QSqlRecord& row : db->rows(QLatin1String(sql::kReadingRow), {probe}))
            found.push_back(row.value(QStringLiteral("id")).toLongLong());
        std::vector<qint64> expected;
        for (const auto& [id, reading] : stored)
            if (sync::foldKey(reading, folding) == sync::foldKey(probe, folding))
                expected.push_back(id);
        EXPECT_EQ(found, expected) << qPrintable(probe);
    }
}

// Runs once per database kind, with kindName naming each instance.
INSTANTIATE_TEST_SUITE_P(BothDatabases, KeyFoldingDatabaseTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
