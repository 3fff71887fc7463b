/*
 * Builds a throwaway folder of source data: a Rime character dictionary always, a word dictionary
 * and three bz2-compressed Unihan files on request, then points two environment variables at the
 * folders; the destructor unsets them. writeHanReadings lets a test swap the readings file after
 * construction.
 */
#include "support/OpenDataFixture.h"

#include "support/Bzip2.h"
#include "support/TestDatabase.h"

#include <QDir>

namespace tessaly::test {

namespace {
// One YAML header shared by both dictionaries; the entries after it are tab-separated, text then
// reading, with an optional weight.
constexpr char kHeader[] = "---\nname: jyut6ping3\nversion: \"1\"\nsort: by_weight\n...\n";
}

OpenDataFixture::OpenDataFixture(bool withHanDatabase, bool withWords)
{
    const QDir rime(rimeFolder());
    writeFile(rime.filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")),
              QByteArray(kHeader) + "行\thang4\t5%\n行\thong4\t8%\n銀\tngan4\n人\tjan4\n");
    if (withWords)
        writeFile(rime.filePath(QStringLiteral("jyut6ping3.words.dict.yaml")),
                  QByteArray(kHeader) + "銀行\tngan4 hong4\n行人\thang4 jan4\n");
    if (withHanDatabase) {
        writeHanReadings("U+884C\tkDefinition\tgo; walk\nU+884C\tkMandarin\txíng\n");
        const QDir han(hanFolder());
        writeFile(han.filePath(QStringLiteral("Unihan_Variants.txt.bz2")),
                  bzip2("U+9280\tkSimplifiedVariant\tU+94F6\nU+94F6\tkTraditionalVariant\tU+9280\n"));
        writeFile(han.filePath(QStringLiteral("Unihan_IRGSources.txt.bz2")),
                  bzip2("U+884C\tkRSUnicode\t144.0\nU+884C\tkTotalStrokes\t6\n"));
    }
    // Made even without the Han database, so TESSALY_UNIHAN_DIR always names an existing folder,
    // empty in that case.
    QDir().mkpath(hanFolder());
    qputenv("TESSALY_RIME_DIR", rimeFolder().toUtf8());
    qputenv("TESSALY_UNIHAN_DIR", hanFolder().toUtf8());
}

OpenDataFixture::~OpenDataFixture()
{
    // Both are unset, not restored to whatever they held before construction.
    qunsetenv("TESSALY_RIME_DIR");
    qunsetenv("TESSALY_UNIHAN_DIR");
}

QString OpenDataFixture::rimeFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("rime")); }

QString OpenDataFixture::hanFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("unicode")); }

void OpenDataFixture::writeHanReadings(const QByteArray& bytes) const
{
    writeFile(QDir(hanFolder()).filePath(QStringLiteral("Unihan_Readings.txt.bz2")), bzip2(bytes));
}

} // namespace tessaly::test
