#pragma once

#include "support/TestDictionary.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tessaly::test {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
    bool finished = false; // false when it was still running at the timeout, and killed
};

// Runs the built tessaly-cli with `arguments`, feeding `input` to its standard
// input; killed once `timeoutMs` have passed.
CliResult runCli(const QStringList& arguments, const QByteArray& input = {},
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                 int timeoutMs = 120000);

// The options that point the tool at `dictionary`: its folder and, for a
// remote one, the server, whose login goes into the folder's tessaly.ini.
QStringList dictionaryOptions(const TestDictionary& dictionary);

// A program folder with an empty local dictionary, and the CLI run on it.
class LocalCliTest : public ::testing::Test {
protected:
    CliResult cli(const QStringList& arguments, const QByteArray& input = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const
    {
        return runCli(QStringList{QStringLiteral("--data-dir"), dictionary.folder()} + arguments, input, environment);
    }

    TestDictionary dictionary{DatabaseKind::Local};
};

} // namespace tessaly::test
