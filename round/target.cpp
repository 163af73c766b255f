/*
 * Counts the catalogue codes in the map's first row; a short map or negative column count just
 * shortens the scan.
 */
#include "round/target.h"

#include <algorithm>

int BallTarget::TopRowTotal(std::span<const int32_t> map, int catalogueSize, int columns) {
    const size_t cells = std::min(map.size(), static_cast<size_t>(std::max(columns, 0)));
    int total = 0;
    for (size_t c = 0; c < cells; ++c)
        if (map[c] >= 0 && map[c] < catalogueSize) ++total;
    return total;
}
