#pragma once

#include "base/Error.h"
#include "audio/MissingRecordingSynthesis.h"
#include "editing/HanDatabase.h"
#include "editing/OpenDataSources.h"
#include "editing/RimeImport.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace tessaly {

// The person asked to stop; nothing was kept.
class OpenDataCancelled : public Error {
public:
    OpenDataCancelled() : Error(QStringLiteral("cancelled: no dictionary was created")) {}
};

// What a step of the build is doing, in words for the person waiting, with
// rows done out of all of it.
using OpenDataProgress = std::function<void(const QString& step, qint64 done, qint64 total)>;

struct OpenDataReport {
    RimeImportReport lexicon;
    std::optional<HanImportReport> hanDatabase;
    std::optional<MissingRecordingReport> recordings;

    // What was built, in a few lines for the person who asked for it.
    QString text() const;
};

// Builds a new local dictionary at `databasePath` from `sources`: the Han
// database's meanings and variants, then the lexicon's entries, readings and
// phrase rules (after the variants, which give the words' rules for their
// variant forms, in the order import-unihan and import-rime are run), then a
// synthetic recording of every reading, each when it is installed. The file
// is built under another name and put in place only once complete, so a
// failure or a cancel (`cancel` set, seen at the next progress step) leaves
// no dictionary behind. Refuses a path that already holds a file, and one
// another build is making (it holds the lock file beside it). Throws
// OpenDataCancelled, or Error with the reason.
OpenDataReport createFromOpenData(const QString& databasePath, const OpenDataSources& sources,
                                  const OpenDataProgress& progress = {}, const std::atomic_bool* cancel = nullptr);

} // namespace tessaly
