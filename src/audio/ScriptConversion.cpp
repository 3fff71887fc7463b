/*
 * Wraps OpenCC converters so that Chinese text changes script while keeping its length in code
 * points, which the index-by-index comparisons below rely on. convert segments text with OpenCC's
 * own segmentation and converts any segment whose length would change character by character
 * instead. convertEach joins many texts into one conversion and redoes only those that do not line
 * up.
 */
#include "audio/ScriptConversion.h"

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Exception.hpp>
#include <opencc/Segmentation.hpp>
#include <opencc/Segments.hpp>

namespace tessaly {

namespace {

// Counts Unicode code points rather than UTF-16 units, so a character outside the Basic
// Multilingual Plane counts once.
qsizetype codePoints(const QString& text) { return qsizetype(text.toStdU32String().size()); }

QString configPath(Script script)
{
    // Any script other than Traditional loads the traditional-to-simplified table.
    const QString name = script == Script::Traditional ? QStringLiteral("s2t.json") : QStringLiteral("t2s.json");
    return QStringLiteral(TESSALY_OPENCC_DATA_DIR "/") + name;
}

} // namespace

struct ScriptConverter::OpenCC {
    opencc::ConverterPtr converter;

    QString convert(const QString& text) const
    {
        return QString::fromStdString(converter->Convert(text.toStdString()));
    }
};

// A failed load leaves opencc_ null, so convert and convertEach return their input unchanged.
// error_ is never left empty on failure, because available() tests it.
ScriptConverter::ScriptConverter(const QString& configPath)
{
    try {
        opencc::Config config;
        auto converter = config.NewFromFile(configPath.toStdString());
        opencc_ = std::make_unique<OpenCC>(OpenCC{converter});
    } catch (const opencc::Exception& error) {
        error_ = QString::fromStdString(error.what());
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 cannot be loaded").arg(configPath);
    }
}

ScriptConverter::~ScriptConverter() = default;

QString ScriptConverter::convert(const QString& text) const
{
    if (!opencc_)
        return text;
    QString converted;
    // Segmenting first lets a phrase convert as a unit when its length holds: a two-character
    // segment that comes back as two code points is used whole, while one that comes back as three
    // is redone character by character.
    const opencc::SegmentsPtr segments = opencc_->converter->GetSegmentation()->Segment(text.toStdString());
    for (const char* segment : *segments) {
        const QString original = QString::fromUtf8(segment);
        const QString whole = opencc_->convert(original);
        if (codePoints(whole) == codePoints(original)) {
            converted += whole;
            continue;
        }
        for (char32_t c : original.toStdU32String()) {
            const QString one = QString::fromUcs4(&c, 1);
            const QString alone = opencc_->convert(one);
            // A character whose own conversion is not exactly one code point stays as it was.
            converted += codePoints(alone) == 1 ? alone : one;
        }
    }
    return converted;
}

QStringList ScriptConverter::convertEach(const QStringList& texts) const
{
    if (!opencc_)
        return texts;
    // Kept apart by line breaks, which no phrase of OpenCC's spans. A text
    // whose length that changes is converted again on its own, phrase by phrase.
    QStringList converted = opencc_->convert(texts.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    if (converted.size() != texts.size()) // a text of several lines
        converted = QStringList(texts.size(), QString());
    // A null entry (all of them after a line-count mismatch) or one whose length changed is
    // converted again on its own. A text holding a newline splits into an extra entry, and then
    // every text takes this slower path.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (converted[i].isNull() || codePoints(converted[i]) != codePoints(texts[i]))
            converted[i] = convert(texts[i]);
    }
    return converted;
}

const ScriptConverter& ScriptConverter::to(Script script)
{
    // Function-local statics: each configuration is loaded on the first call and kept afterwards,
    // and one that failed stays unavailable.
    static const ScriptConverter toTraditional(configPath(Script::Traditional));
    static const ScriptConverter toSimplified(configPath(Script::Simplified));
    return script == Script::Traditional ? toTraditional : toSimplified;
}

QHash<QString, QStringList> regionalVariants(const QStringList& characters)
{
    static const ScriptConverter toHongKong(QStringLiteral(TESSALY_OPENCC_DATA_DIR "/t2hk.json"));
    static const ScriptConverter fromHongKong(QStringLiteral(TESSALY_OPENCC_DATA_DIR "/hk2t.json"));
    static const ScriptConverter toTaiwan(QStringLiteral(TESSALY_OPENCC_DATA_DIR "/t2tw.json"));
    static const ScriptConverter fromTaiwan(QStringLiteral(TESSALY_OPENCC_DATA_DIR "/tw2t.json"));
    QHash<QString, QStringList> variants;
    const auto pair = [&variants](const QString& one, const QString& other) {
        if (!variants[one].contains(other))
            variants[one] << other;
    };
    for (const ScriptConverter* converter : {&toHongKong, &fromHongKong, &toTaiwan, &fromTaiwan}) {
        const QStringList converted = converter->convertEach(characters);
        for (qsizetype i = 0; i < characters.size(); ++i) {
            // Only single characters mapping to a different single character are paired, both
            // ways; pair drops duplicates when several tables agree.
            if (converted[i] != characters[i] && codePoints(converted[i]) == 1 && codePoints(characters[i]) == 1) {
                pair(characters[i], converted[i]);
                pair(converted[i], characters[i]);
            }
        }
    }
    return variants;
}

std::optional<Script> scriptOf(const QStringList& characters)
{
    const ScriptConverter& toTraditional = ScriptConverter::to(Script::Traditional);
    const ScriptConverter& toSimplified = ScriptConverter::to(Script::Simplified);
    const QStringList asTraditional = toTraditional.convertEach(characters);
    const QStringList asSimplified = toSimplified.convertEach(characters);
    qsizetype traditional = 0;
    qsizetype simplified = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // A traditional character changes on the way to simplified, and the reverse.
        if (asSimplified[i] != characters[i])
            ++traditional;
        if (asTraditional[i] != characters[i])
            ++simplified;
    }
    // Empty input, or characters that change both ways or neither, can end in a tie, and a tie
    // gives no script.
    if (traditional == simplified)
        return std::nullopt;
    return traditional > simplified ? Script::Traditional : Script::Simplified;
}

} // namespace tessaly
