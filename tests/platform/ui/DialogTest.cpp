// Message dialogs and the input box on the headless widgetset: what is recorded, scripted answers, and the
// loud failure of a dialog nobody expected.
#include <vector>

#include "platform/ui/Dialogs.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using ui::DialogButton;
using ui::DialogType;
using ui::ModalResult;

class DialogTest : public UiTest {
protected:
    // The texts the floater installs at its creation.
    void installSwedishTexts() {
        ui::DialogTexts& texts = app.dialogTexts();
        texts.confirmationTitle = u"Fråga";
        texts.errorTitle = u"Fel";
        texts.warningTitle = u"Varning";
        texts.informationTitle = u"Information";
        texts.yes = u"Ja";
        texts.no = u"Nej";
        texts.ok = u"OK";
        texts.cancel = u"Avbryt";
    }
};

TEST_F(DialogTest, AQuestionIsRecordedWithTheInstalledTextsAndAnsweredFromTheScript) {
    installSwedishTexts();
    widgetset.answerNextDialog(ModalResult::No);
    const ModalResult answer =
        ui::messageDlg(u"Patientens adressuppgifter har ändrats!\r\rVill du uppdatera?", DialogType::Confirmation,
                       {DialogButton::Yes, DialogButton::No}, DialogButton::No);
    EXPECT_EQ(answer, ModalResult::No);
    ASSERT_EQ(widgetset.dialogs().size(), 1u);
    const ui::RecordedDialog& dialog = widgetset.dialogs()[0];
    EXPECT_EQ(dialog.title, u"Fråga");
    EXPECT_EQ(dialog.text, u"Patientens adressuppgifter har ändrats!\r\rVill du uppdatera?");
    EXPECT_EQ(dialog.type, DialogType::Confirmation);
    EXPECT_EQ(dialog.buttonCaptions, (std::vector<platform::UString>{u"Ja", u"Nej"}));
    EXPECT_EQ(dialog.defaultButtonCaption, u"Nej");
    EXPECT_EQ(dialog.answer, ModalResult::No);
    EXPECT_EQ(widgetset.pendingAnswers(), 0u);
}

struct TitleCase {
    DialogType type;
    const char16_t* platformTitle;
    const char16_t* swedishTitle;
};

TEST_F(DialogTest, EachKindOfDialogHasItsTitle) {
    const TitleCase cases[] = {{DialogType::Warning, u"Warning", u"Varning"},
                               {DialogType::Error, u"Error", u"Fel"},
                               {DialogType::Information, u"Information", u"Information"},
                               {DialogType::Confirmation, u"Confirm", u"Fråga"}};
    for (bool swedish : {false, true}) {
        if (swedish) installSwedishTexts();
        for (const TitleCase& c : cases) {
            widgetset.answerNextDialog(ModalResult::Ok);
            ui::messageDlg(u"text", c.type, {DialogButton::Ok}, DialogButton::Ok);
            EXPECT_EQ(widgetset.dialogs().back().title, swedish ? c.swedishTitle : c.platformTitle);
        }
    }
}

TEST_F(DialogTest, ThePlatformsOwnButtonCaptionsUntilReplaced) {
    widgetset.answerNextDialog(ModalResult::Cancel);
    ui::messageDlg(u"text", DialogType::Warning,
                   {DialogButton::Yes, DialogButton::No, DialogButton::Ok, DialogButton::Cancel}, DialogButton::Ok);
    EXPECT_EQ(widgetset.dialogs().back().buttonCaptions,
              (std::vector<platform::UString>{u"&Yes", u"&No", u"OK", u"Cancel"}));
}

TEST_F(DialogTest, AnUnexpectedDialogFailsLoudlyAfterBeingRecorded) {
    installSwedishTexts();
    EXPECT_THROW(ui::messageDlg(u"Kunde inte öppna databasen", DialogType::Error, {DialogButton::Ok}, DialogButton::Ok),
                 ui::UnexpectedDialog);
    ASSERT_EQ(widgetset.dialogs().size(), 1u);
    EXPECT_EQ(widgetset.dialogs()[0].text, u"Kunde inte öppna databasen");
    EXPECT_EQ(widgetset.dialogs()[0].answer, ModalResult::None);
}

TEST_F(DialogTest, AScriptedAnswerTheDialogCannotGiveFails) {
    widgetset.answerNextDialog(ModalResult::Yes);
    EXPECT_THROW(ui::messageDlg(u"info", DialogType::Information, {DialogButton::Ok}, DialogButton::Ok),
                 ui::UnexpectedDialog);
    EXPECT_EQ(widgetset.pendingAnswers(), 0u) << "the answer was used up";
}

TEST_F(DialogTest, ABoxClosedWithoutAChoiceAnswersCancelOrNothing) {
    for (ModalResult closed : {ModalResult::Cancel, ModalResult::None}) {
        widgetset.answerNextDialog(closed);
        EXPECT_EQ(
            ui::messageDlg(u"?", DialogType::Confirmation, {DialogButton::Yes, DialogButton::No}, DialogButton::Yes),
            closed);
    }
}

TEST_F(DialogTest, AnswersAreUsedInOrder) {
    widgetset.answerNextDialog(ModalResult::Yes);
    widgetset.answerNextDialog(ModalResult::No);
    const std::vector<DialogButton> yesNo{DialogButton::Yes, DialogButton::No};
    EXPECT_EQ(ui::messageDlg(u"1", DialogType::Confirmation, yesNo, DialogButton::Yes), ModalResult::Yes);
    EXPECT_EQ(widgetset.pendingAnswers(), 1u);
    EXPECT_EQ(ui::messageDlg(u"2", DialogType::Confirmation, yesNo, DialogButton::Yes), ModalResult::No);
}

TEST_F(DialogTest, TheInputBoxIsRecordedAndAnsweredFromTheScript) {
    platform::UString value = u"start";
    widgetset.answerNextInput(u"typed");
    EXPECT_TRUE(ui::inputQuery(u"Caption", u"Prompt", value));
    EXPECT_EQ(value, u"typed");

    widgetset.answerNextInput(std::nullopt);
    EXPECT_FALSE(ui::inputQuery(u"Caption", u"Second", value));
    EXPECT_EQ(value, u"typed") << "a cancelled box leaves the value";

    ASSERT_EQ(widgetset.inputQueries().size(), 2u);
    EXPECT_EQ(widgetset.inputQueries()[0].caption, u"Caption");
    EXPECT_EQ(widgetset.inputQueries()[0].prompt, u"Prompt");
    EXPECT_EQ(widgetset.inputQueries()[0].initialValue, u"start");
    EXPECT_EQ(widgetset.inputQueries()[0].answer, std::optional<platform::UString>(u"typed"));
    EXPECT_EQ(widgetset.inputQueries()[1].answer, std::nullopt);

    EXPECT_THROW(ui::inputQuery(u"Caption", u"Third", value), ui::UnexpectedDialog);
    EXPECT_EQ(widgetset.inputQueries().size(), 3u);
}

TEST_F(DialogTest, ADialogAnswersTheResultOfItsButton) {
    const std::pair<DialogButton, ModalResult> cases[] = {{DialogButton::Yes, ModalResult::Yes},
                                                          {DialogButton::No, ModalResult::No},
                                                          {DialogButton::Ok, ModalResult::Ok},
                                                          {DialogButton::Cancel, ModalResult::Cancel}};
    for (const auto& [button, result] : cases) EXPECT_EQ(ui::resultOf(button), result);
}

}  // namespace
}  // namespace uitest
