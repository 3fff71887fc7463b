#pragma once

#include "base/Error.h"
#include "audio/MissingRecordingSynthesis.h"
#include "editing/HanDatabase.h"
#include "editing/RimeImport.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace tessaly {

// A piece of the open data a dictionary is built from, where this machine has it.
struct OpenDataPiece {
    QString path;    // the file or folder (for the voice, its program); empty when not installed
    QString package; // the Debian package that installs it

    bool installed() const { return !path.isEmpty(); }
};

// The open data installed on this machine.
struct OpenDataSources {
    OpenDataPiece lexicon;    // Rime's Cantonese character dictionary (the word one beside it)
    QString lexiconWords;     // empty when the word dictionary is missing
    OpenDataPiece hanDatabase; // Unicode's Han database folder
    OpenDataPiece voice;       // the synthetic voice that records every reading

    // Looks in the Debian packages' folders, or where TESSALY_RIME_DIR and
    // TESSALY_UNIHAN_DIR say.
    static OpenDataSources onThisMachine();
    // The lexicon alone makes a dictionary; the rest adds to it.
    bool canBuild() const { return lexicon.installed(); }
};

// The person asked to stop; nothing was kept.
class OpenDataCancelled : public Error {
public:
    OpenDataCancelled() : Error(QStringLiteral("cancelled: no dictionary was created")) {}
};

// What a step of the build is doing, with rows done out of all of it.
using OpenDataProgress = std::function<void(const QString& step, qint64 done, qint64 total)>;

struct OpenDataReport {
    RimeImportReport lexicon;
    std::optional<HanImportReport> hanDatabase;
    std::optional<MissingRecordingReport> recordings;

    QString text() const;
};

// Builds a new local dictionary at `databasePath` from `sources`: the lexicon's
// entries, readings and phrase rules, then the Han database's meanings and a
// synthetic recording of every reading, each when it is installed. The file is built under another name and put in place only
// once complete, so a failure or a cancel (`cancel` set, seen at the next
// progress step) leaves no dictionary behind. Refuses a path that already
// holds a file. Throws OpenDataCancelled, or Error with the reason.
OpenDataReport createFromOpenData(const QString& databasePath, const OpenDataSources& sources,
                                  const OpenDataProgress& progress = {}, const std::atomic_bool* cancel = nullptr);

} // namespace tessaly
