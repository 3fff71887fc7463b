#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::test {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tessaly-cli with `arguments`, feeding `input` to its standard input.
CliResult runCli(const QStringList& arguments, const QByteArray& input = {});

} // namespace tessaly::test
