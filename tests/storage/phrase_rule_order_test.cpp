// The writes that put phrase rules in order, on both databases: the rules
// keep the order they are given, a rule changed since it was read is never
// removed, and a moved rule keeps every value it holds.

#include "storage/PhraseRuleTable.h"
#include "storage/ScopedTransaction.h"
#include "support/DictionaryTest.h"

using namespace tessaly;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

class PhraseRuleOrderTest : public test::ConnectedDictionaryTest {
protected:
    // zidian3 as "id character phrase reading", in id order.
    QStringList rules()
    {
        QStringList rows;
        for (const PhraseRuleRow& rule : PhraseRuleTable(*db).all())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(rule.id)
                        .arg(rule.character.value_or("-"), rule.phrase.value_or("-"), rule.reading.value_or("-"));
        return rows;
    }

    template <typename Write>
    qint64 inTransaction(Write write)
    {
        ScopedTransaction transaction(*db, ScopedTransaction::Lock::Writing);
        const qint64 touched = write(PhraseRuleTable(*db));
        transaction.commit();
        return touched;
    }
};

TEST_P(PhraseRuleOrderTest, AddsMissingRulesInTheOrderGiven)
{
    test::addPhraseRule(*db, s(u"行"), s(u"銀行"), QStringLiteral("hong4"));
    // Listed against the order of their texts, so a database sorting them would show.
    const std::vector<PhraseRuleRow> batch{{0, s(u"長"), s(u"長大"), QStringLiteral("zoeng2")},
                                           {0, s(u"行"), s(u"銀行"), QStringLiteral("hang6")}, // there already
                                           {0, s(u"人"), s(u"大人"), QStringLiteral("jan4")},
                                           {0, s(u"A"), s(u"AA制"), QStringLiteral("ei1")}};
    EXPECT_EQ(inTransaction([&](PhraseRuleTable table) { return table.addMissing(batch); }), 3);
    EXPECT_EQ(rules(), (QStringList{s(u"1 行 銀行 hong4"), s(u"2 長 長大 zoeng2"), s(u"3 人 大人 jan4"),
                                    s(u"4 A AA制 ei1")}));
}

TEST_P(PhraseRuleOrderTest, RemovesOnlyRulesStillAsRead)
{
    for (const char16_t* row : {u"行 銀行 hong4", u"行 行長 hong4", u"長 行長 zoeng2", u"A AA制 ei1", u"大 長大 daai6"}) {
        const QStringList fields = s(row).split(u' ');
        test::addPhraseRule(*db, fields[0], fields[1], fields[2]);
    }
    const std::vector<PhraseRuleRow> read{
        {1, s(u"行"), s(u"銀行"), QStringLiteral("HONG4")}, // the same as the database compares it
        {2, s(u"行"), s(u"行長"), QStringLiteral("hong2")}, // the reading changed since
        {3, s(u"長"), s(u"行長"), QStringLiteral("zoeng2")},
        {4, s(u"a"), s(u"aa制"), QStringLiteral("ei1")},    // letter case only
        {6, s(u"大"), s(u"長大"), QStringLiteral("daai6")}, // another id
        {3, s(u"長"), s(u"長大"), QStringLiteral("zoeng2")}, // another phrase
    };
    EXPECT_EQ(inTransaction([&](PhraseRuleTable table) { return table.removeUnchanged(read); }), 3);
    EXPECT_EQ(rules(), (QStringList{s(u"2 行 行長 hong4"), s(u"5 大 長大 daai6")}));
}

TEST_P(PhraseRuleOrderTest, MovesRulesAfterTheOthersAsTheyAre)
{
    test::addPhraseRule(*db, s(u"人"), s(u"行人"), QVariant()); // no reading
    test::addPhraseRule(*db, s(u"行"), s(u"銀行"), QStringLiteral("hong4"));
    test::addPhraseRule(*db, s(u"長"), s(u"行長"), QStringLiteral("zoeng2"));
    test::addPhraseRule(*db, s(u"大"), s(u"長大"), QStringLiteral("daai6"));
    // Given out of order, and one no longer there: moved in id order.
    const std::vector<PhraseRuleRow> moving{{3, s(u"長"), s(u"行長"), {}}, {1, s(u"人"), s(u"行人"), {}}, {9, s(u"x"), s(u"xy"), {}}};
    EXPECT_EQ(inTransaction([&](PhraseRuleTable table) { return table.moveToEnd(moving); }), 2);
    EXPECT_EQ(rules(), (QStringList{s(u"2 行 銀行 hong4"), s(u"4 大 長大 daai6"), s(u"5 人 行人 -"),
                                    s(u"6 長 行長 zoeng2")}));
    EXPECT_EQ(inTransaction([&](PhraseRuleTable table) { return table.moveToEnd({}); }), 0);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PhraseRuleOrderTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
