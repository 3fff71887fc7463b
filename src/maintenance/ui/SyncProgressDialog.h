#pragma once

#include "maintenance/TableCopy.h"

#include <QProgressDialog>

namespace tessaly {

// Shows which table a copy is writing and how many of its rows are done. It
// has no cancel button: what is written stays, and the copy runs to its report.
class SyncProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    explicit SyncProgressDialog(QWidget* parent);

    void showProgress(const sync::CopyProgress& progress);
};

} // namespace tessaly
