// The marks of the statements (braces around a key comparison, "?" for a
// value) are read only in the statement's own text: inside a quoted name or
// value, a dollar-quoted body or a comment they are text and reach the
// database as typed.

#include "storage/StatementMarks.h"
#include "support/DictionaryTest.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

TEST(StatementMarks, OnlyTheStatementsOwnTextIsRead)
{
    struct Case {
        const char* sql;
        const char* server;
        const char* file;
    };
    const Case cases[] = {
        {"select id from zidian2 where {yin}={?}", "select id from zidian2 where ascii_lower(yin)=ascii_lower($1)",
         "select id from zidian2 where yin=?"},
        {"x=? and y=?", "x=$1 and y=$2", "x=? and y=?"},
        {"create role \"br{ace}s?\" in role x", "create role \"br{ace}s?\" in role x",
         "create role \"br{ace}s?\" in role x"},
        // A doubled quote stays inside; what follows the closing one is read.
        {"'it''s {a}?' || {b} || ?", "'it''s {a}?' || ascii_lower(b) || $1", "'it''s {a}?' || b || ?"},
        {"\"a\"\"{b}\" {c}", "\"a\"\"{b}\" ascii_lower(c)", "\"a\"\"{b}\" c"},
        // In E'...' a backslash escapes the quote; in '...' it is a character.
        {"E'\\'{x}?' {y}", "E'\\'{x}?' ascii_lower(y)", "E'\\'{x}?' y"},
        {"escape '\\' {z}=?", "escape '\\' ascii_lower(z)=$1", "escape '\\' z=?"},
        {"name'\\' {x}=?", "name'\\' ascii_lower(x)=$1", "name'\\' x=?"},
        {"$$ {body}? $$ ?", "$$ {body}? $$ $1", "$$ {body}? $$ ?"},
        {"$fn$ '{' $$ ? $fn$ {k}", "$fn$ '{' $$ ? $fn$ ascii_lower(k)", "$fn$ '{' $$ ? $fn$ k"},
        {"-- {a}?\n{b}=?", "-- {a}?\nascii_lower(b)=$1", "-- {a}?\nb=?"},
        {"/* {a} /* ? */ {b} */ {c}", "/* {a} /* ? */ {b} */ ascii_lower(c)", "/* {a} /* ? */ {b} */ c"},
        {"a - -? / *?", "a - -$1 / *$2", "a - -? / *?"},
        // Left open, a quote runs to the end of the statement.
        {"'{open ?", "'{open ?", "'{open ?"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(statementTextForServer(QString::fromUtf8(c.sql)), QString::fromUtf8(c.server));
        EXPECT_EQ(statementTextForFile(QString::fromUtf8(c.sql)), QString::fromUtf8(c.file));
    }
}

class StatementMarksTest : public test::ConnectedDictionaryTest {};

// On both databases a quoted value and a quoted name holding the marks come
// back as typed, beside a key comparison and values that are read.
TEST_P(StatementMarksTest, QuotedTextHoldingTheMarksReachesTheDatabaseAsTyped)
{
    test::addReading(*db, QStringLiteral("hoeng1"), QVariant());
    const QString sql = QStringLiteral(
        "select '{a}?''{' || cast(? as text) as \"col{?}\", count(*) from zidian2 /* {x}? */ where {yin}={?}");
    db->forEachRow(sql, {QStringLiteral("{v}?"), QStringLiteral("HOENG1")}, [](const StatementRow& row) {
        EXPECT_EQ(row.columnName(0), QStringLiteral("col{?}"));
        EXPECT_EQ(row.text(0), QStringLiteral("{a}?'{{v}?"));
        EXPECT_EQ(row.integer(1), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StatementMarksTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
