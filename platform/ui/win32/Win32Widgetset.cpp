#include "platform/ui/win32/Win32Widgetset.h"

#include "platform/ui/Form.h"
#include "platform/ui/win32/ChildWindow.h"
#include "platform/ui/win32/FormWindow.h"
#include "platform/ui/win32/InputBox.h"
#include "platform/ui/win32/MessageDialog.h"
#include "platform/ui/win32/Pictures.h"
#include "platform/ui/win32/PopupMenus.h"
#include "platform/ui/win32/TrayIconWindow.h"

namespace ui {

Win32Widgetset::Win32Widgetset(const platform::UString& programFile)
    : Widgetset(programFile), applicationWindow_(application()), loop_(application()) {}

Win32Widgetset::~Win32Widgetset() {
    // The forms go while their timers and windows can still be stopped and destroyed.
    application().destroyForms();
    loop_.detachTimers();
}

std::unique_ptr<ControlPeer> Win32Widgetset::createPeer(Control& control) {
    const win32::PeerContext context{fonts_, hints_, application(), applicationWindow_.handle()};
    if (auto* form = dynamic_cast<Form*>(&control)) return std::make_unique<win32::FormWindow>(*form, context);
    return std::make_unique<win32::ChildWindow>(control, context);
}

std::unique_ptr<TrayIconPeer> Win32Widgetset::createTrayIconPeer(TCoolTrayIcon2& icon) {
    return std::make_unique<win32::TrayIconWindow>(icon);
}

void Win32Widgetset::popup(PopupMenu& menu, Point screen) {
    win32::trackPopupMenu(menu, screen, applicationWindow_.handle());
}

void Win32Widgetset::drawText(Bitmap& target, const Font& font, Point at, const UString& text) {
    win32::drawTextOnPicture(target, fonts_.get(font), font.color, at, text);
}

void Win32Widgetset::applicationChanged() {
    applicationWindow_.applicationChanged();
}

HWND Win32Widgetset::dialogOwner() {
    if (Form* main = application().mainForm()) {
        HWND window = reinterpret_cast<HWND>(main->windowHandle());
        if (window != nullptr && IsWindowVisible(window) && !IsIconic(window)) return window;
    }
    return applicationWindow_.handle();
}

ModalResult Win32Widgetset::showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) {
    return win32::showMessageDialog(request, texts, dialogOwner());
}

bool Win32Widgetset::showInputQuery(const UString& caption, const UString& prompt, UString& value) {
    return win32::showInputBox(caption, prompt, value, application().dialogTexts(), dialogOwner());
}

}  // namespace ui
