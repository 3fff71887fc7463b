/*
 * Checks the word-list exports. notesOf joins each item with its dictionary entry, its Han
 * character row and its recordings. exportAnki writes a tab-separated notes file plus recording
 * WAV files into a folder, and exportCsv writes a single CSV file. parseNotes reads the notes file
 * independently of the program, while readWordListFile reads both formats back to show they
 * round-trip. The remaining tests cover formula guarding in the CSV, refusal to write through
 * symbolic links, recording names that never collide, and files that cannot be read or written.
 * Each test runs for both database kinds.
 */
#include "learner/WordListExport.h"
#include "platform/ReplacedFile.h"
#include "storage/HanCharacterTable.h"
#include "support/DictionaryTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tessaly;

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Rows of a tab-separated notes file as a notes import reads it: "#" header
// lines first, then fields split at tabs, a quoted field running to its
// closing quote with "" for a quote.
struct NotesFile {
    QStringList headers;
    QList<QStringList> rows;
};

// Expects every header line and row to end with a newline: a final row without one is never added
// to rows.
NotesFile parseNotes(const QString& content)
{
    NotesFile file;
    qsizetype i = 0;
    // Header lines are taken only at the start, while each line begins with #.
    while (i < content.size() && content[i] == QLatin1Char('#')) {
        const qsizetype end = content.indexOf(QLatin1Char('\n'), i);
        file.headers << content.mid(i, end - i);
        i = end + 1;
    }
    QStringList fields;
    QString field;
    bool quoted = false;
    // A quote opens a quoted field only at the start of a field. Inside it, a doubled quote gives
    // one quote and a single quote ends the quoting, so tabs and newlines inside quotes stay in
    // the field.
    for (; i < content.size(); ++i) {
        const QChar c = content[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < content.size() && content[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char('\t')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            fields << field;
            file.rows << fields;
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return file;
}

class WordListExportTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        ConnectedDictionaryTest::prepare();
        test::addEntry(*db, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"), s(u"行人"));
        test::addEntry(*db, s(u"行"), QStringLiteral("hong4"), 0, s(u"行列"), s(u"银行"));
        test::addEntry(*db, s(u"冇"), QStringLiteral("mou5"), 1, s(u"没有"));
        test::addRecording(*db, QStringLiteral("hang4"), clipOfHang);
        // The recording is stored under HONG4, and the export still names it tessaly-hong4.wav,
        // showing that names are folded as the keys are.
        test::addRecording(*db, QStringLiteral("HONG4"), clipOfHong);
        // Only 行 has a Han row, with the definition go; walk, so 冇's definition field stays empty.
        HanCharacterTable(*db).replaceAll(
            {{s(u"行"), QStringLiteral("go; walk"), QStringLiteral("xíng"), 144, 0, 6, QString(), QString()}});
    }

    // The two clips differ in sample rate, so a clip written under the other reading's name would
    // not match.
    const QByteArray clipOfHang = test::toneWav(8000, 0.05);
    const QByteArray clipOfHong = test::toneWav(16000, 0.05);
    QTemporaryDir out;
};

TEST_P(WordListExportTest, AnkiNotesAndRecordingsFieldByField)
{
    // The note holds a tab, quotes, a comma, a newline and a character outside the BMP, all of
    // which the notes file must quote or keep.
    const QString note = QStringLiteral("tab\there, \"quoted\", comma,\nnew line 𠀀");
    const std::vector<WordListItem> items{{s(u"行"), QStringLiteral("HONG4"), note},
                                          {s(u"行"), std::nullopt, QString()},
                                          {s(u"冇"), std::nullopt, QStringLiteral("n")},
                                          {s(u"无"), QStringLiteral("mou4"), QString()}};
    const std::vector<ExportedNote> notes = notesOf(*db, items);
    const QString folder = out.filePath(QStringLiteral("anki"));
    // The 2 matches the two recording files written for 行's readings, although four rows are
    // written.
    EXPECT_EQ(exportAnki(notes, folder), 2);

    const NotesFile file = parseNotes(QString::fromUtf8(test::readFile(QDir(folder).filePath(QStringLiteral("notes.txt")))));
    EXPECT_EQ(file.headers, (QStringList{QStringLiteral("#separator:tab"), QStringLiteral("#html:false"),
                                         QStringLiteral("#columns:character\treading\tmeaning\texamples\tdefinition\tnote\tsound")}));
    // One row per item, in order, including the item whose character is not in the dictionary.
    ASSERT_EQ(file.rows.size(), 4);
    // The chosen reading's entry, its recording under a name folded as the keys are.
    EXPECT_EQ(file.rows[0], (QStringList{s(u"行"), QStringLiteral("hong4"), s(u"行列"), s(u"银行"), QStringLiteral("go; walk"),
                                         note, QStringLiteral("[sound:tessaly-hong4.wav]")}));
    // Every reading, the common entry's texts.
    EXPECT_EQ(file.rows[1], (QStringList{s(u"行"), QStringLiteral("hang4 hong4"), s(u"走"), s(u"行人"), QStringLiteral("go; walk"),
                                         QString(), QStringLiteral("[sound:tessaly-hang4.wav][sound:tessaly-hong4.wav]")}));
    // No recording: an empty sound field; no Han row: an empty definition.
    EXPECT_EQ(file.rows[2], (QStringList{s(u"冇"), QStringLiteral("mou5"), s(u"没有"), QString(), QString(), QStringLiteral("n"), QString()}));
    // Not in the dictionary: the chosen reading alone.
    EXPECT_EQ(file.rows[3], (QStringList{s(u"无"), QStringLiteral("mou4"), QString(), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(test::readFile(QDir(folder).filePath(QStringLiteral("tessaly-hang4.wav"))), clipOfHang);
    EXPECT_EQ(test::readFile(QDir(folder).filePath(QStringLiteral("tessaly-hong4.wav"))), clipOfHong);

    // Exported again over itself: the same files, nothing half-written beside them.
    EXPECT_EQ(exportAnki(notes, folder), 2);
    // A second export over the same folder leaves exactly the three files, with no temporary file
    // beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("notes.txt"), QStringLiteral("tessaly-hang4.wav"), QStringLiteral("tessaly-hong4.wav")}));
}

// Notes with every awkward character come back from both formats as they went.
TEST_P(WordListExportTest, ExportThenImportRoundTrips)
{
    // A 10240-character note checks that long fields are written and read back in full.
    const QString longNote = QString(10240, QLatin1Char('x'));
    const std::vector<WordListItem> items{
        {s(u"行"), QStringLiteral("hang4"), QStringLiteral("a \"quote\", a comma, a\ttab")},
        {s(u"行"), QStringLiteral("hong4"), QStringLiteral("two\nlines\r\nand CR LF")},
        {s(u"𠀀"), QStringLiteral("sup1"), s(u"outside the BMP 𠀀")},
        {s(u"冇"), QStringLiteral("mou5"), longNote},
        {s(u"冇"), QStringLiteral("mou2"), QStringLiteral("\"")},
        {s(u"冇"), QStringLiteral("mou3"), QString()},
    };
    const std::vector<ExportedNote> notes = notesOf(*db, items);
    const QString csv = out.filePath(QStringLiteral("list.csv"));
    exportCsv(notes, csv);
    exportAnki(notes, out.filePath(QStringLiteral("anki")));
    // The CSV begins with the seven column names and ends its lines with CR LF.
    EXPECT_TRUE(test::readFile(csv).startsWith("character,reading,meaning,examples,definition,note,sound\r\n"));
    for (const QString& path : {csv, out.filePath(QStringLiteral("anki/notes.txt"))}) {
        std::vector<WordListItem> read;
        for (const WordListFileRow& row : readWordListFile(path))
            read.push_back({row.fields.value(0), row.fields.value(1), row.fields.value(5)});
        EXPECT_EQ(read, items) << path.toStdString();
    }
}

// A text an editor wrote as a formula is a text in the spreadsheet: the CSV
// guards it with an apostrophe, the notes file keeps it as it is, and both
// read back as written.
TEST_P(WordListExportTest, FormulaTextsAreGuardedInCsvOnly)
{
    const QString formula = QStringLiteral("=HYPERLINK(\"http://example.invalid/?\"&A1,\"click\")");
    // The meaning starts with = and the example with @, so both dictionary texts and the notes
    // (starting with - and +) reach the formula guard.
    test::addEntry(*db, s(u"香"), QStringLiteral("hoeng1"), 1, formula, QStringLiteral("@SUM(A1:A9)"));
    const std::vector<WordListItem> items{{s(u"香"), QStringLiteral("hoeng1"), QStringLiteral("-1+1")},
                                          {s(u"行"), QStringLiteral("hang4"), QStringLiteral("+86 'quoted'")}};
    const std::vector<ExportedNote> notes = notesOf(*db, items);
    const QString csv = out.filePath(QStringLiteral("list.csv"));
    exportCsv(notes, csv);
    exportAnki(notes, out.filePath(QStringLiteral("anki")));

    const QStringList lines = QString::fromUtf8(test::readFile(csv)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    // CSV fields starting with =, @, - or + gain a leading apostrophe. A field holding quotes or
    // commas is quoted, with its inner quotes doubled, and the empty definition and empty sound
    // field stay empty.
    EXPECT_EQ(lines[1], s(u"香,hoeng1,\"'=HYPERLINK(\"\"http://example.invalid/?\"\"&A1,\"\"click\"\")\",'@SUM(A1:A9),,'-1+1,"));
    EXPECT_EQ(lines[2], s(u"行,hang4,走,行人,go; walk,'+86 'quoted',[sound:tessaly-hang4.wav]"));
    const QString anki = QString::fromUtf8(test::readFile(out.filePath(QStringLiteral("anki/notes.txt"))));
    // The notes file keeps the texts without apostrophes; the meaning is quoted only because it
    // holds quotes.
    EXPECT_TRUE(anki.contains(s(u"香\thoeng1\t\"=HYPERLINK(\"\"http://example.invalid/?\"\"&A1,\"\"click\"\")\"\t@SUM(A1:A9)\t\t-1+1\t")))
        << anki.toStdString();

    for (const QString& path : {csv, out.filePath(QStringLiteral("anki/notes.txt"))}) {
        const std::vector<WordListFileRow> rows = readWordListFile(path);
        ASSERT_EQ(rows.size(), 2u);
        // Reading the files back strips the guard apostrophe, so meaning, examples, definition and
        // note come back exactly as written.
        EXPECT_EQ(rows[0].fields.mid(2, 4), (QStringList{formula, QStringLiteral("@SUM(A1:A9)"), QString(), QStringLiteral("-1+1")}));
        EXPECT_EQ(rows[1].fields.value(5), QStringLiteral("+86 'quoted'"));
    }
}

// A link planted in the export folder is refused before anything is written,
// and the file it points at, outside the folder, is never touched.
TEST_P(WordListExportTest, ExportsNeverWriteThroughALink)
{
    const std::vector<ExportedNote> notes = notesOf(*db, {{s(u"行"), QStringLiteral("hang4"), QStringLiteral("n")}});
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    test::writeFile(victim, "keep me");
    const QString folder = out.filePath(QStringLiteral("anki"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each of the two names the export would write is tried as a link to a file outside the
    // folder.
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("tessaly-hang4.wav")}) {
        const QString link = QDir(folder).filePath(name);
        ASSERT_TRUE(QFile::link(victim, link));
        EXPECT_THROW(exportAnki(notes, folder), FileWriteError) << name.toStdString();
        EXPECT_EQ(test::readFile(victim), "keep me");
        // The link stays the folder's only entry, so nothing was written before the refusal.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System), QStringList{name});
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        ASSERT_TRUE(QFile::remove(link));
    }
    // A CSV path that is itself a link is refused in the same way, and the file it points at keeps
    // its text.
    const QString csv = out.filePath(QStringLiteral("list.csv"));
    ASSERT_TRUE(QFile::link(victim, csv));
    EXPECT_THROW(exportCsv(notes, csv), FileWriteError);
    EXPECT_EQ(test::readFile(victim), "keep me");
    EXPECT_TRUE(QFileInfo(csv).isSymLink());
}

TEST_P(WordListExportTest, RecordingNamesNeverCollide)
{
    const struct {
        QString reading;
        QString name;
    } cases[] = {
        {QStringLiteral("hang4"), QStringLiteral("tessaly-hang4.wav")},
        {QStringLiteral("HANG4"), QStringLiteral("tessaly-hang4.wav")}, // one key, one file
        {QStringLiteral("a_b"), QStringLiteral("tessaly-a_00005fb.wav")},
        {QStringLiteral("a/b"), QStringLiteral("tessaly-a_00002fb.wav")},
        {s(u"é1"), QStringLiteral("tessaly-_0000e91.wav")},
        {s(u"É1"), QStringLiteral("tessaly-_0000c91.wav")}, // two keys, two files
        {QStringLiteral(".."), QStringLiteral("tessaly-_00002e_00002e.wav")},
        // Outside the BMP against a BMP character and a digit: the width keeps them apart.
        {QString::fromUcs4(U"\U0001F600", 1), QStringLiteral("tessaly-_01f600.wav")},
        {s(u"\u1F60") + QStringLiteral("0"), QStringLiteral("tessaly-_001f600.wav")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordingFileName(c.reading), c.name) << c.reading.toStdString();
}

TEST_P(WordListExportTest, UnreadableFilesSayWhy)
{
    // A missing file and a folder path are both refused when read, and writing into a folder that
    // does not exist throws FileWriteError.
    EXPECT_THROW(readWordListFile(out.filePath(QStringLiteral("missing.csv"))), WordListFileError);
    EXPECT_THROW(readWordListFile(out.path()), WordListFileError);
    EXPECT_THROW(exportCsv({}, out.filePath(QStringLiteral("no/such/folder/x.csv"))), FileWriteError);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, WordListExportTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
