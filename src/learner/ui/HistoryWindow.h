#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace tessaly {

class Session;
class UserPort;

// "历史记录": the history, newest first, grouped by day. Activating a lookup
// looks the character up again, activating a reading plays it again; a day
// or the whole history can be cleared.
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    HistoryWindow(Session& session, UserPort& user, QWidget* parent = nullptr);

    // Reads the history again; false when it cannot be read (the reason was said).
    bool refresh();

signals:
    void characterChosen(const QString& character);
    void readingChosen(const QString& reading);

private:
    void activate(QTreeWidgetItem* item);
    void clearSelectedDay();

    Session& session_;
    UserPort& user_;
    QTreeWidget* tree_ = nullptr;
};

} // namespace tessaly
