#pragma once

#include <QProgressDialog>

namespace tessaly {

// Shows how far a recording import has come, out of the files found; an
// import of thousands of files takes a while. It has no cancel button: each
// file is saved on its own and the import runs to its end.
class ImportProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    ImportProgressDialog(qint64 fileCount, QWidget* parent);


    // The file being stored: how far through the folder, and how many have been stored with it.
    void showFile(qint64 examined, qint64 imported, const QString& name);

private:
    qint64 fileCount_;
};

} // namespace tessaly
