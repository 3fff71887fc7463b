#pragma once

#include <QProgressDialog>

namespace tessaly {

// Shows how far a long job (a copy, a maintenance job) has come. It has no
// cancel button: what is written stays, and the job runs to its report.
class JobProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    // Appears once the job has run for `minimumDurationMs`.
    JobProgressDialog(QWidget* parent, int minimumDurationMs);

    void show(const QString& label, qint64 done, qint64 total);
};

} // namespace tessaly
