/*
 * Paints each kind of control from its model into a device context. paintControl tries the kinds
 * one by one with dynamic_cast and hands the first match to its painter, or fills a plain surface
 * in the control's colour. Each painter fills its whole rectangle first, then draws frames,
 * bevels, text and pictures on top. Frames drawn with adjusting flags shrink the rectangle, so
 * later steps land inside them. What only the window knows, a held button and a list's first shown
 * row, arrives in PaintState; fonts come from the shared FontCache, and listItemHeight gives the
 * row step that paintListBox uses.
 */
#include "platform/ui/win32/ControlPainting.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/win32/Pictures.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

using platform::win32::wide;

namespace {

// Counted once in the glyph-and-caption width and again where the caption starts, so the caption
// begins this far right of the glyph's edge.
constexpr int kGlyphSpacing = 4;  // between a BitBtn's glyph and its caption
constexpr int kItemIndent = 2;    // a list row's text from the row's left edge

// This leaves the DC's background colour set to `colour`; drawText switches to TRANSPARENT mode,
// so later text does not pick it up.
void fill(HDC dc, const RECT& rect, COLORREF colour) {
    // ExtTextOut with an opaque rectangle fills without making a brush.
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Center, and any value outside the named cases, leaves the switch and ends up as DT_CENTER.
UINT horizontalFlag(HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Left:
            return DT_LEFT;
        case HorizontalAlignment::Right:
            return DT_RIGHT;
        case HorizontalAlignment::Center:
            break;
    }
    return DT_CENTER;
}

// As with horizontalFlag, Center and any unnamed value fall through to DT_VCENTER.
UINT verticalFlag(VerticalAlignment alignment) {
    switch (alignment) {
        case VerticalAlignment::Top:
            return DT_TOP;
        case VerticalAlignment::Bottom:
            return DT_BOTTOM;
        case VerticalAlignment::Center:
            break;
    }
    return DT_VCENTER;
}

// Draws text in the control's font; disabled text is embossed, as the system draws it.
void drawText(HDC dc, FontCache& fonts, const Font& font, bool enabled, const UString& text, RECT rect, UINT flags) {
    // The font stays selected for both passes of the embossed case.
    Selection selected(dc, fonts.get(font));
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        SetTextColor(dc, colorRef(font.color));
        DrawTextW(dc, wide(text), static_cast<int>(text.size()), &rect, flags);
        return;
    }
    // The highlight copy is drawn one pixel right and down first, then the shadow copy at the true
    // place over it, so only a light fringe shows below and to the right.
    RECT embossed = rect;
    OffsetRect(&embossed, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, wide(text), static_cast<int>(text.size()), &embossed, flags);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextW(dc, wide(text), static_cast<int>(text.size()), &rect, flags);
}

