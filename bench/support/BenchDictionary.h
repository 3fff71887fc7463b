#pragma once

// A generated dictionary of realistic shape and chosen size, for benchmarks:
// polyphones, meaning texts citing other readings as "[reading（example）]",
// readings in mixed letter case now and then, characters outside the BMP,
// character lists, a few duplicate entries, recordings as real WAV files. The
// same seed gives the same dictionary on every machine.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::bench {

struct BenchDictionarySize {
    int entries = 30000;        // zidian1 rows
    int readings = 3000;        // zidian2 rows, each with a recording
    int phraseRules = 5000;     // zidian3 rows
    int recordingBytes = 30000; // about this size each
    std::uint64_t seed = 1;
};

// Texts are UTF-8; a missing optional is NULL.
struct BenchEntry {
    std::string character;
    std::string reading;
    std::optional<int> priority;
    std::string meaning;
    std::optional<std::string> examples;
    std::optional<std::string> excerpts;
    std::optional<std::string> guangyun;
};

struct BenchReading {
    std::string reading;
    std::string recording; // the bytes of a WAV file
    std::optional<std::string> characters; // "a|b|c"
    std::optional<std::string> intro;
};

struct BenchPhraseRule {
    std::string character;
    std::string phrase;
    std::string reading;
};

struct BenchDictionary {
    std::vector<BenchEntry> entries;     // in id order
    std::vector<BenchReading> readings;
    std::vector<BenchPhraseRule> phraseRules;
    std::vector<std::string> polyphones; // characters with more than one reading, for lookups
};

BenchDictionary generateBenchDictionary(const BenchDictionarySize& size);

// Writes the dictionary, with the project's schema and one settings row, into
// a new SQLite file (an existing file is replaced).
void writeBenchDictionary(const BenchDictionary& dictionary, const std::string& sqlitePath);
// Creates `database` on the test server (PgConnection::testServerConninfo),
// replacing one of that name, and writes the dictionary into it with COPY.
void writeBenchDictionaryToTestServer(const BenchDictionary& dictionary, const std::string& database);
// Loads the rows and the settings row into the empty tables of a connected
// database with COPY, in one transaction: the baseline of the table copy.
class PgConnection;
void copyBenchDictionaryRows(const BenchDictionary& dictionary, PgConnection& connection);

} // namespace tessaly::bench
