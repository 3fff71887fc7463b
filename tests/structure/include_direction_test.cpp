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

// What each folder may include besides itself. A new folder gets its row here.
const std::map<QString, QStringList>& allowedIncludes()
{
    static const QStringList bottom{QStringLiteral("base"), QStringLiteral("platform"), QStringLiteral("storage"),
                                    QStringLiteral("session")};
    static const QStringList features{QStringLiteral("audio"), QStringLiteral("lookup"),
                                      QStringLiteral("editing"), QStringLiteral("maintenance"),
                                      QStringLiteral("connection")};
    static const QStringList windowPieces{QStringLiteral("platform/ui"), QStringLiteral("widgets")};
    static const std::map<QString, QStringList> allowed{
        {QStringLiteral("base"), {}},
        {QStringLiteral("platform"), {QStringLiteral("base")}},
        {QStringLiteral("storage"), {QStringLiteral("base")}},
        {QStringLiteral("session"), {QStringLiteral("base"), QStringLiteral("platform"), QStringLiteral("storage")}},
        {QStringLiteral("ports"), {QStringLiteral("base"), QStringLiteral("platform")}},
        {QStringLiteral("audio"), bottom + QStringList{QStringLiteral("ports")}},
        {QStringLiteral("lookup"), bottom + QStringList{QStringLiteral("ports")}},
        {QStringLiteral("editing"), bottom + QStringList{QStringLiteral("ports"), QStringLiteral("audio")}},
        {QStringLiteral("maintenance"), bottom + QStringList{QStringLiteral("ports")}},
        {QStringLiteral("connection"), bottom + QStringList{QStringLiteral("ports")}},
        {QStringLiteral("platform/ui"), {QStringLiteral("base"), QStringLiteral("platform")}},
        {QStringLiteral("widgets"), bottom + QStringList{QStringLiteral("ports"), QStringLiteral("platform/ui")}},
        {QStringLiteral("lookup/ui"),
         bottom + QStringList{QStringLiteral("ports"), QStringLiteral("editing/ui")} + features + windowPieces},
        {QStringLiteral("editing/ui"), bottom + QStringList{QStringLiteral("ports")} + features + windowPieces},
        {QStringLiteral("cli"), bottom + features},
        {QStringLiteral("app"),
         bottom
             + QStringList{QStringLiteral("ports"), QStringLiteral("lookup/ui"), QStringLiteral("editing/ui")}
             + features + windowPieces},
    };
    return allowed;
}

// The folder of a path relative to src: "lookup/ui/MainWindow.h" gives "lookup/ui".
QString folderOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2); }

struct Include {
    QString file;   // relative to src
    QString target; // as written
};

QList<Include> includesUnder(const QString& root)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QList<Include> result;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    const QDir base(root);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();)
            result.append({base.relativeFilePath(path), match.next().captured(1)});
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

} // namespace
