#include "platform/ui/win32/InputBox.h"

#include <algorithm>

#include "platform/ui/win32/ModalDialog.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

namespace {

// Layout in dialog units, as the platform's input box has it.
constexpr int kClientWidthUnits = 180;
constexpr int kMarginUnits = 8;
constexpr int kEditTopUnits = 19;
constexpr int kEditHeightUnits = 12;
constexpr int kButtonGapUnits = 15;
constexpr int kButtonWidthUnits = 50;
constexpr int kButtonHeightUnits = 14;
constexpr int kOkLeftUnits = 38;
constexpr int kCancelLeftUnits = 92;
constexpr int kBottomUnits = 13;
constexpr int kEditId = 100;

class InputBox : public ModalDialog {
public:
    InputBox(const platform::UString& prompt, const platform::UString& value, const DialogTexts& texts)
        : prompt_(prompt), value_(value), texts_(texts) {}

    const platform::UString& value() const { return value_; }

protected:
    HWND open(HWND dialog) override {
        const SIZE margin = pixels(dialog, kMarginUnits, kMarginUnits);
        const SIZE edit = pixels(dialog, kClientWidthUnits - 2 * kMarginUnits, kEditHeightUnits);
        const SIZE editTop = pixels(dialog, 0, kEditTopUnits);
        const SIZE button = pixels(dialog, kButtonWidthUnits, kButtonHeightUnits);
        const SIZE buttonGap = pixels(dialog, 0, kButtonGapUnits);
        const SIZE buttonLefts = pixels(dialog, kOkLeftUnits, 0);
        const SIZE cancelLeft = pixels(dialog, kCancelLeftUnits, 0);
        const SIZE bottom = pixels(dialog, 0, kBottomUnits);

        // A prompt wider than the box widens it, rather than being cut off.
        const SIZE promptSize = measure(dialog, prompt_, 0, DT_SINGLELINE | DT_NOPREFIX);
        const int extra = std::max<int>(0, promptSize.cx - edit.cx);
        const int clientWidth = edit.cx + 2 * margin.cx + extra;

        addControl(dialog, L"STATIC", prompt_, SS_LEFT | SS_NOPREFIX, -1,
                   {margin.cx, margin.cy, margin.cx + promptSize.cx, margin.cy + promptSize.cy});
        HWND field = addControl(dialog, L"EDIT", value_, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEditId,
                                {margin.cx, editTop.cy, margin.cx + edit.cx + extra, editTop.cy + edit.cy});
        const int buttonTop = editTop.cy + edit.cy + buttonGap.cy;
        const int shift = extra / 2;
        addControl(dialog, L"BUTTON", texts_.ok, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK,
                   {buttonLefts.cx + shift, buttonTop, buttonLefts.cx + shift + button.cx, buttonTop + button.cy});
        addControl(dialog, L"BUTTON", texts_.cancel, WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
                   {cancelLeft.cx + shift, buttonTop, cancelLeft.cx + shift + button.cx, buttonTop + button.cy});
        SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
        fitAndCentre(dialog, clientWidth, buttonTop + button.cy + bottom.cy);
        // The whole value is selected, so typing replaces it.
        SendMessageW(field, EM_SETSEL, 0, -1);
        return field;
    }

    std::optional<INT_PTR> command(HWND dialog, int id) override {
        if (id == IDCANCEL) return IDCANCEL;
        if (id != IDOK) return std::nullopt;
        HWND field = GetDlgItem(dialog, kEditId);
        const int length = GetWindowTextLengthW(field);
        auto buffer = platform::win32::wideBuffer(length + 1);
        const int copied = GetWindowTextW(field, buffer.data(), length + 1);
        value_ = platform::win32::fromWide(buffer.data(), static_cast<std::size_t>(std::max(0, copied)));
        return IDOK;
    }

    INT_PTR closed() override { return IDCANCEL; }

private:
    const platform::UString& prompt_;
    platform::UString value_;
    const DialogTexts& texts_;
};

}  // namespace

bool showInputBox(const platform::UString& caption, const platform::UString& prompt, platform::UString& value,
                  const DialogTexts& texts, HWND owner) {
    InputBox box(prompt, value, texts);
    if (box.run(owner, caption) != IDOK) return false;
    value = box.value();
    return true;
}

}  // namespace ui::win32
