/*
 * Gives a slow in-memory reference for the table copy. copyRowByRow passes each source row through
 * copyOne, which finds the lowest-id target row matching the key under asciiFolded comparison and
 * then adds, overwrites or skips it. applyPlan replays a TablePlan, first its updates by id and
 * then its inserts with fresh ids. Both use the same writer for each table, and that writer
 * decides which columns a copy carries, so their results can be compared directly.
 */
#include "support/CopyReference.h"

#include "base/Text.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tessaly::test {

using namespace tessaly::sync;

namespace {

// NULL matches NULL; texts match as the databases compare them.
bool matches(const NullableText& a, const NullableText& b)
{
    // When either side is null, the two match only if both are null, so a null key never matches a
    // text.
    if (!a || !b)
        return !a && !b;
    return asciiFolded(*a) == asciiFolded(*b);
}

template <class Row>
qint64 nextId(const std::vector<Row>& table)
{
    // Starting at 0 gives id 1 for an empty table; ids 3 and 7 give 8, so gaps below the highest
    // id are never reused.
    qint64 highest = 0;
    for (const Row& row : table)
        highest = std::max(highest, row.id);
    return highest + 1;
}

// The first row by id that `isMatch` accepts, or null.
template <class Row>
Row* firstMatch(std::vector<Row>& table, const std::function<bool(const Row&)>& isMatch)
{
    // Choosing by lowest id rather than by position in the vector makes the result independent of
    // how the rows are ordered.
    Row* first = nullptr;
    for (Row& row : table)
        if (isMatch(row) && (!first || row.id < first->id))
            first = &row;
    return first;
}

// One source row: found rows are written by `write` when `writeFound`; a new
// row starts empty and takes `write` too. Returns whether the row counts.
template <class Row>
bool copyOne(std::vector<Row>& target, const Row& source, const std::function<bool(const Row&)>& isMatch,
             bool writeFound, const std::function<void(Row&, const Row&)>& write)
{
    Row* found = firstMatch(target, isMatch);
    // Entries pass writeFound false, so an existing match stays untouched and is not counted; the
    // other tables overwrite it and count it.
    if (found && !writeFound)
        return false;
    if (!found) {
        Row added;
        added.id = nextId(target);
        target.push_back(added);
        // The pointer is taken after push_back, because the push may move the vector's elements.
        found = &target.back();
    }
    write(*found, source);
    return true;
}

void writeZidian1(EntryRow& into, const EntryRow& from)
{
    // The whole row is copied except its id, so the target keeps its own numbering.
    const qint64 id = into.id;
    into = from;
    into.id = id;
}

void writeZidian3(PhraseRuleRow& into, const PhraseRuleRow& from)
{
    // Only the content columns are copied; the target row's id is kept.
    into.character = from.character;
    into.phrase = from.phrase;
    into.reading = from.reading;
}

void writeConfig(ConfigRow& into, const ConfigRow& from)
{
    into.scenarioText = from.scenarioText;
    into.version = from.version;
    into.gap = from.gap;
}

std::function<void(ReadingRow&, const ReadingRow&)> zidian2Writer(bool copyRecordings)
{
    return [copyRecordings](ReadingRow& into, const ReadingRow& from) {
        into.characters = from.characters;
        into.reading = from.reading;
        into.intro = from.intro;
        // Without copyRecordings, a found row keeps its recording and a new row keeps the default
        // one.
        if (copyRecordings)
            into.recording = from.recording;
    };
}

template <class Row>
void apply(std::vector<Row>& target, const TablePlan<Row>& plan, const std::function<void(Row&, const Row&)>& write)
{
    for (const auto& update : plan.updates) {
        const auto row = std::find_if(target.begin(), target.end(),
                                      [&](const Row& r) { return r.id == update.values.id; });
        // An update whose id the target lacks means the plan and the table disagree, so the test
        // stops with an exception.
        if (row == target.end())
            throw std::logic_error("the plan updates a row the target does not have");
        write(*row, update.values);
    }
    for (const auto& insert : plan.inserts) {
        // Each insert sees the ids given to earlier inserts: with a highest id of 5, two inserts
        // get 6 and 7.
        Row added;
        added.id = nextId(target);
        write(added, insert.values);
        target.push_back(added);
    }
}

} // namespace

qint64 copyRowByRow(std::vector<EntryRow>& target, const std::vector<EntryRow>& source)
{
    qint64 counted = 0;
    for (const EntryRow& row : source) {
        const auto isMatch = [&](const EntryRow& t) {
            return matches(t.character, row.character) && matches(t.reading, row.reading);
        };
        // An entry is matched on character and reading together.
        counted += copyOne<EntryRow>(target, row, isMatch, false, writeZidian1);
    }
    return counted;
}

qint64 copyRowByRow(std::vector<ReadingRow>& target, const std::vector<ReadingRow>& source, bool copyRecordings)
{
    qint64 counted = 0;
    for (const ReadingRow& row : source) {
        // A reading is matched on the reading alone, and an existing one is overwritten.
        const auto isMatch = [&](const ReadingRow& t) { return matches(t.reading, row.reading); };
        counted += copyOne<ReadingRow>(target, row, isMatch, true, zidian2Writer(copyRecordings));
    }
    return counted;
}

qint64 copyRowByRow(std::vector<PhraseRuleRow>& target, const std::vector<PhraseRuleRow>& source)
{
    qint64 counted = 0;
    for (const PhraseRuleRow& row : source) {
        const auto isMatch = [&](const PhraseRuleRow& t) {
            return matches(t.character, row.character) && matches(t.phrase, row.phrase) && matches(t.reading, row.reading);
        };
        counted += copyOne<PhraseRuleRow>(target, row, isMatch, true, writeZidian3);
    }
    return counted;
}

qint64 copyRowByRow(std::vector<ConfigRow>& target, const std::vector<ConfigRow>& source)
{
    qint64 counted = 0;
    for (const ConfigRow& row : source)
        counted += copyOne<ConfigRow>(target, row, [](const ConfigRow&) { return true; }, true, writeConfig);
    return counted;
}

void applyPlan(std::vector<EntryRow>& target, const TablePlan<EntryRow>& plan)
{
    apply<EntryRow>(target, plan, writeZidian1);
}

void applyPlan(std::vector<ReadingRow>& target, const TablePlan<ReadingRow>& plan, bool copyRecordings)
{
    apply<ReadingRow>(target, plan, zidian2Writer(copyRecordings));
}

void applyPlan(std::vector<PhraseRuleRow>& target, const TablePlan<PhraseRuleRow>& plan)
{
    apply<PhraseRuleRow>(target, plan, writeZidian3);
}

void applyPlan(std::vector<ConfigRow>& target, const TablePlan<ConfigRow>& plan)
{
    apply<ConfigRow>(target, plan, writeConfig);
}

} // namespace tessaly::test
