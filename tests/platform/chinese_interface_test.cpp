#include "platform/Dialogs.h"
#include "platform/ui/CjkFont.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/QtTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(QuotedInQuestion, CutsAfterFiftyCodePoints)
{
    const QString astral = QStringLiteral("𨋢");
    const std::vector<std::pair<QString, QString>> cases{
        {QString(), QString()},
        {QStringLiteral("a").repeated(50), QStringLiteral("a").repeated(50)},
        {QStringLiteral("a").repeated(51), QStringLiteral("a").repeated(50) + QStringLiteral("…")},
        // Outside the BMP: 50 characters are 100 UTF-16 units, and a cut never splits a pair.
        {astral.repeated(50), astral.repeated(50)},
        {astral.repeated(51), astral.repeated(50) + QStringLiteral("…")},
        {QStringLiteral("a").repeated(49) + astral + QStringLiteral("b"),
         QStringLiteral("a").repeated(49) + astral + QStringLiteral("…")},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(quotedInQuestion(text), quoted) << text.size();
}

// A button's caption without its mnemonic, such as "是(&Y)" -> "是".
QString caption(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return text;
}

// Runs `inspect` on the modal box that the next call opens, then presses Enter in it.
void onNextModal(const std::function<void(QWidget*)>& inspect)
{
    QTimer::singleShot(0, [inspect] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        inspect(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

class QtDialogsInChinese : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(useQtChineseTexts()) << "Qt's Chinese translation is not installed"; }
    QtDialogs dialogs;
};

TEST_F(QtDialogsInChinese, QuestionsStartOnTheAnswerTheyAreGiven)
{
    const std::vector<std::pair<DefaultAnswer, bool>> cases{{DefaultAnswer::Yes, true}, {DefaultAnswer::No, false}};
    for (const auto& [preferred, enterAnswers] : cases) {
        QStringList captions;
        QString defaultCaption;
        onNextModal([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons())
                captions << caption(button);
            defaultCaption = caption(box->defaultButton());
        });
        EXPECT_EQ(dialogs.askYesNo(QStringLiteral("您需要模糊查找此音吗？【ka】"), QStringLiteral("是否模糊查询"),
                                   preferred),
                  enterAnswers);
        captions.sort();
        EXPECT_EQ(captions, QStringList({QStringLiteral("否"), QStringLiteral("是")}));
        EXPECT_EQ(defaultCaption, enterAnswers ? QStringLiteral("是") : QStringLiteral("否"));
    }
}

TEST_F(QtDialogsInChinese, MessageAndInputBoxesHaveChineseButtons)
{
    QStringList captions;
    onNextModal([&](QWidget* widget) {
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
            captions << caption(button);
    });
    dialogs.message(QStringLiteral("常用读音设置成功"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("确定")}));

    captions.clear();
    onNextModal([&](QWidget* widget) {
        for (QAbstractButton* button : widget->findChild<QDialogButtonBox*>()->buttons())
            captions << caption(button);
    });
    dialogs.input(QStringLiteral("请输入密码"));
    captions.sort();
    EXPECT_EQ(captions, QStringList({QStringLiteral("取消"), QStringLiteral("确定")}));
}

// A password box hides what is typed, while an ordinary input box shows it;
// both give back the typed text.
TEST_F(QtDialogsInChinese, SecretInputHidesWhatIsTyped)
{
    struct Case {
        bool secret;
        QLineEdit::EchoMode echo;
    };
    for (const Case& c : {Case{true, QLineEdit::Password}, Case{false, QLineEdit::Normal}}) {
        QLineEdit::EchoMode shown = QLineEdit::NoEcho;
        onNextModal([&](QWidget* widget) {
            auto* edit = widget->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            shown = edit->echoMode();
            QTest::keyClicks(edit, QStringLiteral("5169470"));
        });
        const QString answer = c.secret ? dialogs.secretInput(QStringLiteral("请输入管理员密码:"))
                                        : dialogs.input(QStringLiteral("请输入管理员密码:")).value_or(QString());
        EXPECT_EQ(shown, c.echo) << "secret " << c.secret;
        EXPECT_EQ(answer, QStringLiteral("5169470")) << "secret " << c.secret;
    }
}

// Every glyph of `text`, laid out in `font` as a window draws it, comes from
// one of the Chinese families and is a real glyph rather than the empty box.
void expectDrawn(const QString& text, const QFont& font, const char* what)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    const QStringList families = cjkFamilies();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        EXPECT_TRUE(families.contains(family)) << what << ": drawn in " << family.toStdString();
        for (quint32 glyph : run.glyphIndexes()) {
            EXPECT_NE(glyph, 0u) << what << ": an empty box in " << family.toStdString();
            ++glyphs;
        }
    }
    EXPECT_GT(glyphs, 0) << what;
}

// Pinyin with tone marks, as the Han database gives Mandarin readings: every
// letter has ink (one face draws ǎ and ǜ as blank shapes, not as empty boxes).
TEST(CjkFont, DrawsPinyinToneMarks)
{
    const QString text = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüê 長行");
    QTextLayout layout(text, cjkFont(12));
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qsizetype inked = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (!run.rawFont().pathForGlyph(glyph).isEmpty())
                ++inked;
        }
    }
    // Every character but the space.
    EXPECT_EQ(inked, text.size() - 1);
}

TEST(CjkFont, DrawsEveryCharacterOfExtensionB)
{
    ASSERT_GE(cjkFamilies().size(), 2) << "a font for the extension blocks is not installed";
    // Line by line, so that one missing glyph is reported near its code point.
    for (char32_t start = 0x20000; start <= 0x2A6DF; start += 0x400) {
        std::u32string line;
        for (char32_t c = start; c < start + 0x400 && c <= 0x2A6DF; ++c)
            line += c;
        expectDrawn(QString::fromUcs4(line.data(), qsizetype(line.size())), cjkFont(12),
                    qPrintable(QStringLiteral("U+%1").arg(uint(start), 0, 16)));
    }
}

TEST(CjkFont, DrawsEveryCharacterOfTheDemoDictionary)
{
    for (const char* name : {"entries.tsv", "phrases.tsv", "scenario.txt"}) {
        QFile file(QStringLiteral(TESSALY_SOURCE_DIR "/resources/demo/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QString text;
        // Tabs and line breaks separate fields and rows; they are never drawn.
        for (char32_t c : QString::fromUtf8(file.readAll()).toUcs4()) {
            if (!QChar::isSpace(c))
                text += QString::fromUcs4(&c, 1);
        }
        expectDrawn(text, cjkFont(12), name);
    }
}

} // namespace
} // namespace tessaly
