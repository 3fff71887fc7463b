/*
 * Drives a window-modal progress dialog for a recording import: the constructor fixes the bar's
 * range from the file count, then each showFile call relabels it and moves the bar.
 */
#include "audio/ui/ImportProgressDialog.h"

#include "audio/RecordingImport.h"
#include "platform/Dialogs.h"

#include <limits>

namespace tessaly {

namespace {
// QProgressDialog counts in int, so a larger count stops at its largest int value.
int clampedToInt(qint64 value) { return int(std::min<qint64>(value, std::numeric_limits<int>::max())); }
} // namespace

ImportProgressDialog::ImportProgressDialog(qint64 fileCount, QWidget* parent)
    : QProgressDialog(parent), fileCount_(fileCount)
{
    setWindowTitle(programTitle());
    setWindowModality(Qt::WindowModal);
    setCancelButton(nullptr);
    setRange(0, clampedToInt(fileCount));
    // Stays open when the bar reaches its maximum.
    setAutoClose(false);
}

void ImportProgressDialog::showFile(qint64 examined, qint64 imported, const QString& name)
{
    setLabelText(importProgressTitle(imported, name) + QStringLiteral("\n%1 / %2").arg(examined).arg(fileCount_));
    setValue(clampedToInt(examined));
}

} // namespace tessaly
