#include "platform/ui/win32/MessageDialog.h"

#include <algorithm>
#include <vector>

#include "platform/ui/win32/ModalDialog.h"

namespace ui::win32 {

namespace {

// Layout in dialog units, as the platform's message dialog has it.
constexpr int kMarginUnits = 8;
constexpr int kSpacingUnits = 10;
constexpr int kButtonWidthUnits = 50;
constexpr int kButtonHeightUnits = 14;
constexpr int kButtonSpacingUnits = 4;
constexpr int kTextId = 0xFFFF;  // the static text's id in the system's own message boxes

int idOf(DialogButton button) {
    switch (button) {
        case DialogButton::Yes:
            return IDYES;
        case DialogButton::No:
            return IDNO;
        case DialogButton::Cancel:
            return IDCANCEL;
        case DialogButton::Ok:
            break;
    }
    return IDOK;
}

const wchar_t* iconOf(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return IDI_WARNING;
        case DialogType::Error:
            return IDI_ERROR;
        case DialogType::Confirmation:
            return IDI_QUESTION;
        case DialogType::Information:
            break;
    }
    return IDI_INFORMATION;
}

class MessageDialog : public ModalDialog {
public:
    MessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) : request_(request), texts_(texts) {
        // Buttons stand in the platform's fixed order whatever order the caller listed them in, each once.
        for (DialogButton button : {DialogButton::Yes, DialogButton::No, DialogButton::Ok, DialogButton::Cancel}) {
            if (std::find(request.buttons.begin(), request.buttons.end(), button) != request.buttons.end()) {
                buttons_.push_back(button);
            }
        }
        // A box must be able to end: with no buttons asked for it has OK.
        if (buttons_.empty()) buttons_.push_back(DialogButton::Ok);
        const bool hasDefault = std::find(buttons_.begin(), buttons_.end(), request.defaultButton) != buttons_.end();
        default_ = hasDefault ? request.defaultButton : buttons_.front();
    }

    ModalResult answer(INT_PTR result) const {
        for (DialogButton button : buttons_) {
            if (idOf(button) == result) return resultOf(button);
        }
        return ModalResult::Cancel;
    }

protected:
    HWND open(HWND dialog) override {
        const SIZE margin = pixels(dialog, kMarginUnits, kMarginUnits);
        const SIZE spacing = pixels(dialog, kSpacingUnits, kSpacingUnits);
        const SIZE buttonSize = pixels(dialog, kButtonWidthUnits, kButtonHeightUnits);
        const SIZE buttonSpacing = pixels(dialog, kButtonSpacingUnits, 0);
        const int iconWidth = GetSystemMetrics(SM_CXICON);
        const int iconHeight = GetSystemMetrics(SM_CYICON);

        // The text wraps at half the screen's width, as the platform's dialog does.
        const platform::UString text = withLineFeeds(request_.text);
        constexpr UINT kTextFlags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
        const SIZE textSize = measure(dialog, text, GetSystemMetrics(SM_CXSCREEN) / 2, kTextFlags);

        // Every button is wide enough for its caption.
        std::vector<int> widths;
        int rowWidth = 0;
        for (DialogButton button : buttons_) {
            const SIZE caption = measure(dialog, texts_.captionOf(button), 0, DT_SINGLELINE);
            widths.push_back(std::max<int>(buttonSize.cx, caption.cx + 2 * margin.cx));
            rowWidth += widths.back();
        }
        rowWidth += buttonSpacing.cx * static_cast<int>(buttons_.size() - 1);

        const int textLeft = margin.cx + iconWidth + spacing.cx;
        const int clientWidth = std::max<int>(textLeft + textSize.cx + margin.cx, rowWidth + 2 * margin.cx);
        const int contentHeight = std::max<int>(iconHeight, textSize.cy);
        const int buttonTop = margin.cy + contentHeight + spacing.cy;
        const int clientHeight = buttonTop + buttonSize.cy + margin.cy;

        HWND icon = addControl(dialog, L"STATIC", {}, SS_ICON, -1,
                               {margin.cx, margin.cy, margin.cx + iconWidth, margin.cy + iconHeight});
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, iconOf(request_.type))), 0);
        addControl(dialog, L"STATIC", text, SS_LEFT | SS_NOPREFIX, kTextId,
                   {textLeft, margin.cy, textLeft + textSize.cx, margin.cy + textSize.cy});

        HWND focus = nullptr;
        int left = (clientWidth - rowWidth) / 2;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const bool isDefault = buttons_[i] == default_;
            DWORD style = WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            if (i == 0) style |= WS_GROUP;
            HWND button = addControl(dialog, L"BUTTON", texts_.captionOf(buttons_[i]), style, idOf(buttons_[i]),
                                     {left, buttonTop, left + widths[i], buttonTop + buttonSize.cy});
            if (isDefault) focus = button;
            left += widths[i] + buttonSpacing.cx;
        }
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(idOf(default_)), 0);
        fitAndCentre(dialog, clientWidth, clientHeight);
        return focus;
    }

    std::optional<INT_PTR> command(HWND, int id) override {
        for (DialogButton button : buttons_) {
            if (idOf(button) == id) return id;
        }
        // Escape presses the platform's cancel button: Cancel, else No, else OK, whichever the box has.
        if (id == IDCANCEL) {
            for (DialogButton button : {DialogButton::No, DialogButton::Ok}) {
                if (std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end()) return idOf(button);
            }
        }
        return std::nullopt;
    }

    // Closing the box is no choice at all.
    INT_PTR closed() override { return 0; }

private:
    const MessageDialogRequest& request_;
    const DialogTexts& texts_;
    std::vector<DialogButton> buttons_;
    DialogButton default_ = DialogButton::Ok;
};

}  // namespace

platform::UString withLineFeeds(const platform::UString& text) {
    platform::UString result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) result += u'\n';
    }
    return result;
}

ModalResult showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts, HWND owner) {
    MessageDialog dialog(request, texts);
    return dialog.answer(dialog.run(owner, texts.titleFor(request.type)));
}

}  // namespace ui::win32