// One bevel is a frame of one pixel: light above and left when raised, dark there when lowered.
void drawBevel(HDC dc, RECT& rect, Bevel bevel) {
    // None leaves `rect` untouched; otherwise BF_ADJUST shrinks it inside the edge, which is why
    // it is taken by reference.
    if (bevel == Bevel::None) return;
    DrawEdge(dc, &rect, bevel == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

void paintPanel(Panel& panel, HDC dc, RECT rect, FontCache& fonts) {
    fill(dc, rect, colorRef(panel.color()));
    // The inner bevel lands inside the outer one because each call shrinks `rect`; the caption is
    // then laid out in what remains.
    drawBevel(dc, rect, panel.bevelOuter());
    drawBevel(dc, rect, panel.bevelInner());
    // Panel captions are shown as they are: an ampersand in a patient's message is text, not an accelerator.
    drawText(dc, fonts, panel.font(), true, panel.caption(), rect,
             DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS | horizontalFlag(panel.alignment()) |
                 verticalFlag(panel.verticalAlignment()));
}

void paintLabel(Label& label, HDC dc, const RECT& rect, FontCache& fonts) {
    // A label has no surface of its own: its parent's colour shows through.
    const Control* parent = label.parent();
    // Without a parent the label falls back to its own colour.
    fill(dc, rect, colorRef(parent != nullptr ? parent->color() : label.color()));
    drawText(dc, fonts, label.font(), label.enabled(), label.caption(), rect,
             DT_NOPREFIX | DT_EXPANDTABS | horizontalFlag(label.alignment()));
}

void paintButton(Button& button, HDC dc, RECT rect, const PaintState& state, FontCache& fonts) {
    fill(dc, rect, colorRef(button.color()));
    if (button.isDefault) {
        // The default button carries a dark outline, as the classic look draws it.
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Shrinks past the black outline so the frame control is drawn inside it rather than over
        // it.
        InflateRect(&rect, -1, -1);
    }
    // DFCS_ADJUSTRECT leaves `rect` as the face inside the button's edges, and a pressed face
    // shifts its contents one pixel down and right.
    UINT look = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (state.pressed) look |= DFCS_PUSHED;
    if (!button.enabled()) look |= DFCS_INACTIVE;
    DrawFrameControl(dc, &rect, DFC_BUTTON, look);
    if (state.pressed) OffsetRect(&rect, 1, 1);

    const auto* bitButton = dynamic_cast<const BitBtn*>(&button);
    // Only a BitBtn with a non-empty glyph takes the glyph layout; every other button draws its
    // caption centred.
    const Bitmap* glyph = bitButton != nullptr && !bitButton->glyph().empty() ? &bitButton->glyph() : nullptr;
    const UString& caption = button.caption();
    if (glyph == nullptr) {
        drawText(dc, fonts, button.font(), button.enabled(), caption, rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return;
    }
    // Glyph and caption side by side, centred together.
    RECT measured{0, 0, 0, 0};
    if (!caption.empty()) {
        Selection selected(dc, fonts.get(button.font()));
        DrawTextW(dc, wide(caption), static_cast<int>(caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    }
    // With a 100-pixel face, a 16-pixel glyph and a 40-pixel caption: total = 16 + 4 + 40 = 60,
    // glyphLeft = (100 - 60) / 2 = 20, and the caption starts at 20 + 16 + 4 = 40.
    const int textWidth = measured.right - measured.left;
    const int total = glyph->width + (caption.empty() ? 0 : kGlyphSpacing + textWidth);
    const int glyphLeft = rect.left + (rect.right - rect.left - total) / 2;
    // The glyph is centred vertically on its own; the caption is centred by DT_VCENTER in the same
    // face rectangle.
    drawPicture(dc, glyphLeft, rect.top + (rect.bottom - rect.top - glyph->height) / 2, *glyph);
    if (caption.empty()) return;
    RECT textRect = rect;
    textRect.left = glyphLeft + glyph->width + kGlyphSpacing;
    drawText(dc, fonts, button.font(), button.enabled(), caption, textRect, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
}

void paintProgressBar(ProgressBar& bar, HDC dc, RECT rect) {
    fill(dc, rect, colorRef(bar.color()));
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // Computed in long long so that max minus min cannot overflow int; an empty or reversed range
    // draws only the sunken frame.
    const long long range = static_cast<long long>(bar.max()) - bar.min();
    if (range <= 0) return;
    const long long done = static_cast<long long>(bar.position()) - bar.min();
    RECT filled = rect;
    // For a 200-pixel interior, min 0, max 50 and position 20, the bar fills 200 * 20 / 50 = 80
    // pixels; a position at or below min fills nothing.
    filled.right = rect.left + static_cast<LONG>((rect.right - rect.left) * done / range);
    if (filled.right > filled.left) fill(dc, filled, GetSysColor(COLOR_HIGHLIGHT));
}

void paintListBox(ListBox& list, HDC dc, const RECT& rect, const PaintState& state, FontCache& fonts) {
    // The list's own background is the colour its rows have unless their owner says otherwise.
    fill(dc, rect, colorRef(ListItemDrawing{}.backgroundColor));
    const int rowHeight = listItemHeight(fonts, list.font());
    // Starts at the first shown row, clamped to 0, and stops after the last item or once a row
    // would start below the area; the last row drawn may be cut off at the bottom.
    for (int index = std::max(0, state.firstVisibleItem), top = rect.top; index < list.count() && top < rect.bottom;
         ++index, top += rowHeight) {
        const ListItemDrawing item = list.drawingOf(index);
        const RECT row{rect.left, top, rect.right, top + rowHeight};
        fill(dc, row, colorRef(item.backgroundColor));
        // A copy per row, so an item's text colour never changes the list's own font.
        Font font = list.font();
        font.color = item.textColor;
        RECT textRect = row;
        textRect.left += kItemIndent;
        drawText(dc, fonts, font, list.enabled(), item.text, textRect,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    }
}

// An etched frame through the middle of the caption's line, broken where the caption stands.
void paintGroupBox(GroupBox& box, HDC dc, const RECT& rect, FontCache& fonts) {
    fill(dc, rect, colorRef(box.color()));
    RECT frame = rect;
    // The frame's top edge sits at half the caption's height, so the etched line runs through the
    // middle of the caption's line.
    frame.top += box.captionHeight() / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const UString& caption = box.caption();
    if (caption.empty()) return;
    RECT measured{0, 0, 0, 0};
    {
        Selection selected(dc, fonts.get(box.font()));
        DrawTextW(dc, wide(caption), static_cast<int>(caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    }
    // The caption stands 8 pixels in from the left, exactly as wide as its measured text.
    const RECT captionRect{rect.left + 8, rect.top, rect.left + 8 + (measured.right - measured.left),
                           rect.top + box.captionHeight()};
    // Refilling behind the caption erases the etched line there, which makes the break.
    fill(dc, captionRect, colorRef(box.color()));
    drawText(dc, fonts, box.font(), box.enabled(), caption, captionRect, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
}

void paintDateTimePicker(DateTimePicker& picker, HDC dc, const RECT& rect, FontCache& fonts) {
    fill(dc, rect, GetSysColor(COLOR_WINDOW));
    // The drop button is as wide as a vertical scroll bar; std::max keeps it inside a picker
    // narrower than that.
    const int buttonWidth = GetSystemMetrics(SM_CXVSCROLL);
    RECT button{std::max(rect.left, rect.right - buttonWidth), rect.top, rect.right, rect.bottom};
    if (picker.kind() == DateTimeKind::Date) {
        DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    } else {
        // A time picker steps its value with an up-down pair.
        RECT up = button;
        // With top 0 and bottom 21, the up arrow spans 0 to 10 and the down arrow 10 to 21.
        up.bottom = (button.top + button.bottom) / 2;
        RECT down = button;
        down.top = up.bottom;
        DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
        DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
    }
    // The text stops where the button starts, so it never runs under the arrows.
    RECT textRect{rect.left + kItemIndent, rect.top, button.left, rect.bottom};
    drawText(dc, fonts, picker.font(), picker.enabled(), picker.caption(), textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A picture control has no surface of its own: its parent's colour shows around the picture.
void paintImage(Image& image, HDC dc, const RECT& rect) {
    const Control* parent = image.parent();
    fill(dc, rect, colorRef(parent != nullptr ? parent->color() : image.color()));
    // The picture's rectangle is relative to the control's client area, so it is offset by the
    // area's origin.
    const Rect at = image.pictureRect();
    const RECT target{rect.left + at.left, rect.top + at.top, rect.left + at.left + at.width,
                      rect.top + at.top + at.height};
    drawPictureScaled(dc, target, image.picture());
}

// The tabs along the top, the active one raised and joined to the frame around the pages.
void paintPageControl(PageControl& pages, HDC dc, const RECT& rect, FontCache& fonts) {
    fill(dc, rect, colorRef(pages.parent() != nullptr ? pages.parent()->color() : pages.color()));
    // With no pages only the surrounding colour is drawn: no frame and no tabs.
    if (pages.pageCount() == 0) return;
    RECT frame = rect;
    frame.top += pages.tabHeight();
    fill(dc, frame, colorRef(colors::BtnFace));
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    for (int i = 0; i < pages.pageCount(); ++i) {
        const Rect at = pages.tabRect(i);
        const bool active = &pages.page(i) == pages.activePage();
        // For a tab at top 0 and height 20, the active tab spans 0 to 21, reaching one pixel over
        // the frame's top edge, while inactive ones span 2 to 20.
        RECT tab{rect.left + at.left, rect.top + at.top + (active ? 0 : 2), rect.left + at.left + at.width,
                 rect.top + at.top + at.height + (active ? 1 : 0)};
        fill(dc, tab, colorRef(colors::BtnFace));
        // No bottom edge, so a tab opens into the frame beneath it.
        DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        drawText(dc, fonts, pages.font(), pages.enabled(), pages.page(i).caption(), tab,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
}

}  // namespace

void paintControl(Control& control, HDC dc, const RECT& area, const PaintState& state, FontCache& fonts) {
    // The first matching kind wins, so a control type derived from more than one of these kinds is
    // painted as the one listed earliest.
    if (auto* panel = dynamic_cast<Panel*>(&control)) return paintPanel(*panel, dc, area, fonts);
    if (auto* label = dynamic_cast<Label*>(&control)) return paintLabel(*label, dc, area, fonts);
    if (auto* button = dynamic_cast<Button*>(&control)) return paintButton(*button, dc, area, state, fonts);
    if (auto* bar = dynamic_cast<ProgressBar*>(&control)) return paintProgressBar(*bar, dc, area);
    if (auto* list = dynamic_cast<ListBox*>(&control)) return paintListBox(*list, dc, area, state, fonts);
    if (auto* picker = dynamic_cast<DateTimePicker*>(&control)) return paintDateTimePicker(*picker, dc, area, fonts);
    if (auto* box = dynamic_cast<GroupBox*>(&control)) return paintGroupBox(*box, dc, area, fonts);
    if (auto* image = dynamic_cast<Image*>(&control)) return paintImage(*image, dc, area);
    if (auto* pages = dynamic_cast<PageControl*>(&control)) return paintPageControl(*pages, dc, area, fonts);
    // A form, or any other control: its surface in its colour.
    fill(dc, area, colorRef(control.color()));
}

int listItemHeight(FontCache& fonts, const Font& font) {
    ScreenDc screen;
    Selection selected(screen.get(), fonts.get(font));
    TEXTMETRICW metrics{};
    // On failure or a non-positive height the font's own height serves, never less than 1, so
    // paintListBox's rows always move down. Unlike FontCache::lineHeight, this leaves out external
    // leading.
    if (!GetTextMetricsW(screen.get(), &metrics) || metrics.tmHeight <= 0) return std::max(1, font.height);
    return metrics.tmHeight;
}

}  // namespace ui::win32
