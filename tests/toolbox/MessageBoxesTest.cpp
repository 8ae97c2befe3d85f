#include <gtest/gtest.h>

#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"
#include "toolbox/MessageBoxes.h"

namespace {

using platform::UString;
using ui::ModalResult;
using namespace toolbox;

const UString kEnglish =
    u"Row cannot be located for updating. Some values may have been changed since it was last read";
const UString kSwedish =
    u"Det gick inte att hitta raden för uppdatering. Vissa värden kan ha ändrats sedan den lästes sist";
const UString kExplanation =
    u"Uppgifterna kan ha ändrats av en annan användare.\rOm möjligt, kopiera dina ändringar till "
    u"klippbordet.\r\r"
    u"Tryck sedan Ångra för att se de aktuella uppgifterna.";

// The boxes as the floater shows them: with the Swedish dialog texts it installs at its creation.
class MessageBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::DialogTexts& texts = ui::application().dialogTexts();
        texts.warningTitle = u"Varning";
        texts.errorTitle = u"Fel";
        texts.informationTitle = u"Information";
        texts.confirmationTitle = u"Fråga";
        texts.yes = u"Ja";
        texts.no = u"Nej";
        texts.ok = u"OK";
        texts.cancel = u"Avbryt";
    }
    void TearDown() override {
        setBeforeMessageBox({});
        EXPECT_EQ(memory.widgetset.pendingAnswers(), 0u);
    }
    const ui::RecordedDialog& onlyDialog() {
        const auto& dialogs = memory.widgetset.dialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        if (dialogs.empty()) throw std::logic_error("no dialog was shown");
        return dialogs.back();
    }
    // Shows `text` in the error box and returns what the user saw.
    const ui::RecordedDialog& errorBoxFor(const UString& text) {
        memory.widgetset.answerNextDialog(ModalResult::Ok);
        MVShowError(text);
        return onlyDialog();
    }

    platform::MemoryPlatform memory;
};

TEST_F(MessageBoxesTest, InfoBoxHasOneDefaultOkButton) {
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVShowInfo(u"Patienten finns inte i Tessel32.\r\rVill du lägga till den?");
    const ui::RecordedDialog& box = onlyDialog();
    EXPECT_EQ(box.type, ui::DialogType::Information);
    EXPECT_EQ(box.title, u"Information");
    EXPECT_EQ(box.text, u"Patienten finns inte i Tessel32.\r\rVill du lägga till den?");
    EXPECT_EQ(box.buttonCaptions, std::vector<UString>{u"OK"});
    EXPECT_EQ(box.defaultButtonCaption, u"OK");
}

TEST_F(MessageBoxesTest, EnglishRowChangedMessageIsExplainedInAWarning) {
    const ui::RecordedDialog& box = errorBoxFor(u"Kunde inte spara patienten.\r\r" + kEnglish + u".");
    EXPECT_EQ(box.text, u"Kunde inte spara patienten.\r\r" + kExplanation);
    EXPECT_EQ(box.type, ui::DialogType::Warning);
    EXPECT_EQ(box.title, u"Varning");
    EXPECT_EQ(box.buttonCaptions, std::vector<UString>{u"OK"});
    EXPECT_EQ(box.defaultButtonCaption, u"OK");
}

TEST_F(MessageBoxesTest, SwedishRowChangedMessageIsExplainedInAWarning) {
    const ui::RecordedDialog& box = errorBoxFor(u"Kunde inte spara patienten.\r\r" + kSwedish + u".");
    EXPECT_EQ(box.text, u"Kunde inte spara patienten.\r\r" + kExplanation);
    EXPECT_EQ(box.title, u"Varning");
}

TEST_F(MessageBoxesTest, OtherErrorsAreShownUnchangedAsInformation) {
    const UString text = u"Kunde inte öppna databasen.\r\rLogin failed for user 'kalvex'.";
    const ui::RecordedDialog& box = errorBoxFor(text);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.type, ui::DialogType::Information);
    EXPECT_EQ(box.title, u"Information");
    EXPECT_EQ(box.buttonCaptions, std::vector<UString>{u"OK"});
}

TEST_F(MessageBoxesTest, PhraseIsMatchedWithItsLetterCase) {
    UString lowered = kEnglish;
    lowered[0] = u'r';
    const ui::RecordedDialog& box = errorBoxFor(lowered + u".");
    EXPECT_EQ(box.text, lowered + u".");
    EXPECT_EQ(box.title, u"Information");
}

TEST_F(MessageBoxesTest, At92CharactersAfterThePhraseAreDroppedWithIt) {
    // The full stop and 91 characters of provider detail go; what lies beyond them stays after the
    // explanation.
    const UString detail = u"." + UString(91, u'x');
    const ui::RecordedDialog& box = errorBoxFor(u"Fel:\r\r" + kEnglish + detail + u"Kvar efter");
    EXPECT_EQ(box.text, u"Fel:\r\r" + kExplanation + u"Kvar efter");
    EXPECT_EQ(box.title, u"Varning");
}

TEST_F(MessageBoxesTest, PhraseAtTheVeryEndIsReplacedWhole) {
    const ui::RecordedDialog& box = errorBoxFor(kSwedish);
    EXPECT_EQ(box.text, kExplanation);
    EXPECT_EQ(box.title, u"Varning");
}

TEST_F(MessageBoxesTest, EnglishPhraseIsLookedForFirst) {
    const ui::RecordedDialog& box = errorBoxFor(kSwedish + u"|" + kEnglish);
    EXPECT_EQ(box.text, kSwedish + u"|" + kExplanation);
}

TEST_F(MessageBoxesTest, QuestionOffersYesAndNoWithYesAsDefault) {
    struct Case {
        ModalResult answer;
        ModalResult returned;
    };
    // Closing the box without a choice must never read as Yes.
    const Case cases[] = {{ModalResult::Yes, ModalResult::Yes},
                          {ModalResult::No, ModalResult::No},
                          {ModalResult::Cancel, ModalResult::Cancel},
                          {ModalResult::None, ModalResult::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        memory.widgetset.answerNextDialog(c.answer);
        EXPECT_EQ(MVAskYesNo(u"Patienten finns inte. Vill du lägga till den?"), c.returned);
        const ui::RecordedDialog& box = memory.widgetset.dialogs().back();
        EXPECT_EQ(box.type, ui::DialogType::Confirmation);
        EXPECT_EQ(box.title, u"Fråga");
        EXPECT_EQ(box.text, u"Patienten finns inte. Vill du lägga till den?");
        EXPECT_EQ(box.buttonCaptions, (std::vector<UString>{u"Ja", u"Nej"}));
        EXPECT_EQ(box.defaultButtonCaption, u"Ja");
    }
}

TEST_F(MessageBoxesTest, StepBeforeEveryBoxRunsFirst) {
    std::vector<std::size_t> boxesShownAtStep;
    setBeforeMessageBox([&] { boxesShownAtStep.push_back(memory.widgetset.dialogs().size()); });
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    memory.widgetset.answerNextDialog(ModalResult::Yes);
    MVShowInfo(u"ett");
    MVShowError(u"två");
    MVAskYesNo(u"tre?");
    EXPECT_EQ(boxesShownAtStep, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(memory.widgetset.dialogs().size(), 3u);

    // Without a step the boxes still show.
    setBeforeMessageBox({});
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVShowInfo(u"fyra");
    EXPECT_EQ(boxesShownAtStep.size(), 3u);
    EXPECT_EQ(memory.widgetset.dialogs().size(), 4u);
}

}  // namespace
