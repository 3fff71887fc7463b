/*
 * Builds a benchmark dictionary that is the same for the same seed, and writes it to SQLite or
 * PostgreSQL. generateBenchDictionary takes every random choice from one Random, seeded from the
 * size, in a fixed order: first the shuffled reading pool, then character groups and their
 * entries, then one reading row per pool reading, then phrase rules. Changing how many draws any
 * step makes, or their order, changes every value after it. The writers then send the three tables
 * and one config row in the same column order: SQLite through prepared inserts in one transaction,
 * PostgreSQL through binary COPY.
 */
#include "BenchDictionary.h"

#include "DirectPostgres.h"
#include "DirectSqlite.h"
#include "audio/WavEncoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sndfile.h>
#include <sstream>
#include <unordered_map>

namespace tessaly::bench {

namespace {

// A small generator of our own: the standard distributions differ between
// libraries, and the same seed must give the same dictionary everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Each call adds a fixed step to the state and scrambles the sum with xor-shifts and
    // multiplies, so the nth value depends only on the seed and n.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Maps a draw to 0..bound-1 by remainder, and gives 0 for a bound of zero or less; chance(30)
    // is then true for 30 of the 100 values below(100) can take.
    int below(int bound) { return bound <= 0 ? 0 : int(next() % std::uint64_t(bound)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// Picks one to four bytes by the code point's range; for example U+4E00 is below 0x10000, so it
// takes three bytes: E4 B8 80.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// Maps only ASCII letters, so the multibyte bytes of ideographs and the tone digits pass through
// unchanged, and the result does not depend on the locale.
std::string upper(std::string text)
{
    for (char& c : text)
        c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return text;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

// Syllables of the dialect's shape: initial, final, tone digit.
std::vector<std::string> makeReadings(int count, Random& random)
{
    // The empty initial gives syllables made of a final alone; 20 initials times 54 finals make
    // 1080 syllables.
    static const char* const initials[] = {"", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k",
                                           "ng", "h", "gw", "kw", "w", "z", "c", "s", "j"};
    static const char* const finals[] = {
        "aa", "aai", "aau", "aam", "aan", "aang", "aap", "aat", "aak", "ai", "au", "am", "an", "ang",
        "ap", "at", "ak", "e", "ei", "eu", "em", "eng", "ep", "ek", "i", "iu", "im", "in", "ing", "ip",
        "it", "ik", "o", "oi", "ou", "on", "ong", "ot", "ok", "u", "ui", "un", "ung", "ut", "uk", "oe",
        "oeng", "oek", "eoi", "eon", "eot", "yu", "yun", "yut"};
    std::vector<std::string> syllables;
    for (const char* initial : initials)
        for (const char* final : finals)
            syllables.push_back(std::string(initial) + final);
    std::vector<std::string> readings;
    // Each round adds 1080 syllables times six tones, 6480 readings; the default 3000 needs one
    // round, and a count of 7000 needs a second round with the suffix "r".
    for (int round = 0; int(readings.size()) < count; ++round) {
        // Past the syllables of the dialect, longer made-up ones keep readings distinct.
        const std::string suffix = round == 0 ? "" : std::string(std::size_t(round), 'r');
        for (const std::string& syllable : syllables)
            for (char tone = '1'; tone <= '6'; ++tone)
                readings.push_back(syllable + suffix + tone);
    }
    // Fisher–Yates shuffle with the seeded generator, so the readings kept after the resize are a
    // seed-dependent sample, not the first syllables in table order.
    for (std::size_t i = readings.size() - 1; i > 0; --i)
        std::swap(readings[i], readings[std::size_t(random.below(int(i + 1)))]);
    readings.resize(std::size_t(count));
    return readings;
}

// Characters in the order entries use them: the unified ideographs, some from
// outside the BMP mixed in.
class CharacterSource {
public:
    // Two percent of calls, and every call once the BMP counter has passed 0x9FFF, take the next
    // supplementary code point; the two counters only rise and cover disjoint ranges, so no code
    // point is returned twice and each group gets its own character.
    std::string next(Random& random)
    {
        if (random.chance(2) || bmp_ > 0x9FFF)
            return utf8(supplementary_++);
        return utf8(bmp_++);
    }

private:
    char32_t bmp_ = 0x4E00;
    char32_t supplementary_ = 0x20000;
};

// Characters are drawn at random, not in order, so they repeat freely; length counts characters,
// each three bytes in UTF-8.
std::string filler(Random& random, int length)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += utf8(char32_t(0x4E00 + random.below(0x9FA5 - 0x4E00)));
    return text;
}

std::string citation(const std::string& reading, const std::string& example)
{
    return "[" + reading + "（" + example + "）]";
}

// A tone of the reading's own pitch, filling about `bytes` as 16-bit PCM.
std::string recording(int index, int bytes)
{
    constexpr int kRate = 16000;
    // For 30000 bytes: (30000 - 44) / 2 = 14978 frames, just under a second at 16000 frames a
    // second; max keeps one frame when bytes is 44 or less.
    const int frames = std::max(1, (bytes - 44) / 2);
    // Pitches run from 180 to 679 Hz and repeat every 500 indexes.
    const double hertz = 180.0 + (index % 500);
    std::vector<float> samples(std::size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i) {
        // The amplitude ramps linearly over the first and last 400 frames (25 ms at 16000); frame
        // 100, for example, gets a factor of 0.25.
        const double fade = std::min(1.0, std::min(i, frames - i) / 400.0);
        samples[std::size_t(i)] = float(0.4 * fade * std::sin(2 * std::numbers::pi * hertz * i / kRate));
    }
    const QByteArray wav = encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, samples);
    return std::string(wav.constData(), std::size_t(wav.size()));
}

// One character and its readings in the order they were drawn; common is the index of the reading
// whose entry gets priority 1.
struct CharacterReadings {
    std::string character;
    std::vector<std::string> readings;
    std::size_t common = 0;
};

// For the third of three readings the meaning is 〔3〕, then 20 to 119 filler characters, then one
// citation each for readings 1 and 2, each in upper case 30 percent of the time.
BenchEntry makeEntry(const CharacterReadings& group, std::size_t which, const std::vector<std::string>& pool,
                     Random& random)
{
    BenchEntry entry;
    entry.character = group.character;
    entry.reading = group.readings[which];
    if (random.chance(1)) // now and then written with a capital
        entry.reading[0] = char(std::toupper(entry.reading[0]));
    // Three percent of entries leave priority unset (NULL); the rest get 1 for the common reading
    // and 0 otherwise.
    if (!random.chance(3))
        entry.priority = which == group.common ? 1 : 0;
    entry.meaning = "〔" + std::to_string(which + 1) + "〕" + filler(random, 20 + random.below(100)) + "。";
    for (std::size_t other = 0; other < group.readings.size(); ++other) {
        if (other != which) {
            const std::string& cited = group.readings[other];
            entry.meaning += "又读" + citation(random.chance(30) ? upper(cited) : cited, filler(random, 1)) + "。";
        }
    }
    if (random.chance(2)) // a reading the character has no entry for yet
        entry.meaning += "旧读" + citation(upper(pool[std::size_t(random.below(int(pool.size())))]), filler(random, 1));
    // Examples come out as text 70 percent of the time, empty 15 percent (0.3 × 0.5) and NULL the
    // remaining 15; the text starts and ends with the character.
    if (random.chance(70))
        entry.examples = group.character + filler(random, 1) + "，" + filler(random, 2) + group.character;
    else if (random.chance(50))
        entry.examples = "";
    if (random.chance(50))
        entry.excerpts = "《" + filler(random, 2) + "》：" + filler(random, 30 + random.below(200));
    // The reading is lowered here, so a capital from the step above never shows in this field.
    if (random.chance(40))
        entry.guangyun = filler(random, 2) + "切，" + lower(entry.reading);
    return entry;
}

// Characters are indexed by their lowered reading, at most 30 per reading in entry order, so
// capitalised entries and upper-case duplicates join the same list; the lookup by pool[i] needs no
// lowering because every pool reading is built from lower-case parts.
void addReadingRows(BenchDictionary& dictionary, const std::vector<std::string>& pool, int recordingBytes,
                    Random& random)
{
    std::unordered_map<std::string, std::vector<std::string>> charactersOf;
    for (const BenchEntry& entry : dictionary.entries) {
        std::vector<std::string>& list = charactersOf[lower(entry.reading)];
        if (list.size() < 30)
            list.push_back(entry.character);
    }
    for (std::size_t i = 0; i < pool.size(); ++i) {
        BenchReading reading;
        reading.reading = pool[i];
        reading.recording = recording(int(i), recordingBytes);
        // A reading that no entry uses gets an empty list string here, since operator[] inserts an
        // empty vector; otherwise the split is 70 percent list, about 20 percent empty (0.3 ×
        // 0.66) and about 10 percent NULL.
        if (random.chance(70)) {
            std::string list;
            for (const std::string& character : charactersOf[pool[i]])
                list += (list.empty() ? "" : "|") + character;
            reading.characters = list;
        } else if (random.chance(66)) {
            reading.characters = "";
        }
        if (random.chance(10))
            reading.intro = "口语音";
        dictionary.readings.push_back(std::move(reading));
    }
}

void addPhraseRules(BenchDictionary& dictionary, const std::vector<CharacterReadings>& groups, int count,
                    Random& random)
{
    // Pointers into groups stay valid only because groups is not changed while they are held.
    std::vector<const CharacterReadings*> polyphones;
    for (const CharacterReadings& group : groups) {
        if (group.readings.size() > 1)
            polyphones.push_back(&group);
    }
    // With no polyphones, rules use the first group; the caller skips this function when groups is
    // empty.
    if (polyphones.empty())
        polyphones.push_back(&groups.front());
    for (int i = 0; i < count; ++i) {
        const CharacterReadings& group = *polyphones[std::size_t(random.below(int(polyphones.size())))];
        // Phrases are 2 to 6 characters long, with the group's character at one random position
        // and random group characters in the rest.
        const int length = 2 + random.below(5);
        const int place = random.below(length);
        std::string phrase;
        for (int at = 0; at < length; ++at)
            phrase += at == place ? group.character : groups[std::size_t(random.below(int(groups.size())))].character;
        std::size_t which = std::size_t(random.below(int(group.readings.size())));
        // The common reading is never used when there is another; with three readings and common
        // 0, draws 0 and 1 both give reading 1 and draw 2 gives reading 2, so reading 1 comes
        // twice as often.
        if (which == group.common && group.readings.size() > 1)
            which = (which + 1) % group.readings.size();
        dictionary.phraseRules.push_back({group.character, phrase, group.readings[which]});
    }
}

std::string schema(const char* file)
{
    // Reads the whole file, in binary mode, from the compile-time directory TESSALY_SCHEMA_DIR.
    std::ifstream in(std::filesystem::path(TESSALY_SCHEMA_DIR) / file, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read the schema ") + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::span<const std::byte> bytesOf(const std::string& text)
{
    // Views the string's bytes without copying; the span holds only while the string lives
    // unchanged.
    return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

constexpr auto kScenario = "今日天气好。";
constexpr int kGap = 450;
constexpr auto kVersion = "1.4";

} // namespace

BenchDictionary generateBenchDictionary(const BenchDictionarySize& size)
{
    Random random(size.seed);
    // max keeps the pool non-empty, which the indexing by random.below below needs.
    const std::vector<std::string> pool = makeReadings(std::max(1, size.readings), random);
    CharacterSource characters;
    std::vector<CharacterReadings> groups;
    BenchDictionary dictionary;
    std::vector<BenchEntry> later; // polyphone readings added after the first pass

    // Both lists count, because later entries are appended before the trim; the last group can
    // overshoot by up to four readings plus duplicates.
    while (int(dictionary.entries.size() + later.size()) < size.entries) {
        CharacterReadings group{characters.next(random), {}, 0};
        const int roll = random.below(100);
        // Rolls 0–64 give one reading (65 percent), 65–89 two (25), 90–97 three (8) and 98–99 four
        // (2).
        const int count = roll < 65 ? 1 : roll < 90 ? 2 : roll < 98 ? 3 : 4;
        while (int(group.readings.size()) < count) {
            const std::string& reading = pool[std::size_t(random.below(int(pool.size())))];
            if (std::find(group.readings.begin(), group.readings.end(), reading) == group.readings.end())
                group.readings.push_back(reading);
            // When the pool holds fewer readings than count, the loop stops after one draw; with a
            // pool of one and count 3, the group keeps the single reading.
            if (pool.size() < std::size_t(count))
                break;
        }
        // Twenty percent of polyphones mark their second reading as common; the rest keep the
        // first.
        if (group.readings.size() > 1 && random.chance(20))
            group.common = 1;
        for (std::size_t which = 0; which < group.readings.size(); ++which) {
            BenchEntry entry = makeEntry(group, which, pool, random);
            std::optional<BenchEntry> duplicate;
            if (random.chance(1)) { // a duplicate, sometimes in another letter case
                duplicate = entry;
                if (random.chance(50))
                    duplicate->reading = upper(duplicate->reading);
            }
            (which > 0 && random.chance(10) ? later : dictionary.entries).push_back(std::move(entry));
            if (duplicate)
                later.push_back(std::move(*duplicate));
        }
        if (group.readings.size() > 1)
            dictionary.polyphones.push_back(group.character);
        groups.push_back(std::move(group));
    }
    dictionary.entries.insert(dictionary.entries.end(), later.begin(), later.end());
    // Trimming cuts from the end, where the later readings and duplicates sit; a size of zero or
    // less leaves no entries and no groups.
    dictionary.entries.resize(std::size_t(std::max(0, size.entries)));

    // Reading rows come after the final entries, because their character lists are built from
    // them.
    addReadingRows(dictionary, pool, size.recordingBytes, random);
    if (!groups.empty())
        addPhraseRules(dictionary, groups, size.phraseRules, random);
    return dictionary;
}

void writeBenchDictionary(const BenchDictionary& dictionary, const std::string& sqlitePath)
{
    // std::filesystem::remove returns false without throwing when a file is absent, so a first run
    // passes; the sidecar files go too, so create starts without leftovers beside the path.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(sqlitePath + suffix);
    SqliteFile file = SqliteFile::create(sqlitePath);
    file.exec(schema("sqlite.sql"));
    // All inserts share one transaction, committed at the end.
    file.exec("begin");

    SqliteStatement entry = file.prepare("insert into zidian1 (xin, pinyin, yx, yi, li, kx, gy) values (?, ?, ?, ?, ?, ?, ?)");
    const auto bindOptional = [](SqliteStatement& statement, int index, const std::optional<std::string>& text) {
        text ? statement.bind(index, *text) : statement.bindNull(index);
    };
    for (const BenchEntry& row : dictionary.entries) {
        // Every parameter is bound again for each row, because run clears the bindings, and a
        // parameter left unbound would insert NULL.
        entry.bind(1, row.character).bind(2, row.reading).bind(4, row.meaning);
        row.priority ? entry.bind(3, std::int64_t(*row.priority)) : entry.bindNull(3);
        bindOptional(entry, 5, row.examples);
        bindOptional(entry, 6, row.excerpts);
        bindOptional(entry, 7, row.guangyun);
        entry.run();
    }
    SqliteStatement reading = file.prepare("insert into zidian2 (yin, du, xin, intro) values (?, ?, ?, ?)");
    for (const BenchReading& row : dictionary.readings) {
        reading.bind(1, row.reading).bindBlob(2, bytesOf(row.recording));
        bindOptional(reading, 3, row.characters);
        bindOptional(reading, 4, row.intro);
        reading.run();
    }
    SqliteStatement rule = file.prepare("insert into zidian3 (xin, ci, yin) values (?, ?, ?)");
    for (const BenchPhraseRule& row : dictionary.phraseRules)
        rule.bind(1, row.character).bind(2, row.phrase).bind(3, row.reading).run();
    file.prepare("insert into config (ver, qinjin, slee) values (?, ?, ?)")
        .bind(1, kVersion).bind(2, kScenario).bind(3, std::int64_t(kGap)).run();
    // analyze runs after the commit so statistics cover all rows.
    file.exec("commit; analyze");
}

void writeBenchDictionaryToTestServer(const BenchDictionary& dictionary, const std::string& database)
{
    {
        PgConnection server = PgConnection::connect(PgConnection::testServerConninfo("postgres"));
        const std::string name = server.quotedIdentifier(database);
        // with (force) ends other sessions on the old database, which would otherwise block the
        // drop.
        server.exec("drop database if exists " + name + " with (force)");
        // template0 lets the new database take an encoding that may differ from template1's.
        server.exec("create database " + name + " encoding 'UTF8' template template0");
    }
    PgConnection connection = PgConnection::connect(PgConnection::testServerConninfo(database));
    connection.exec(schema("postgres.sql"));
    connection.exec(schema("postgres-keys.sql"));
    copyBenchDictionaryRows(dictionary, connection);
    connection.exec("analyze");
}

void copyBenchDictionaryRows(const BenchDictionary& dictionary, PgConnection& connection)
{
    // The four copies share one transaction, committed only after all have finished.
    connection.exec("begin");
    const auto optional = [](PgCopyIn& copy, const std::optional<std::string>& text) {
        text ? copy.text(*text) : copy.null();
    };
    // Each PgCopyIn must finish before the next starts, since the connection runs one COPY at a
    // time; every row gives its seven values in exactly this column order.
    PgCopyIn entries(connection, "zidian1", {"xin", "pinyin", "yx", "yi", "li", "kx", "gy"});
    for (const BenchEntry& row : dictionary.entries) {
        entries.beginRow().text(row.character).text(row.reading);
        // Priority goes as a smallint, and as NULL when unset.
        row.priority ? entries.int16(std::int16_t(*row.priority)) : entries.null();
        entries.text(row.meaning);
        optional(entries, row.examples);
        optional(entries, row.excerpts);
        optional(entries, row.guangyun);
    }
    entries.finish();
    PgCopyIn readings(connection, "zidian2", {"yin", "du", "xin", "intro"});
    for (const BenchReading& row : dictionary.readings) {
        readings.beginRow().text(row.reading).bytes(bytesOf(row.recording));
        optional(readings, row.characters);
        optional(readings, row.intro);
    }
    readings.finish();
    PgCopyIn rules(connection, "zidian3", {"xin", "ci", "yin"});
    for (const BenchPhraseRule& row : dictionary.phraseRules)
        rules.beginRow().text(row.character).text(row.phrase).text(row.reading);
    rules.finish();
    PgCopyIn config(connection, "config", {"ver", "qinjin", "slee"});
    config.beginRow().text(kVersion).text(kScenario).int16(kGap);
    config.finish();
    connection.exec("commit");
}

} // namespace tessaly::bench
