// A modal box of the system's dialog class ("#32770"), so that automation finds it as it finds the system's
// own boxes: its title and every piece of it (texts, fields, buttons) are child windows whose texts can be
// read. A subclass places its controls when the box opens and says what each button does. While the box is
// up, the program's other windows take no input, but timers and messages from other programs keep running.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/Text.h"

namespace ui::win32 {

class ModalDialog {
public:
    virtual ~ModalDialog() = default;

    // Shows the box above `owner` until a button ends it; returns the value the ending gave.
    INT_PTR run(HWND owner, const platform::UString& title);

protected:
    ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Makes the controls; returns the control to give the keyboard to.
    virtual HWND open(HWND dialog) = 0;
    // A button (or Enter, or Escape as IDCANCEL) was pressed: the value that ends the box, or nothing to
    // stay.
    virtual std::optional<INT_PTR> command(HWND dialog, int id) = 0;
    // The close box (or Alt+F4): the value that ends the box.
    virtual INT_PTR closed() = 0;

    // Dialog units of the box's font in pixels, as the system lays dialogs out.
    static SIZE pixels(HWND dialog, int horizontalUnits, int verticalUnits);
    // A child control of a system class in the box's font; `bounds` are pixels of the client area.
    static HWND addControl(HWND dialog, const wchar_t* className, const platform::UString& text, DWORD style, int id,
                           const RECT& bounds);
    // The size of `text` in the box's font, broken into lines no wider than `maxWidth`.
    static SIZE measure(HWND dialog, const platform::UString& text, int maxWidth, UINT flags);
    // Gives the box this client size and centres it on the monitor of its owner.
    static void fitAndCentre(HWND dialog, int clientWidth, int clientHeight);

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace ui::win32
