#pragma once

#include <QProgressDialog>

namespace tessaly {

// Shows how far a long job (a copy, a maintenance job, a recording import)
// has come. It has no cancel button: what is written stays, and the job runs
// to its report unless the user closes the dialog.
class ProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    // Appears once the job has run for `minimumDurationMs`.
    ProgressDialog(QWidget* parent, int minimumDurationMs);

    void show(const QString& label, qint64 done, qint64 total);
};

} // namespace tessaly
