#include "platform/ui/PictureText.h"

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace ui {

namespace {

std::vector<UString> hardLines(const UString& text) {
    std::vector<UString> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

void wrapLine(Widgetset& widgets, const Font& font, const UString& line, int width, std::vector<UString>& out) {
    UString current;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(u' ', start);
        if (end == UString::npos) end = line.size();
        const UString word = line.substr(start, end - start);
        UString joined = current.empty() ? word : current + u" " + word;
        if (!current.empty() && widgets.textWidth(font, joined) > width) {
            out.push_back(current);
            joined = word;
        }
        current = std::move(joined);
        start = end + 1;
    }
    out.push_back(current);
}

}  // namespace

std::vector<UString> wrapText(const Font& font, const UString& text, int width) {
    Widgetset& widgets = platform::widgetset();
    std::vector<UString> lines;
    for (const UString& line : hardLines(text)) wrapLine(widgets, font, line, width, lines);
    return lines;
}

void drawWrappedCentredText(Bitmap& target, const Font& font, const UString& text) {
    Widgetset& widgets = platform::widgetset();
    const int step = widgets.lineHeight(font);
    int top = 0;
    for (const UString& line : wrapText(font, text, target.width)) {
        const int left = (target.width - widgets.textWidth(font, line)) / 2;
        widgets.drawText(target, font, Point{left, top}, line);
        top += step;
    }
}

}  // namespace ui
