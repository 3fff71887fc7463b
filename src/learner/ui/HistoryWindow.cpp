/*
 * Shows the history that historyByDay reads as a tree: day items with their entries below.
 * Activations and button clicks become signals or clearHistory calls. Each entry item carries its
 * kind and text in data roles, so activate needs no lookup, while day items carry only their date.
 * Both clear actions redraw the tree only when clearHistory reports success.
 */
#include "learner/ui/HistoryWindow.h"

#include "learner/LearnerDialogue.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessaly {

namespace {

// Where an entry's item keeps what it is and what it names; a day's keeps its date.
constexpr int kKindRole = Qt::UserRole;
// Day items never get kTextRole, which is how activate tells them from entries.
constexpr int kTextRole = Qt::UserRole + 1;
constexpr int kDayRole = Qt::UserRole + 2;

QString entryCaption(const HistoryEntry& entry)
{
    const QString what = entry.kind == QLatin1String("play") ? QStringLiteral("读音 ") : QStringLiteral("查字 ");
    const QString where = entry.source == QLatin1String("remote") ? QStringLiteral("（服务器）") : QString();
    // Only the time is shown; the date is on the parent day item.
    return entry.at.toString(QStringLiteral("HH:mm  ")) + what + entry.text + where;
}

} // namespace

HistoryWindow::HistoryWindow(Session& session, UserPort& user, QWidget* parent)
    : QDialog(parent), session_(session), user_(user)
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(QStringLiteral("历史记录"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("historyTree"));
    tree_->setHeaderHidden(true);
    auto* clearDay = new QPushButton(QStringLiteral("清除当天"), this);
    clearDay->setObjectName(QStringLiteral("clearHistoryDay"));
    auto* clearAll = new QPushButton(QStringLiteral("全部清除"), this);
    clearAll->setObjectName(QStringLiteral("clearHistory"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clearDay);
    buttons->addWidget(clearAll);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addLayout(buttons);
    resize(420, 520);

    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { activate(item); });
    connect(clearDay, &QPushButton::clicked, this, [this] { clearSelectedDay(); });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        // std::nullopt as the day clears every day.
        if (clearHistory(session_, user_, std::nullopt))
            refresh();
    });
}

bool HistoryWindow::refresh()
{
    // Cleared before reading, so a failed read leaves an empty tree rather than stale entries.
    tree_->clear();
    const std::optional<QList<HistoryDay>> days = historyByDay(session_, user_);
    if (!days)
        return false;
    for (const HistoryDay& day : *days) {
        auto* dayItem = new QTreeWidgetItem(tree_, {day.day.toString(QStringLiteral("yyyy-MM-dd"))});
        dayItem->setData(0, kDayRole, day.day);
        for (const HistoryEntry& entry : day.entries) {
            auto* item = new QTreeWidgetItem(dayItem, {entryCaption(entry)});
            item->setData(0, kKindRole, entry.kind);
            item->setData(0, kTextRole, entry.text);
        }
        dayItem->setExpanded(true);
    }
    return true;
}

void HistoryWindow::activate(QTreeWidgetItem* item)
{
    const QString text = item->data(0, kTextRole).toString();
    // Day items carry no text, so activating one does nothing.
    if (text.isEmpty())
        return;
    // Every kind other than "play" is treated as a lookup.
    if (item->data(0, kKindRole).toString() == QLatin1String("play"))
        emit readingChosen(text);
    else
        emit characterChosen(text);
}

void HistoryWindow::clearSelectedDay()
{
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    // A selected entry stands for its day, since only day items carry a date.
    if (item->parent())
        item = item->parent();
    if (clearHistory(session_, user_, item->data(0, kDayRole).toDate()))
        refresh();
}

} // namespace tessaly
