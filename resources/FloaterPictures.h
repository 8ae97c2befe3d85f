// The floater's small pictures, drawn in code: the three notification-area images and the go-to button's glyph.
#pragma once

#include "platform/ui/Graphics.h"

namespace resources {

// 16 by 16: a light bulb that is off (image 0), lit with yellow rays (image 1), crossed out by a red X (image 2).
ui::Bitmap unlitBulbPicture();
ui::Bitmap litBulbPicture();
ui::Bitmap crossedBulbPicture();

// 16 by 16: a green arrow into a record card, for "Gå till Tessel32".
ui::Bitmap goToRecordSystemGlyph();

}  // namespace resources
