#pragma once

#include "lookup/ui/MainWindowControls.h"
#include "maintenance/MaintenanceJobs.h"

#include <QObject>
#include <memory>

namespace tessaly {

class Dialogs;
class JobProgressDialog;
class MainWindowPort;
class Session;

// The administrator's maintenance jobs of the Data menu.
class MaintenanceWiring : public QObject {
    Q_OBJECT

public:
    MaintenanceWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                        Dialogs& dialogs, QObject* parent);

private:
    // Builds, extends or empties the character lists of the readings.
    void runListJob(ListJob job);
    // Clears every reading priority.
    void resetPriorities();
    // Adds the entries that meaning texts announce but the table lacks.
    void addMissingPolyphones();
    // Lists repeated entries and deletes them once confirmed.
    void removeDuplicates();

    // The progress line and dialog of a job that may run for a while.
    std::unique_ptr<JobProgressDialog> progressDialog() const;
    JobProgress showProgress(JobProgressDialog& dialog);

    MainWindowPort& window_;
    Session& session_;
    Dialogs& dialogs_;
};

} // namespace tessaly
