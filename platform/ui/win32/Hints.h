// The controls' hints as tooltips: one tooltip window for the whole program, with a tool for every window
// whose control shows a hint.
#pragma once

#include <windows.h>

#include <map>

#include "platform/Text.h"

namespace ui::win32 {

class Hints {
public:
    Hints() = default;
    ~Hints();
    Hints(const Hints&) = delete;
    Hints& operator=(const Hints&) = delete;

    // Shows `text` as the hint of `window`; empty text takes the hint away.
    void set(HWND window, const platform::UString& text);
    void remove(HWND window);

private:
    bool ensureTipWindow();

    HWND tips_ = nullptr;
    // Each window with a hint and the window the tool was registered with, which removing it must name again.
    std::map<HWND, HWND> tools_;
};

}  // namespace ui::win32
