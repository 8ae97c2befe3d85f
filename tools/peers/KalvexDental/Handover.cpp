#include "tools/peers/KalvexDental/Handover.h"

namespace kalvexdental {

namespace {

// Marks our WM_COPYDATA among whatever else a window might be sent ("KDNT").
constexpr ULONG_PTR kHandoverTag = 0x4B444E54;
// No command text comes anywhere near this; the bound keeps a stray message from making us copy much.
constexpr DWORD kMaxHandoverBytes = 64 * 1024;
constexpr UINT kHandoverTimeoutMs = 5000;

}  // namespace

bool handOver(HWND journalWindow, const std::wstring& text) {
    COPYDATASTRUCT data{};
    data.dwData = kHandoverTag;
    data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.data());
    DWORD_PTR answer = 0;
    const LRESULT sent = SendMessageTimeoutW(journalWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                             SMTO_ABORTIFHUNG, kHandoverTimeoutMs, &answer);
    return sent != 0 && answer == TRUE;
}

std::optional<std::wstring> handedOverText(const COPYDATASTRUCT& data) {
    if (data.dwData != kHandoverTag) return std::nullopt;
    if (data.cbData % sizeof(wchar_t) != 0 || data.cbData > kMaxHandoverBytes) return std::nullopt;
    if (data.cbData > 0 && data.lpData == nullptr) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(data.lpData);
    return std::wstring(text, text + data.cbData / sizeof(wchar_t));
}

}  // namespace kalvexdental
