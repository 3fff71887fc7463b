/*
 * Returns entry positions ordered by id, leaving the rows themselves where they are.
 */
#include "maintenance/EntryOrder.h"

#include <algorithm>
#include <numeric>

namespace tessaly {

std::vector<std::size_t> indexesById(const std::vector<EntryRow>& entries)
{
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // stable_sort keeps entries with equal ids in their given order.
    std::stable_sort(order.begin(), order.end(),
                     [&entries](std::size_t a, std::size_t b) { return entries[a].id < entries[b].id; });
    return order;
}

} // namespace tessaly
