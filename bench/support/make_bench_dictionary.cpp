// Writes the generated benchmark dictionary to a SQLite file and/or a database
// on the test PostgreSQL server, and says how long each step took.

#include "BenchDictionary.h"
#include "DirectPostgres.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

using namespace tessaly::bench;

namespace {

// The same text goes to standard output for --help, and to standard error after every usage error.
constexpr auto kUsage =
    "usage: make-bench-dictionary [--sqlite FILE] [--postgres DATABASE]\n"
    "           [--entries N] [--readings N] [--phrase-rules N] [--recording-bytes N] [--seed N]\n"
    "Writes a generated dictionary (default 30000 entries, 3000 readings with recordings of\n"
    "about 30000 bytes, 5000 phrase rules, seed 1) to FILE, replacing it, and/or to DATABASE\n"
    "on the server named by TESSALY_TEST_PG_HOST, _PORT, _USER (scripts/with-postgres.sh),\n"
    "replacing a database of that name.\n";

// Returns 2 so `main` can return it directly, which keeps usage mistakes apart from the 1 returned
// when generating or writing fails.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "make-bench-dictionary: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Accepts only when `from_chars` consumes the whole string. "12x", an empty string, a leading "+"
// or space, and a number out of range for `Number` all give false.
template <typename Number>
bool parse(const char* text, Number& value)
{
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end;
}

// Uses the steady clock, so changes to the system clock do not skew the times printed.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    BenchDictionarySize size;
    std::string sqlitePath;
    std::string database;
    // Every option except help takes the next argument as its value, so "--seed --entries" would
    // read "--entries" as the seed.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Help is checked before the value test, so "-h" works on its own.
        if (option == "-h" || option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            return usageError("missing value after " + option);
        const char* value = argv[++i];
        bool valid = true;
        // Entries, readings and recording bytes must be positive, while phrase rules may be zero.
        // A repeated option keeps its last value.
        if (option == "--sqlite")
            sqlitePath = value;
        else if (option == "--postgres")
            database = value;
        else if (option == "--entries")
            valid = parse(value, size.entries) && size.entries > 0;
        else if (option == "--readings")
            valid = parse(value, size.readings) && size.readings > 0;
        else if (option == "--phrase-rules")
            valid = parse(value, size.phraseRules) && size.phraseRules >= 0;
        else if (option == "--recording-bytes")
            valid = parse(value, size.recordingBytes) && size.recordingBytes > 0;
        else if (option == "--seed")
            valid = parse(value, size.seed);
        else
            return usageError("unknown option " + option);
        if (!valid)
            return usageError("not a valid value for " + option + ": " + value);
    }
    // At least one destination is required.
    if (sqlitePath.empty() && database.empty())
        return usageError("name a --sqlite file or a --postgres database");
    // The server check comes before generating, so a missing server fails at once instead of after
    // the generation time.
    if (!database.empty() && !PgConnection::testServerAvailable())
        return usageError("--postgres needs TESSALY_TEST_PG_PORT (run under scripts/with-postgres.sh)");

    // Any exception from generating or writing ends with its message and exit status 1.
    try {
        // `start` is taken again before each step, so every printed time covers that step alone.
        auto start = std::chrono::steady_clock::now();
        const BenchDictionary dictionary = generateBenchDictionary(size);
        std::printf("generated %zu entries, %zu readings, %zu phrase rules in %.1f s\n", dictionary.entries.size(),
                    dictionary.readings.size(), dictionary.phraseRules.size(), secondsSince(start));
        // When both destinations are named, both receive the same generated dictionary, the SQLite
        // file first.
        if (!sqlitePath.empty()) {
            start = std::chrono::steady_clock::now();
            writeBenchDictionary(dictionary, sqlitePath);
            std::printf("wrote %s in %.1f s\n", sqlitePath.c_str(), secondsSince(start));
        }
        if (!database.empty()) {
            start = std::chrono::steady_clock::now();
            writeBenchDictionaryToTestServer(dictionary, database);
            std::printf("wrote PostgreSQL database %s in %.1f s\n", database.c_str(), secondsSince(start));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-bench-dictionary: %s\n", error.what());
        return 1;
    }
    return 0;
}
