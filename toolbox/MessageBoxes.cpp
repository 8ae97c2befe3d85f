#include "toolbox/MessageBoxes.h"

#include "platform/ui/Application.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"

namespace toolbox {

namespace {

// The database layer's message when a row being updated no longer holds the values read, in the data layer's
// English and Swedish wording. Matched exactly, letter case included.
constexpr platform::UStringView kRowChangedEnglish =
    u"Row cannot be located for updating. Some values may have been changed since it was last read";
constexpr platform::UStringView kRowChangedSwedish =
    u"Det gick inte att hitta raden för uppdatering. Vissa värden kan ha ändrats sedan den lästes sist";
static_assert(kRowChangedEnglish.size() == 92 && kRowChangedSwedish.size() == 96);

// How much of what follows the message is dropped with it: its full stop and whatever detail the provider
// adds.
constexpr std::size_t kTrailingChars = 92;

constexpr platform::UStringView kRowChangedExplanation =
    u"Uppgifterna kan ha ändrats av en annan användare.\r"
    u"Om möjligt, kopiera dina ändringar till klippbordet.\r\r"
    u"Tryck sedan Ångra för att se de aktuella uppgifterna.";

std::function<void()>& beforeMessageBox() {
    static std::function<void()> step;
    return step;
}

ui::ModalResult showBox(const UString& text, ui::DialogType type, std::vector<ui::DialogButton> buttons,
                        ui::DialogButton defaultButton) {
    ui::ModalResult result = ui::ModalResult::None;
    // A box belongs to the application's thread, where the windows and the progress link live: asked for on
    // another thread (the image fetch thread), it runs there and the asking thread waits for the answer.
    ui::application().synchronize([&] {
        if (beforeMessageBox()) beforeMessageBox()();
        result = ui::messageDlg(text, type, std::move(buttons), defaultButton);
    });
    return result;
}

// Replaces the row-changed message in `text` by the explanation; false when the text does not hold it.
bool explainRowChanged(UString& text) {
    std::size_t at = text.find(kRowChangedEnglish);
    if (at != UString::npos) {
        text.erase(at, kRowChangedEnglish.size());
    } else {
        at = text.find(kRowChangedSwedish);
        if (at == UString::npos) return false;
        text.erase(at, kRowChangedSwedish.size());
    }
    text.erase(at, kTrailingChars);
    text.insert(at, kRowChangedExplanation);
    return true;
}

}  // namespace

void setBeforeMessageBox(std::function<void()> step) {
    beforeMessageBox() = std::move(step);
}

void MVShowInfo(const UString& text) {
    showBox(text, ui::DialogType::Information, {ui::DialogButton::Ok}, ui::DialogButton::Ok);
}

void MVShowError(const UString& text) {
    UString shown = text;
    // Only the explained message is a warning; every other error is shown as an information, as users know
    // it.
    const ui::DialogType type = explainRowChanged(shown) ? ui::DialogType::Warning : ui::DialogType::Information;
    showBox(shown, type, {ui::DialogButton::Ok}, ui::DialogButton::Ok);
}

ui::ModalResult MVAskYesNo(const UString& text) {
    return showBox(text, ui::DialogType::Confirmation, {ui::DialogButton::Yes, ui::DialogButton::No},
                   ui::DialogButton::Yes);
}

void MVPrepareForm(ui::Form& form) {
    if (ui::application().styleName() != u"Windows") form.setWidth(form.width() + 10);
    for (platform::Component* component : form.components()) {
        auto* picker = dynamic_cast<ui::DateTimePicker*>(component);
        if (picker == nullptr) continue;
        picker->setFormat(picker->kind() == ui::DateTimeKind::Date ? u"yyyy-MM-dd" : u"HH:mm");
    }
}

}  // namespace toolbox
