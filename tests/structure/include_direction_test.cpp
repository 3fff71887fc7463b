// Every "#include "folder/..."" of the program's sources must point down the
// layers. The libraries' link lines miss a header-only include, since every
// folder shares one include root; reading the includes does not.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

// What each folder may include besides itself: the folders its library links,
// as the build wrote them (one line a folder, "folder: allowed ..."). A new
// folder gets its row by getting its library.
const std::map<QString, QStringList>& allowedIncludes()
{
    static const std::map<QString, QStringList> allowed = [] {
        std::map<QString, QStringList> table;
        QFile file(QStringLiteral(TESSALY_LAYERS_FILE));
        if (!file.open(QIODevice::ReadOnly))
            return table;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (!text.contains(QLatin1Char(':')))
                continue;
            table[text.section(QLatin1Char(':'), 0, 0)] =
                text.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        return table;
    }();
    return allowed;
}

// The folder of a path relative to src: "lookup/ui/MainWindow.h" gives "lookup/ui".
QString folderOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2); }

struct Include {
    QString file;   // relative to src
    QString target; // as written
};

struct SourceLine {
    QString file; // relative to src
    QString text;
};

QList<SourceLine> linesUnder(const QString& root)
{
    QList<SourceLine> result;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    const QDir base(root);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            result.append({base.relativeFilePath(path), line});
    }
    return result;
}

QList<Include> includesUnder(const QString& root)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QList<Include> result;
    for (const SourceLine& line : linesUnder(root)) {
        const QRegularExpressionMatch match = include.match(line.text);
        if (match.hasMatch())
            result.append({line.file, match.captured(1)});
    }
    return result;
}

// Which includes break the table; empty when every one points the allowed way.
QStringList wrongIncludes(const QList<Include>& includes)
{
    QStringList wrong;
    for (const Include& include : includes) {
        const QString from = folderOf(include.file);
        const QString to = folderOf(include.target);
        const auto row = allowedIncludes().find(from);
        if (row == allowedIncludes().end()) {
            wrong << include.file + QStringLiteral(": folder without a row in the layer table");
            continue;
        }
        if (!to.isEmpty() && to != from && !row->second.contains(to))
            wrong << include.file + QStringLiteral(" includes ") + include.target;
    }
    return wrong;
}

TEST(IncludeDirection, EveryIncludePointsDownTheLayers)
{
    ASSERT_GT(allowedIncludes().size(), 10u) << "the build's layer table " TESSALY_LAYERS_FILE " is missing";
    const QList<Include> includes = includesUnder(QStringLiteral(TESSALY_SOURCE_DIR "/src"));
    ASSERT_GT(includes.size(), 100);
    EXPECT_EQ(wrongIncludes(includes), QStringList()) << wrongIncludes(includes).join('\n').toStdString();
}

// The check itself: each kind of wrong include is caught, the allowed ones pass.
TEST(IncludeDirection, CatchesEachKindOfWrongInclude)
{
    struct Case {
        const char* file;
        const char* target;
        bool allowed;
    };
    const Case cases[] = {
        {"audio/SentenceReader.cpp", "ports/MainWindowPort.h", true},
        {"audio/SentenceReader.cpp", "audio/ReadingChoice.h", true},
        {"audio/SentenceReader.cpp", "lookup/CharacterLookup.h", false}, // sibling feature
        {"platform/ClipDevice.h", "audio/WavStream.h", false},               // platform above a feature
        {"session/Session.h", "platform/DataFolder.h", true},
        {"platform/DataFolder.h", "session/Session.h", false},
        {"storage/Database.cpp", "platform/DataFolder.h", false},            // storage knows no platform
        {"storage/Database.cpp", "session/Settings.h", false},               // nor the run above it
        {"storage/Database.cpp", "base/Text.h", true},
        {"editing/NewEntry.cpp", "session/Session.h", true},
        {"lookup/ui/MainWindow.cpp", "app/StartUp.h", false},
        {"lookup/ui/MainWindow.cpp", "connection/ConnectionChoice.h", true},
        {"lookup/CharacterLookup.cpp", "lookup/ui/MainWindow.h", false}, // a feature above its window
        {"cli/LookupCommand.cpp", "lookup/ui/MainWindow.h", false},
        {"cli/LookupCommand.cpp", "lookup/CharacterLookup.h", true},
        {"base/Error.h", "storage/DatabaseError.h", false},
        {"newfolder/Thing.cpp", "base/Error.h", false},                      // folder missing from the table
        {"app/main.cpp", "cli/CommandLine.h", false},
    };
    for (const Case& c : cases) {
        const bool passed = wrongIncludes({{QLatin1String(c.file), QLatin1String(c.target)}}).isEmpty();
        EXPECT_EQ(passed, c.allowed) << c.file << " -> " << c.target;
    }
}

