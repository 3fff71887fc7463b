/*
 * Compares two nullable texts code unit by code unit after ASCII lowercasing; a null on either
 * side, or unequal lengths, never matches.
 */
#include "maintenance/TextKeys.h"

namespace tessaly {

bool sameKey(const NullableText& a, const NullableText& b)
{
    if (!a || !b || a->size() != b->size())
        return false;
    for (qsizetype i = 0; i < a->size(); ++i) {
        if (asciiLower(a->at(i).unicode()) != asciiLower(b->at(i).unicode()))
            return false;
    }
    return true;
}

} // namespace tessaly
