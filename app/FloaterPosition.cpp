#include "app/FloaterPosition.h"

namespace app {

int placeFloaterEdge(const platform::UString& stored, int screenExtent, int floaterExtent) {
    int edge = platform::parseInt(stored).value_or(screenExtent / 2 - floaterExtent / 2);
    if (edge + floaterExtent > screenExtent) edge = screenExtent - floaterExtent;
    return edge;
}

}  // namespace app
