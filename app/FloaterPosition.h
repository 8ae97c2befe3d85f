// Where the floater goes on the main screen.
#pragma once

#include "platform/Text.h"

namespace app {

// One axis of the placement: the stored edge when it is a whole number, else centred (both halves whole-numbered);
// then pulled back so that the far edge does not pass the screen's. Nothing stops a negative edge: a floater left
// partly above or left of the main screen comes back there.
int placeFloaterEdge(const platform::UString& stored, int screenExtent, int floaterExtent);

}  // namespace app
