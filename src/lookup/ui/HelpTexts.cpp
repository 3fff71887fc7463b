/*
 * Builds the Help menu texts from fixed strings joined with CR LF breaks, and reads the start-up
 * introduction from the compiled-in resources.
 */
#include "lookup/ui/HelpTexts.h"

#include "base/Text.h"

#include <QFile>
#include <QStringList>

namespace tessaly {

namespace {

// Put between paragraphs, so that one empty line sets each paragraph apart.
const QString kBlankLine = kLineBreak + kLineBreak;

} // namespace

QString helpText()
{
    // Each string is one paragraph, and a string may hold its own single break, as the counts
    // entry does.
    const QStringList paragraphs = {
        QStringLiteral("      汀澜话素有“汉语方言中最难懂的方言之一”之称，声调多、文白异读多、"
                       "词组中的变读更多，通行于澜江下游的汀澜六县，以及海内外的汀澜籍乡亲之间。"
                       "本软件可以查询汀澜话单字的读音、释义和词组读法，并播放真人录音，供学习者使用。"
                       "如有疑问或发现错漏，欢迎联系作者。"),
        QStringLiteral("Tessaly说明"),
        QStringLiteral("字数 九千") + kLineBreak + QStringLiteral("录音 两千四"),
        QStringLiteral("编程 Danrel"),
        QStringLiteral("，建议在D盘创建一个文件夹并解压到里面再运行，如果喜欢，请鼠标右键点击软件并发送到桌面快捷方式"),
        QStringLiteral("查询的单字释义在蓝色背景的释义栏，自己粘贴的东西贴在白色背景的常用栏，必要时切换"),
        QStringLiteral("要读句子时要先选中右栏的文字，建议粘贴在白色背景的常用栏。软件为单线程，如果句子太长，会无响应，读完为止。"
                       "句子中的多音字如果读错了，就是缺少词组读音规则，选中字或者词，然后点顶上菜单“数据管理”选择“添加常用【词组】多音字的读法”，"
                       "然后完善资料并选一个读音保存以后就能读对了。"),
        QStringLiteral("要反查拼音有什么字，先在右栏打上，如 ka，选中ka，按下按钮“选中1个拼音读出”，确定模糊查询，涉及的字就上屏了，"
                       "再选中单个读音，如 双击→[ka5]，按下相同按钮，即可听到读音。"),
    };
    // The heading sits on its own line, with one break above the first paragraph rather than an
    // empty line.
    return QStringLiteral("【说明】") + kLineBreak + paragraphs.join(kBlankLine);
}

QString aboutProgramText() { return QStringLiteral("【关于软件】") + kBlankLine + QStringLiteral("      "); }

QString aboutAuthorText()
{
    return QStringLiteral("【关于作者】") + kBlankLine + QStringLiteral("编程:Danrel 微信 marrowfin");
}

QString introductionText()
{
    QFile file(QStringLiteral(":/ui/introduction.txt"));
    // A resource that cannot be opened gives an empty introduction, not an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Read as UTF-8, then trimmed of leading and trailing whitespace.
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace tessaly
