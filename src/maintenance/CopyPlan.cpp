#include "maintenance/CopyPlan.h"

#include "base/Text.h"

#include <QHash>

#include <algorithm>
#include <initializer_list>

namespace tessaly::sync {

namespace {

// Marks a NULL column in a key; no text length starts with it.
constexpr char16_t kNullColumn = 0xFFFF;

// The lookup key of a row: its folded key columns, each preceded by its length
// so that no two different column lists join to the same text. NULL matches
// NULL, so that a row with a NULL key is copied once, not again on every run.
QString lookupKey(std::initializer_list<const NullableText*> columns)
{
    QString key;
    for (const NullableText* column : columns) {
        if (!column->has_value()) {
            key.append(QChar(kNullColumn));
            continue;
        }
        const QString folded = asciiFolded(**column);
        const qsizetype length = folded.size();
        key.append(QChar(char16_t(length >> 16)));
        key.append(QChar(char16_t(length & 0xffff)));
        key.append(folded);
    }
    return key;
}

// Where a key's rows go: an existing target row or a row the plan adds.
struct Slot {
    qsizetype index = 0; // into the target rows or into the plan's inserts
    bool isInsert = false;
};

// The copy of one table. `Rules` gives the table's key, whether a found row is
// written, the columns written, and whether two rows differ in those columns.
template <class Row, class Rules>
TablePlan<Row> plan(const std::vector<Row>& source, const std::vector<Row>& target, const Rules& rules)
{
    TablePlan<Row> result;
    QHash<QString, Slot> firstRows;
    firstRows.reserve(qsizetype(target.size() + source.size()));
    for (qsizetype i = 0; i < qsizetype(target.size()); ++i) {
        const QString key = rules.key(target[i]);
        auto found = firstRows.find(key);
        if (found == firstRows.end())
            firstRows.insert(key, Slot{i, false});
        else if (target[i].id < target[found->index].id)
            found->index = i;
    }

    // Target rows reached by the source, with their values as they will end.
    QHash<qsizetype, PlannedWrite<Row>> reached;
    for (const Row& row : source) {
        const QString key = rules.key(row);
        const auto found = firstRows.constFind(key);
        if (found == firstRows.constEnd()) {
            ++result.counted;
            firstRows.insert(key, Slot{qsizetype(result.inserts.size()), true});
            result.inserts.push_back({rules.inserted(row), 1});
            continue;
        }
        if (!Rules::kFoundIsWritten)
            continue;
        ++result.counted;
        PlannedWrite<Row>* write = nullptr;
        if (found->isInsert) {
            write = &result.inserts[found->index];
        } else {
            auto it = reached.find(found->index);
            if (it == reached.end())
                it = reached.insert(found->index, {target[found->index], 0});
            write = &*it;
        }
        rules.write(write->values, row);
        ++write->sourceRows;
    }

    for (auto it = reached.cbegin(); it != reached.cend(); ++it)
        if (rules.differs(it->values, target[it.key()]))
            result.updates.push_back(*it);
    std::sort(result.updates.begin(), result.updates.end(),
              [](const auto& a, const auto& b) { return a.values.id < b.values.id; });
    return result;
}

// Tables whose rows are copied whole: a new row takes every value of its
// source row, a found row every value but its own id.
template <class Row>
struct WholeRowRules {
    static Row inserted(Row row)
    {
        row.id = 0;
        return row;
    }
    static void write(Row& into, const Row& from)
    {
        const qint64 id = into.id;
        into = from;
        into.id = id;
    }
    static bool differs(const Row& planned, const Row& stored) { return planned != stored; }
};

struct Zidian1Rules : WholeRowRules<EntryRow> {
    static constexpr bool kFoundIsWritten = false;
    QString key(const EntryRow& row) const { return lookupKey({&row.character, &row.reading}); }
};

struct Zidian2Rules {
    static constexpr bool kFoundIsWritten = true;
    Zidian2Options options;
    QString key(const ReadingRow& row) const { return lookupKey({&row.reading}); }
    ReadingRow inserted(const ReadingRow& row) const
    {
        ReadingRow values;
        write(values, row);
        return values;
    }
    void write(ReadingRow& into, const ReadingRow& from) const
    {
        into.characters = from.characters;
        into.reading = from.reading;
        into.intro = from.intro;
        if (options.copyRecordings)
            into.recording = from.recording;
    }
    bool differs(const ReadingRow& planned, const ReadingRow& stored) const
    {
        if (options.copyRecordings && (!options.targetRecordingsLoaded || planned.recording != stored.recording))
            return true;
        return planned.characters != stored.characters || planned.reading != stored.reading || planned.intro != stored.intro;
    }
};

struct Zidian3Rules : WholeRowRules<PhraseRuleRow> {
    static constexpr bool kFoundIsWritten = true;
    QString key(const PhraseRuleRow& row) const { return lookupKey({&row.character, &row.phrase, &row.reading}); }
};

struct ConfigRules : WholeRowRules<ConfigRow> {
    static constexpr bool kFoundIsWritten = true;
    // One key for every row: the lookup reads the whole table.
    static QString key(const ConfigRow&) { return QString(); }
};

} // namespace

TablePlan<EntryRow> planZidian1(const std::vector<EntryRow>& source, const std::vector<EntryRow>& target)
{
    return plan(source, target, Zidian1Rules{});
}

TablePlan<ReadingRow> planZidian2(const std::vector<ReadingRow>& source, const std::vector<ReadingRow>& target,
                                  Zidian2Options options)
{
    return plan(source, target, Zidian2Rules{options});
}

TablePlan<PhraseRuleRow> planZidian3(const std::vector<PhraseRuleRow>& source, const std::vector<PhraseRuleRow>& target)
{
    return plan(source, target, Zidian3Rules{});
}

TablePlan<ConfigRow> planConfig(const std::vector<ConfigRow>& source, const std::vector<ConfigRow>& target)
{
    return plan(source, target, ConfigRules{});
}

} // namespace tessaly::sync
