/*
 * Builds the automaton that the scan template walks. The constructor lays each reading down as a
 * path of UTF-16 units from the root and marks the path's end with the reading's number; link then
 * sets the fallback and nextMatch links. The root's children are held twice, in its sorted list
 * and in the dense 65536-slot rootChildren_ that child reads for node 0. lastSeenIn_ starts at 0,
 * below any scan number, so no reading counts as reported before the first scan.
 */
#include "maintenance/ReadingCitationScanner.h"

#include <algorithm>
#include <deque>

namespace tessaly {

ReadingCitationScanner::ReadingCitationScanner(const std::vector<QString>& readings)
    : nodes_(1), rootChildren_(0x10000, -1), lastSeenIn_(readings.size(), 0)
{
    for (std::size_t n = 0; n < readings.size(); ++n) {
        int node = 0;
        for (const QChar ch : readings[n]) {
            const int existing = child(node, ch.unicode());
            node = existing >= 0 ? existing : addChild(node, ch.unicode());
        }
        // The readings must be distinct: a repeat would overwrite the earlier number on the same
        // node.
        nodes_[std::size_t(node)].reading = int(n);
    }
    link();
}

int ReadingCitationScanner::child(int node, char16_t c) const
{
    if (node == 0)
        return rootChildren_[c];
    const auto& children = nodes_[std::size_t(node)].children;
    // The pair (c, -1) sorts before any (c, node) with node >= 0, so lower_bound lands on c's
    // entry when there is one.
    const auto it = std::lower_bound(children.begin(), children.end(), std::make_pair(c, -1));
    return it != children.end() && it->first == c ? it->second : -1;
}

int ReadingCitationScanner::addChild(int node, char16_t c)
{
    const int created = int(nodes_.size());
    Node fresh;
    fresh.depth = nodes_[std::size_t(node)].depth + 1;
    nodes_.push_back(fresh);
    auto& children = nodes_[std::size_t(node)].children;
    // Inserting at the lower bound keeps the children sorted for the binary search in child.
    children.insert(std::lower_bound(children.begin(), children.end(), std::make_pair(c, -1)), {c, created});
    if (node == 0)
        rootChildren_[c] = created;
    return created;
}

void ReadingCitationScanner::link()
{
    // Breadth first, so every shorter path has its fallback before the longer ones.
    std::deque<int> queue;
    for (const auto& [c, node] : nodes_[0].children)
        queue.push_back(node);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (const auto& [c, next] : nodes_[std::size_t(node)].children) {
            int fallback = nodes_[std::size_t(node)].fallback;
            // Climbs the parent's fallback chain to the longest suffix that extends by c. For
            // readings "ai" and "i", the node for "ai" falls back to "i".
            int target = child(fallback, c);
            while (fallback != 0 && target < 0) {
                fallback = nodes_[std::size_t(fallback)].fallback;
                target = child(fallback, c);
            }
            Node& linked = nodes_[std::size_t(next)];
            linked.fallback = target >= 0 ? target : 0;
            const Node& suffix = nodes_[std::size_t(linked.fallback)];
            // Skips fallback nodes that spell no reading, so the scan's hit loop visits only
            // matches.
            linked.nextMatch = suffix.reading >= 0 ? linked.fallback : suffix.nextMatch;
            queue.push_back(next);
        }
    }
}

bool ReadingCitationScanner::isCitationAt(QStringView text, qsizetype start, qsizetype end)
{
    // The start == 0 and end == size tests keep both reads in range. "a1" fails in "ka1" on the
    // 'k' before it and in "a12" on the '2' after it.
    return (start == 0 || !isAsciiLetter(text[start - 1].unicode()))
        && (end == text.size() || !isAsciiDigit(text[end].unicode()));
}

} // namespace tessaly
