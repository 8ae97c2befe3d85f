#include "platform/ui/win32/FontCache.h"

#include <algorithm>

#include "platform/win32/WideText.h"

namespace ui::win32 {

HFONT FontCache::get(const Font& font) {
    Key key{font.name, font.height, font.bold};
    std::lock_guard hold(lock_);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();

    LOGFONTW description{};
    // A negative height asks for the character height, which is what the model's font height is.
    description.lfHeight = -font.height;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // The face name is cut to what LOGFONT holds, keeping its terminating null.
    const std::size_t length = std::min<std::size_t>(font.name.size(), LF_FACESIZE - 1);
    std::copy_n(platform::win32::wide(font.name), length, description.lfFaceName);

    GdiObject<HFONT> created(CreateFontIndirectW(&description));
    // Without the font the system's own serves; drawing must go on.
    HFONT handle = created != nullptr ? created.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (created != nullptr) fonts_.emplace(std::move(key), std::move(created));
    return handle;
}

int FontCache::textWidth(const Font& font, const platform::UString& text) {
    ScreenDc screen;
    Selection selected(screen.get(), get(font));
    SIZE size{};
    if (!GetTextExtentPoint32W(screen.get(), platform::win32::wide(text), static_cast<int>(text.size()), &size)) {
        return 0;
    }
    return size.cx;
}

int FontCache::lineHeight(const Font& font) {
    ScreenDc screen;
    Selection selected(screen.get(), get(font));
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(screen.get(), &metrics)) return font.height;
    return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace ui::win32
