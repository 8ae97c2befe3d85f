#include "app/WindowTracking.h"

#include <optional>

#include "app/FloaterSettings.h"
#include "app/MainUnit.h"
#include "platform/Platform.h"
#include "toolbox/RegistryStore.h"

namespace app {

namespace {

// Window texts and class names are read through a buffer of 128 characters, so at most 127 come back.
constexpr int kWindowTextBufferChars = 128;
constexpr std::size_t kPersonnrLength = 13;
constexpr int kCrossedOutIcon = 2;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isValidCalendarDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = (month == 2 && leap) ? 29 : kDays[month - 1];
    return day <= days;
}

}  // namespace

platform::WindowHandle FindWindowByTitle(const UString& title) {
    const UString wanted = platform::upperCase(title);
    platform::WindowHandle found = 0;
    if (wanted.empty()) return found;
    auto& desktop = platform::desktop();
    desktop.enumTopLevelWindows([&](platform::WindowHandle window) {
        UString text;
        desktop.getWindowText(window, text, kWindowTextBufferChars);
        if (platform::upperCase(text).find(wanted) != UString::npos && desktop.isWindowVisible(window)) {
            found = window;
        }
        return true;
    });
    return found;
}

platform::WindowHandle FindKalvexWindow() {
    platform::WindowHandle window = FindWindowByTitle(u"Kalvex Dental");
    if (window != 0) return window;
    window = FindWindowByTitle(
        toolbox::MVReadFromRegistryDef(settings::kFloaterSection, settings::kKalvexWindowTitle, u"Kalvex"));
    for (int n = 1; window == 0; ++n) {
        const UString title = toolbox::MVReadFromRegistryDef(
            settings::kFloaterSection, settings::kKalvexWindowTitles + platform::intToText(n), u"ERROR");
        if (title == u"ERROR") break;
        window = FindWindowByTitle(title);
    }
    return window;
}

bool IsPersonnrText(const UString& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isDigit(c) || c == u'-') continue;
        // Position length - 3 counted from 1 is index length - 4: the tenth of thirteen.
        if (c == u'A' && text.size() >= 4 && i == text.size() - 4) continue;
        return false;
    }
    return true;
}

bool IsDateText(const UString& text) {
    if (text.size() < 8) return false;
    const std::optional<int> year = platform::parseInt(UString(text.substr(0, 4)));
    const std::optional<int> month = platform::parseInt(UString(text.substr(4, 2)));
    const std::optional<int> day = platform::parseInt(UString(text.substr(6, 2)));
    if (!year || !month || !day) return false;
    return isValidCalendarDate(*year, *month, *day);
}

bool IsReserveNumber(const UString& text) {
    return text.size() >= 8 && text.compare(0, 2, u"07") == 0 && text.compare(4, 4, u"9000") == 0;
}

UString FindPersonnrInText(const UString& text) {
    const UString content = platform::trimmed(text);
    for (std::size_t start = 0; start + kPersonnrLength <= content.size(); ++start) {
        const UString piece = platform::trimmed(UString(content.substr(start, kPersonnrLength)));
        if (piece.size() == kPersonnrLength && IsPersonnrText(piece) && (IsDateText(piece) || IsReserveNumber(piece))) {
            return piece;
        }
    }
    return {};
}

UString FindPersonnrInWindow(platform::WindowHandle window) {
    auto& desktop = platform::desktop();
    UString found;
    desktop.enumChildWindows(window, [&](platform::WindowHandle child) {
        UString className;
        if (desktop.getClassName(child, className, kWindowTextBufferChars) == 0) return true;
        if (platform::upperCase(className).find(u"STATIC") == UString::npos) return true;
        UString text;
        desktop.getWindowText(child, text, kWindowTextBufferChars);
        UString number = FindPersonnrInText(text);
        if (!number.empty()) found = std::move(number);
        return true;
    });
    return found;
}

void TKalvexFloaterFrm::Timer3Timer() {
    PersonFound = false;
    // No second pass may start while this one waits, for example in a dialog of the refresh; the timer comes back
    // on however the pass ends.
    trackingTimer.setEnabled(false);
    struct Rearm {
        ui::Timer& timer;
        ~Rearm() { timer.setEnabled(true); }
    } rearm{trackingTimer};

    const platform::WindowHandle window = FindKalvexWindow();
    if (window != 0) {
        const UString previous = CurrentPersonnr;
        FoundPersonnr = FindPersonnrInWindow(window);
        if (!FoundPersonnr.empty()) {
            PersonFound = true;
            if (FoundPersonnr != previous) RefreshPatient(FoundPersonnr, true);
        } else {
            messagePanel.setCaption(u"Ingen patient hittad i Kalvex!");
        }
    } else {
        messagePanel.setCaption(u"Kalvex är inte igång!");
    }
    if (!PersonFound) showNoPatientFound();
}

void TKalvexFloaterFrm::showNoPatientFound() {
    showPatientBar(PatientBarState::Normal);
    FoundPersonnr.clear();
    CurrentPersonnr.clear();
    CoolTrayIcon1.setIconIndex(kCrossedOutIcon);
    patientName.setCaption(u"(ingen hittad)");
    CoolTrayIcon1.setHint(messagePanel.caption());
    messagePanel.bringToFront();
}

}  // namespace app
