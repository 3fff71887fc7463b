#pragma once

#include "maintenance/TextKeys.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace tessaly {

// Finds, in one pass over a meaning text, every reading of a fixed set that the
// text cites: the reading occurs without regard to ASCII case, not right after
// an ASCII letter and not right before an ASCII digit, so a1 is not cited by
// ka1, ngai1 or a12. A multi-pattern automaton (Aho-Corasick) over the
// case-folded readings, so the cost is one walk of the text however many
// readings there are.
class ReadingCitationScanner {
public:
    // `readings` are distinct, non-empty and already case-folded (asciiFolded);
    // their positions in this list are the numbers the scan reports.
    explicit ReadingCitationScanner(const std::vector<QString>& readings);

    // Calls `cited(n)` for each reading n cited in `text`, once per reading,
    // in the order of the first place it is cited.
    template <typename Visit>
    void scan(QStringView text, Visit&& cited);

private:
    struct Node {
        std::vector<std::pair<char16_t, int>> children; // sorted by character
        int fallback = 0;  // longest proper suffix that is also a path
        int reading = -1;  // the reading spelt by this path, if any
        int nextMatch = -1; // nearest node on the fallback chain that spells a reading
        int depth = 0;
    };

    int child(int node, char16_t c) const;
    int addChild(int node, char16_t c);
    void link();
    static bool isCitationAt(QStringView text, qsizetype start, qsizetype end);

    std::vector<Node> nodes_;
    std::vector<int> rootChildren_; // dense: most characters of a meaning text fail at the root
    std::vector<qsizetype> lastSeenIn_; // per reading: the scan that last reported it
    qsizetype scanNumber_ = 0;
};

template <typename Visit>
void ReadingCitationScanner::scan(QStringView text, Visit&& cited)
{
    ++scanNumber_;
    int state = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t folded = asciiLower(text[i].unicode());
        int next = -1;
        while (state != 0 && (next = child(state, folded)) < 0)
            state = nodes_[std::size_t(state)].fallback;
        state = state != 0 ? next : rootChildren_[folded];
        if (state < 0)
            state = 0;
        for (int hit = nodes_[std::size_t(state)].reading >= 0 ? state : nodes_[std::size_t(state)].nextMatch;
             hit >= 0; hit = nodes_[std::size_t(hit)].nextMatch) {
            const Node& node = nodes_[std::size_t(hit)];
            if (lastSeenIn_[std::size_t(node.reading)] == scanNumber_
                || !isCitationAt(text, i + 1 - node.depth, i + 1))
                continue;
            lastSeenIn_[std::size_t(node.reading)] = scanNumber_;
            cited(node.reading);
        }
    }
}

} // namespace tessaly
