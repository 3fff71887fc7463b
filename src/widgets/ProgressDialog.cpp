/*
 * Wraps QProgressDialog for long jobs in a window-modal dialog with no cancel button; it neither
 * closes nor resets at the end, so it stays until destroyed.
 */
#include "widgets/ProgressDialog.h"

#include "platform/Dialogs.h"

#include <limits>

namespace tessaly {

namespace {
int clampedToInt(qint64 value) { return int(std::min<qint64>(value, std::numeric_limits<int>::max())); }
} // namespace

ProgressDialog::ProgressDialog(QWidget* parent, int minimumDurationMs) : QProgressDialog(parent)
{
    setWindowTitle(programTitle());
    setWindowModality(Qt::WindowModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(minimumDurationMs);
}

void ProgressDialog::show(const QString& label, qint64 done, qint64 total)
{
    setLabelText(label);
    // A total of zero or less becomes a range of 0 to 1, so the bar still has a range to show.
    setRange(0, clampedToInt(std::max<qint64>(total, 1)));
    // A modal dialog's setValue lets the window repaint between batches.
    setValue(clampedToInt(std::min(done, total)));
}

} // namespace tessaly
