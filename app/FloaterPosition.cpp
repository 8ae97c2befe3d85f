#include "app/FloaterPosition.h"

#include <algorithm>

namespace app {

int placeFloaterEdge(const platform::UString& stored, int screenExtent, int floaterExtent) {
    const std::optional<int> storedEdge = platform::parseInt(stored);
    int edge = storedEdge ? std::clamp(*storedEdge, kLowestStoredEdge, kHighestStoredEdge)
                          : screenExtent / 2 - floaterExtent / 2;
    if (edge + floaterExtent > screenExtent) edge = screenExtent - floaterExtent;
    return edge;
}

}  // namespace app
