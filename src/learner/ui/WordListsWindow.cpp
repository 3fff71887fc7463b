/*
 * Lets the user manage the word lists in the user file and browse one list's items. Every action
 * opens the user file afresh through openUserFile inside change, which reports UserFileUnavailable
 * and then always calls refresh. refresh rebuilds the combo box, and showItems then rebuilds the
 * item list for the chosen name. Captions go through the optional written_ and colour_ functions
 * set by setPresentation.
 */
#include "learner/ui/WordListsWindow.h"

#include "learner/LearnerFile.h"
#include "ports/UserPort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly {

namespace {

// The bare character is kept in the item, since its caption also holds the reading and note.
constexpr int kCharacterRole = Qt::UserRole;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QHBoxLayout* row)
{
    auto* created = new QPushButton(caption, parent);
    created->setObjectName(QLatin1String(name));
    row->addWidget(created);
    return created;
}

} // namespace

WordListsWindow::WordListsWindow(Session& session, UserPort& user, QWidget* parent)
    : QDialog(parent), session_(session), user_(user)
{
    setObjectName(QStringLiteral("wordListsWindow"));
    // The window title is whatever defaultWordList gives.
    setWindowTitle(defaultWordList());
    lists_ = new QComboBox(this);
    lists_->setObjectName(QStringLiteral("wordLists"));
    items_ = new QListWidget(this);
    items_->setObjectName(QStringLiteral("wordListItems"));
    auto* listButtons = new QHBoxLayout;
    QPushButton* create = button(this, "newWordList", QStringLiteral("新建"), listButtons);
    QPushButton* rename = button(this, "renameWordList", QStringLiteral("改名"), listButtons);
    QPushButton* remove = button(this, "deleteWordList", QStringLiteral("删除"), listButtons);
    auto* itemButtons = new QHBoxLayout;
    QPushButton* removeItem = button(this, "removeFromWordList", QStringLiteral("移出"), itemButtons);
    itemButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lists_);
    layout->addLayout(listButtons);
    layout->addWidget(items_);
    layout->addLayout(itemButtons);
    resize(380, 480);

    // Choosing a list redraws its items; refresh blocks this signal while refilling the box and
    // calls showItems once itself.
    connect(lists_, &QComboBox::currentTextChanged, this, [this] { showItems(); });
    connect(items_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit characterChosen(item->data(kCharacterRole).toString()); });
    connect(create, &QPushButton::clicked, this, [this] {
        // A cancelled or blank input gives an empty name and does nothing.
        const QString name = user_.input(QStringLiteral("新生字本的名字：")).value_or(QString()).trimmed();
        if (name.isEmpty())
            return;
        change([&](UserFile& file) {
            if (!file.createList(name))
                user_.message(QStringLiteral("已有同名的生字本：") + name);
        });
        // Runs after change has refreshed, so the new list, or the existing one of that name,
        // becomes current.
        lists_->setCurrentText(name);
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        const QString old = chosenList();
        // With no list chosen, no name is asked for.
        const QString name =
            old.isEmpty() ? QString() : user_.input(QStringLiteral("新名字：")).value_or(QString()).trimmed();
        if (name.isEmpty())
            return;
        change([&](UserFile& file) {
            if (!file.renameList(old, name))
                user_.message(QStringLiteral("已有同名的生字本：") + name);
        });
        lists_->setCurrentText(name);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const QString name = chosenList();
        // The default answer is No, so confirming without choosing keeps the list.
        if (name.isEmpty()
            || !user_.askYesNo(QStringLiteral("删除生字本“%1”及其中所有的字？").arg(name), programTitle(),
                               DefaultAnswer::No))
            return;
        change([&](UserFile& file) { file.deleteList(name); });
    });
    connect(removeItem, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = items_->currentItem();
        if (!item)
            return;
        const QString character = item->data(kCharacterRole).toString();
        // chosenList is read inside change, before its refresh, so the item leaves the list that
        // was shown.
        change([&](UserFile& file) { file.remove(chosenList(), character); });
    });
}

void WordListsWindow::setPresentation(std::function<QString(const QString&)> written,
                                      std::function<QColor(const QString&)> colour)
{
    // Redraws at once so a new presentation shows without a refresh.
    written_ = std::move(written);
    colour_ = std::move(colour);
    showItems();
}

void WordListsWindow::sayUnavailable(const UserFileUnavailable& error)
{
    user_.message(QStringLiteral("生字本不可用：") + error.message());
}

QString WordListsWindow::chosenList() const { return lists_->currentText(); }

template <class Action>
void WordListsWindow::change(Action action)
{
    try {
        // The file is opened for this one action and released at the end of the try block, before
        // refresh opens it again.
        UserFile file = openUserFile(session_);
        action(file);
    } catch (const UserFileUnavailable& error) {
        sayUnavailable(error);
    }
    // Runs after a failure too, so the window shows what the file holds now.
    refresh();
}

bool WordListsWindow::refresh()
{
    const QString chosen = chosenList();
    QList<WordListSummary> lists;
    try {
        lists = openUserFile(session_).lists();
    } catch (const UserFileUnavailable& error) {
        sayUnavailable(error);
        return false;
    }
    // Without blocking, each clear and addItem would fire currentTextChanged and redraw the items
    // for a passing choice.
    const QSignalBlocker quiet(lists_);
    lists_->clear();
    for (const WordListSummary& list : lists)
        lists_->addItem(list.name);
    // When the chosen list is gone, the box keeps the first list it selected on the first addItem,
    // or none when there are no lists.
    if (lists_->findText(chosen) >= 0)
        lists_->setCurrentText(chosen);
    showItems();
    return true;
}

void WordListsWindow::showItems()
{
    items_->clear();
    const QString list = chosenList();
    // No list chosen, as when there are none: the item list stays empty.
    if (list.isEmpty())
        return;
    try {
        for (const WordListItem& item : openUserFile(session_).items(list)) {
            // An item with no reading stands for every reading and gets the fixed caption instead.
            const QString reading =
                item.reading ? (written_ ? written_(*item.reading) : *item.reading) : QStringLiteral("全部读音");
            QString caption = item.character + QStringLiteral(" [") + reading + QLatin1Char(']');
            if (!item.note.isEmpty())
                caption += QStringLiteral("  ") + item.note;
            auto* row = new QListWidgetItem(caption, items_);
            row->setData(kCharacterRole, item.character);
            // colour_ is asked only for a specific reading; an invalid colour leaves the default
            // foreground.
            if (const QColor colour = item.reading && colour_ ? colour_(*item.reading) : QColor(); colour.isValid())
                row->setForeground(colour);
        }
    } catch (const UserFileUnavailable& error) {
        sayUnavailable(error);
    }
}

} // namespace tessaly
