#include "support/CopyReference.h"

#include "base/Text.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tessaly::test {

using namespace tessaly::sync;

namespace {

// NULL matches NULL; texts match as the databases compare them.
bool matches(const Text& a, const Text& b)
{
    if (!a || !b)
        return !a && !b;
    return asciiFolded(*a) == asciiFolded(*b);
}

template <class Row>
qint64 nextId(const std::vector<Row>& table)
{
    qint64 highest = 0;
    for (const Row& row : table)
        highest = std::max(highest, row.id);
    return highest + 1;
}

// The first row by id that `isMatch` accepts, or null.
template <class Row>
Row* firstMatch(std::vector<Row>& table, const std::function<bool(const Row&)>& isMatch)
{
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
    if (found && !writeFound)
        return false;
    if (!found) {
        Row added;
        added.id = nextId(target);
        target.push_back(added);
        found = &target.back();
    }
    write(*found, source);
    return true;
}

void writeZidian1(Zidian1Row& into, const Zidian1Row& from)
{
    const qint64 id = into.id;
    into = from;
    into.id = id;
}

void writeZidian3(Zidian3Row& into, const Zidian3Row& from)
{
    into.xin = from.xin;
    into.ci = from.ci;
    into.yin = from.yin;
}

void writeConfig(ConfigRow& into, const ConfigRow& from)
{
    into.qinjin = from.qinjin;
    into.ver = from.ver;
    into.slee = from.slee;
}

std::function<void(Zidian2Row&, const Zidian2Row&)> zidian2Writer(bool copyRecordings)
{
    return [copyRecordings](Zidian2Row& into, const Zidian2Row& from) {
        into.xin = from.xin;
        into.yin = from.yin;
        into.intro = from.intro;
        if (copyRecordings)
            into.du = from.du;
    };
}

template <class Row>
void apply(std::vector<Row>& target, const TablePlan<Row>& plan, const std::function<void(Row&, const Row&)>& write)
{
    for (const auto& update : plan.updates) {
        const auto row = std::find_if(target.begin(), target.end(),
                                      [&](const Row& r) { return r.id == update.values.id; });
        if (row == target.end())
            throw std::logic_error("the plan updates a row the target does not have");
        write(*row, update.values);
    }
    for (const auto& insert : plan.inserts) {
        Row added;
        added.id = nextId(target);
        write(added, insert.values);
        target.push_back(added);
    }
}

} // namespace

qint64 copyRowByRow(std::vector<Zidian1Row>& target, const std::vector<Zidian1Row>& source)
{
    qint64 counted = 0;
    for (const Zidian1Row& row : source) {
        const auto isMatch = [&](const Zidian1Row& t) {
            return matches(t.xin, row.xin) && matches(t.pinyin, row.pinyin);
        };
        counted += copyOne<Zidian1Row>(target, row, isMatch, false, writeZidian1);
    }
    return counted;
}

qint64 copyRowByRow(std::vector<Zidian2Row>& target, const std::vector<Zidian2Row>& source, bool copyRecordings)
{
    qint64 counted = 0;
    for (const Zidian2Row& row : source) {
        const auto isMatch = [&](const Zidian2Row& t) { return matches(t.yin, row.yin); };
        counted += copyOne<Zidian2Row>(target, row, isMatch, true, zidian2Writer(copyRecordings));
    }
    return counted;
}

qint64 copyRowByRow(std::vector<Zidian3Row>& target, const std::vector<Zidian3Row>& source)
{
    qint64 counted = 0;
    for (const Zidian3Row& row : source) {
        const auto isMatch = [&](const Zidian3Row& t) {
            return matches(t.xin, row.xin) && matches(t.ci, row.ci) && matches(t.yin, row.yin);
        };
        counted += copyOne<Zidian3Row>(target, row, isMatch, true, writeZidian3);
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

void applyPlan(std::vector<Zidian1Row>& target, const TablePlan<Zidian1Row>& plan)
{
    apply<Zidian1Row>(target, plan, writeZidian1);
}

void applyPlan(std::vector<Zidian2Row>& target, const TablePlan<Zidian2Row>& plan, bool copyRecordings)
{
    apply<Zidian2Row>(target, plan, zidian2Writer(copyRecordings));
}

void applyPlan(std::vector<Zidian3Row>& target, const TablePlan<Zidian3Row>& plan)
{
    apply<Zidian3Row>(target, plan, writeZidian3);
}

void applyPlan(std::vector<ConfigRow>& target, const TablePlan<ConfigRow>& plan)
{
    apply<ConfigRow>(target, plan, writeConfig);
}

} // namespace tessaly::test
