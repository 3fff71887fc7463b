#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tessaly::demo {

// One row of zidian1 as the data file gives it; absent texts are null.
struct DemoEntry {
    QString character;
    QString reading;
    QVariant priority;
    QVariant meaning;
    QVariant examples;
    QVariant excerpts;
    QVariant guangyun;
};

// One phrase rule of zidian3.
struct DemoPhrase {
    QString character;
    QString phrase;
    QString reading;
};

// Tab-separated rows, one a line; lines starting with "#" and blank lines are
// skipped. An empty field is absent (null); "\n" inside a field is a line break.
// Throws std::runtime_error naming the file and line of a malformed row.
QList<DemoEntry> readEntries(const QString& path);
QList<DemoPhrase> readPhrases(const QString& path);

} // namespace tessaly::demo
