/*
 * Shows copy progress as a table name, a done/total count and a bar scaled to that table's total.
 */
#include "maintenance/ui/SyncProgressDialog.h"

#include "platform/Dialogs.h"

#include <limits>

namespace tessaly {

namespace {
int clampedToInt(qint64 value) { return int(std::min<qint64>(value, std::numeric_limits<int>::max())); }
} // namespace

SyncProgressDialog::SyncProgressDialog(QWidget* parent) : QProgressDialog(parent)
{
    setObjectName(QStringLiteral("syncProgress"));
    setWindowTitle(programTitle());
    setWindowModality(Qt::WindowModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    // The dialog is shown at once and is neither hidden nor reset on reaching the maximum, since
    // the next table's report reuses the same dialog.
    setMinimumDuration(0);
}

void SyncProgressDialog::showProgress(const sync::CopyProgress& progress)
{
    setLabelText(QStringLiteral("%1\n%2 / %3")
                     .arg(sync::tableName(progress.table))
                     .arg(progress.tableRowsDone)
                     .arg(progress.tableRowsTotal));
    // A total of zero still gives the range 0 to 1, and the value is held within the range; both
    // are clamped to int for the bar.
    setRange(0, clampedToInt(std::max<qint64>(progress.tableRowsTotal, 1)));
    // A modal dialog's setValue lets the window repaint between batches.
    setValue(clampedToInt(std::min(progress.tableRowsDone, progress.tableRowsTotal)));
}

} // namespace tessaly
