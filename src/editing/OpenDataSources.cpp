/*
 * Finds the open data a dictionary can be built from on this machine, and words why a build is
 * refused. onThisMachine fills each piece through pieceIn, which picks the folder an environment
 * variable names or else the package's folder, and then sets the piece's path only when the
 * expected file is found there. refusal uses installed and namedFolderMissing to decide, and
 * absence turns a piece's fields into the message the person sees.
 */
#include "editing/OpenDataSources.h"

#include "audio/SyntheticVoice.h"
#include "editing/HanDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace tessaly {

namespace {

const char kRimeVariable[] = "TESSALY_RIME_DIR";
const char kUnihanVariable[] = "TESSALY_UNIHAN_DIR";

// Where `variable` points, else the package's own folder.
OpenDataPiece pieceIn(const char* variable, const QString& packageFolder, const QString& package,
                      const QString& fileName)
{
    OpenDataPiece piece;
    piece.package = package;
    piece.fileName = fileName;
    const QString named = qEnvironmentVariable(variable);
    // An unset or empty variable leaves `variable` empty, which absence and namedFolderMissing
    // read as "the package's own folder was used".
    piece.variable = named.isEmpty() ? QString() : QString::fromLatin1(variable);
    // A relative value is resolved against the current directory, so "data" while running in
    // /home/u gives /home/u/data.
    piece.folder = QDir(named.isEmpty() ? packageFolder : named).absolutePath();
    return piece;
}

} // namespace

QString OpenDataPiece::absence() const
{
    // Three messages: with no variable the package is named for installing; with one, a folder
    // that is not there is told apart from a folder that lacks the file.
    if (variable.isEmpty())
        return QStringLiteral("没有安装 %1（安装：sudo apt-get install %1）").arg(package);
    if (namedFolderMissing())
        return QStringLiteral("%1 指向的文件夹 %2 不存在（%3 的数据应在那里）").arg(variable, folder, package);
    return QStringLiteral("%1 指向的文件夹 %2 里没有 %3（%4 的数据）").arg(variable, folder, fileName, package);
}

bool OpenDataPiece::namedFolderMissing() const
{
    return !variable.isEmpty() && !QFileInfo(folder).isDir();
}

OpenDataSources OpenDataSources::onThisMachine()
{
    OpenDataSources sources;
    sources.lexicon = pieceIn(kRimeVariable, QStringLiteral("/usr/share/rime-data"), QStringLiteral("rime-data-jyut6ping3"),
                              QStringLiteral("jyut6ping3.chars.dict.yaml"));
    const QDir rime(sources.lexicon.folder);
    // The path stays empty when the character file is absent, which installed() reports as not
    // there. The word dictionary is looked for only beside a found character file, and
    // lexiconWords is empty otherwise.
    if (QFileInfo(rime.filePath(sources.lexicon.fileName)).isFile()) {
        sources.lexicon.path = rime.filePath(sources.lexicon.fileName);
        const QString words = rime.filePath(QStringLiteral("jyut6ping3.words.dict.yaml"));
        sources.lexiconWords = QFileInfo(words).isFile() ? words : QString();
    }

    // The fileName set here is only for messages. The piece counts as there when the first of
    // hanDatabaseFiles is in the folder, plain or bz2-compressed, and its path is then the folder,
    // not a file.
    const QString readings = hanDatabaseFiles().first().name;
    sources.hanDatabase = pieceIn(kUnihanVariable, QStringLiteral("/usr/share/unicode"), QStringLiteral("unicode-data"),
                                  readings + QStringLiteral(".txt(.bz2)"));
    const QDir unicode(sources.hanDatabase.folder);
    if (QFileInfo::exists(unicode.filePath(readings + QLatin1String(".txt")))
        || QFileInfo::exists(unicode.filePath(readings + QLatin1String(".txt.bz2"))))
        sources.hanDatabase.path = sources.hanDatabase.folder;

    sources.voice.package = QStringLiteral("espeak-ng");
    // The voice has no folder or file; its path is the program name, set only when SyntheticVoice
    // reports it available.
    if (SyntheticVoice::instance().isAvailable())
        sources.voice.path = QStringLiteral("espeak-ng");
    return sources;
}

std::optional<QString> OpenDataSources::refusal() const
{
    // Only the lexicon is required and the voice is never checked; a Han database missing from the
    // package folder lets the build go on, but a variable naming a folder that is not there
    // refuses it.
    if (!lexicon.installed())
        return QStringLiteral("粤语词库：") + lexicon.absence();
    if (hanDatabase.namedFolderMissing())
        return QStringLiteral("汉字数据库：") + hanDatabase.absence();
    return std::nullopt;
}

} // namespace tessaly
