#pragma once

#include "base/Script.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tessaly {

// Converts text between the scripts with OpenCC, phrase by phrase, keeping one
// code point for one: where a phrase's conversion would change its length,
// its characters are converted one by one, and one whose conversion is not a
// single character stays as it was.
class ScriptConverter {
public:
    // Loads OpenCC's configuration file (a path); when it or its data files
    // cannot be loaded, the converter is unavailable and returns text as it is.
    explicit ScriptConverter(const QString& configPath);
    ~ScriptConverter();
    ScriptConverter(const ScriptConverter&) = delete;
    ScriptConverter& operator=(const ScriptConverter&) = delete;

    bool available() const { return error_.isEmpty(); }
    // Why it is unavailable; empty when it is available.
    const QString& error() const { return error_; }

    QString convert(const QString& text) const;
    // Each of `texts` converted, in one pass over them all.
    QStringList convertEach(const QStringList& texts) const;

    // The converters to each script, loaded once from OpenCC's data folder.
    static const ScriptConverter& to(Script script);

private:
    struct OpenCC;
    std::unique_ptr<OpenCC> opencc_;
    QString error_;
};

// The other forms OpenCC's regional variant tables (Hong Kong's and Taiwan's
// standard forms beside OpenCC's own traditional ones) pair each of
// `characters` with, each way (爲 and 為); characters without any are absent.
QHash<QString, QStringList> regionalVariants(const QStringList& characters);

// The script most of `characters` are written in, counting those whose form
// differs between the scripts; none when neither has more.
std::optional<Script> scriptOf(const QStringList& characters);

} // namespace tessaly
