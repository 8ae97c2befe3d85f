// The fonts of the component model as system fonts, made once per name, height and weight and kept while the
// widgetset lives (a form switches between a handful of fonts, for example when a label turns bold).
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <tuple>

#include "platform/ui/Graphics.h"
#include "platform/ui/win32/GdiHandles.h"

namespace ui::win32 {

// A colour of the model as the system's COLORREF: both are 0x00BBGGRR.
inline COLORREF colorRef(Color color) {
    return static_cast<COLORREF>(color & 0x00FFFFFF);
}

// Fonts are asked for from the user-interface thread and from pictures drawn on the DICOM fetch thread.
class FontCache {
public:
    // The system font for `font`; owned by the cache. The font's colour is not part of it.
    HFONT get(const Font& font);

    // Width in pixels of `text` drawn in `font` (measured on the screen).
    int textWidth(const Font& font, const platform::UString& text);
    // The font's cell height (tmHeight plus its external leading), measured on the screen.
    int lineHeight(const Font& font);

private:
    using Key = std::tuple<platform::UString, int, bool>;
    std::mutex lock_;
    std::map<Key, GdiObject<HFONT>> fonts_;
};

}  // namespace ui::win32