// Features reach the tables through storage's gateways, which alone hold the
// statements and know which column of an answer is which.
bool insideStorage(const QString& file) { return file.startsWith(QStringLiteral("storage/")); }

QStringList statementIncludesOutsideStorage(const QList<Include>& includes)
{
    QStringList wrong;
    for (const Include& include : includes) {
        if (!insideStorage(include.file) && include.target == QStringLiteral("storage/Statements.h"))
            wrong << include.file;
    }
    return wrong;
}

// A column read by its number on a row of an answer ("row.text(4)",
// "cursor->isNull(0)"); other lists read by number ("arguments.value(0)") pass.
bool readsColumnByNumber(const QString& line)
{
    static const QRegularExpression byNumber(
        QStringLiteral("(\\b\\w*(row|Row|record|Record|cursor|Cursor)|\\br)\\s*(\\.|->)\\s*"
                       "(text|integer|bytes|isNull|value)\\(\\s*\\d"));
    return byNumber.match(line).hasMatch();
}

QStringList columnsByNumberOutsideStorage(const QList<SourceLine>& lines)
{
    QStringList wrong;
    for (const SourceLine& line : lines) {
        if (!insideStorage(line.file) && readsColumnByNumber(line.text))
            wrong << line.file + QStringLiteral(": ") + line.text.trimmed();
    }
    return wrong;
}

TEST(TableAccess, OnlyStorageHoldsTheStatementsAndReadsColumnsByNumber)
{
    const QString src = QStringLiteral(TESSALY_SOURCE_DIR "/src");
    const QStringList statements = statementIncludesOutsideStorage(includesUnder(src));
    EXPECT_EQ(statements, QStringList()) << statements.join('\n').toStdString();
    const QList<SourceLine> lines = linesUnder(src);
    ASSERT_GT(lines.size(), 1000);
    const QStringList columns = columnsByNumberOutsideStorage(lines);
    EXPECT_EQ(columns, QStringList()) << columns.join('\n').toStdString();
}

// The checks themselves: each way round them is caught, storage and lists
// that are not rows pass.
TEST(TableAccess, CatchesStatementsAndColumnNumbersOutsideStorage)
{
    struct IncludeCase {
        const char* file;
        const char* target;
        bool allowed;
    };
    const IncludeCase includes[] = {
        {"lookup/CharacterLookup.cpp", "storage/Statements.h", false},
        {"lookup/ui/MainWindow.cpp", "storage/Statements.h", false},
        {"cli/CountCommand.cpp", "storage/Statements.h", false},
        {"storage/EntryTable.cpp", "storage/Statements.h", true},
        {"lookup/CharacterLookup.cpp", "storage/EntryTable.h", true},
        {"lookup/CharacterLookup.cpp", "storage/Statements.hpp", true}, // a near miss of the name
        {"storagex/Thing.cpp", "storage/Statements.h", false},          // only the storage folder itself
    };
    for (const IncludeCase& c : includes) {
        const bool passed = statementIncludesOutsideStorage({{QLatin1String(c.file), QLatin1String(c.target)}}).isEmpty();
        EXPECT_EQ(passed, c.allowed) << c.file << " -> " << c.target;
    }

    struct LineCase {
        const char* file;
        const char* line;
        bool allowed;
    };
    const LineCase lines[] = {
        {"lookup/CharacterLookup.cpp", "slot.reading = row.text(2);", false},
        {"audio/ReadingChoice.cpp", "if (!row.isNull(1))", false},
        {"audio/ReadingChoice.cpp", "recordings.insert(key, row.bytes(1));", false},
        {"lookup/CommonReading.cpp", "progress(row.integer(0), row.text(1));", false},
        {"audio/ReadingChoice.cpp", "{r.text(1), r.value( 3)}", false},
        {"editing/PhraseRules.cpp", "entry = record.value(0);", false},
        {"maintenance/TableCopy.cpp", "first = cursor->value(0);", false},
        {"connection/StartUp.cpp", "const auto v = firstRow.text(0);", false},
        {"storage/EntryTable.cpp", "entries.push_back({r.integer(0), optionalText(r, 1)});", true},
        {"lookup/CharacterLookup.cpp", "slot.reading = row.reading;", true},
        {"lookup/CharacterLookup.cpp", "row.text(column)", true}, // by a name, not a number
        {"cli/ImportRimeCommand.cpp", "wordsPath_ = arguments.value(1);", true},
        {"editing/ui/NewCharacterDialog.cpp", "boxes_.text(1)", true},
        {"lookup/CharacterLookup.cpp", "rowText(1)", true},
    };
    for (const LineCase& c : lines) {
        const bool passed = columnsByNumberOutsideStorage({{QLatin1String(c.file), QString::fromUtf8(c.line)}}).isEmpty();
        EXPECT_EQ(passed, c.allowed) << c.file << ": " << c.line;
    }
}

} // namespace
