// Where the floater goes on the main screen.
#pragma once

#include "platform/Text.h"

namespace app {

// The range a stored edge is held to before anything is added to it: the signed 16 bits in which Windows hands
// window positions around (WM_MOVE carries them so), far beyond any real desktop of monitors. A value beyond it was
// not left by a floater on a screen; held to the range, it can have the floater's size or a drag's movement added
// without leaving the range of an int.
constexpr int kLowestStoredEdge = -32768;
constexpr int kHighestStoredEdge = 32767;

// One axis of the placement: the stored edge when it is a whole number (held to the range above), else centred
// (both halves whole-numbered); then pulled back so that the far edge does not pass the screen's. Nothing stops a
// negative edge: a floater left partly above or left of the main screen comes back there.
int placeFloaterEdge(const platform::UString& stored, int screenExtent, int floaterExtent);

}  // namespace app
