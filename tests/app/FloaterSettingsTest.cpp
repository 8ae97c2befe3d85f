// The floater's settings: defaults, what creation writes, and the settings menu writing at once.
#include <gtest/gtest.h>

#include "app/FloaterSettings.h"
#include "tests/app/FloaterFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class FloaterSettingsTest : public FloaterFixture {};

TEST(YesNoSetting, NumbersAndTheWordsTrueAndFalseAreUnderstood) {
    struct Case {
        UString stored;
        std::optional<bool> value;
    };
    const Case cases[] = {
        {u"-1", true},          {u"0", false},       {u"1", true},          {u"2", true},
        {u"0.0", false},        {u"TRUE", true},     {u"false", false},     {u"True", true},
        {u"yes", std::nullopt}, {u"", std::nullopt}, {u"1x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseYesNo(c.stored), c.value) << platform::toUtf8(c.stored);
}

TEST_F(FloaterSettingsTest, WithoutStoredSettingsTheDefaultsApplyAndCreationWritesItsTwo) {
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_TRUE(f.Startaminimerad1.checked);
    EXPECT_TRUE(f.Frgainnanpatientlggstill1.checked);
    EXPECT_TRUE(f.Visaformulrvidbyteavpatient1.checked);
    EXPECT_FALSE(f.BytlggtillpatientiBrisadirekt1.checked);
    EXPECT_TRUE(f.CoolTrayIcon1.minimizeToTray());

    EXPECT_EQ(storedSetting(u"TesselStartParameters"), std::optional<UString>(u""));
    EXPECT_EQ(storedSetting(u"Style", platform::RegistryRoot::CurrentUser, u"KlientSettings"),
              std::optional<UString>(u"Windows"));
    // Nothing else is written at creation.
    EXPECT_FALSE(storedSetting(u"StartMinimized").has_value());
    EXPECT_FALSE(storedSetting(u"StayOnTop").has_value());
}

TEST_F(FloaterSettingsTest, StoredSettingsSetTheCheckMarks) {
    storeSetting(u"StartMinimized", u"0");
    storeSetting(u"AskIfNotPatFound", u"False");
    storeSetting(u"ShowFormOnPatByte", u"0");
    storeSetting(u"ChangePatInTesselRealtime", u"-1");
    storeSetting(u"TesselStartParameters", u"/kiosk");
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_FALSE(f.Startaminimerad1.checked);
    EXPECT_FALSE(f.CoolTrayIcon1.minimizeToTray());
    EXPECT_FALSE(f.Frgainnanpatientlggstill1.checked);
    EXPECT_FALSE(f.Visaformulrvidbyteavpatient1.checked);
    EXPECT_TRUE(f.BytlggtillpatientiBrisadirekt1.checked);
    EXPECT_EQ(storedSetting(u"TesselStartParameters"), std::optional<UString>(u"/kiosk"));
}

TEST_F(FloaterSettingsTest, UnreadableYesNoFallsBackToTheDefault) {
    storeSetting(u"StartMinimized", u"kanske");
    storeSetting(u"ChangePatInTesselRealtime", u"   ");
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_TRUE(f.Startaminimerad1.checked);
    EXPECT_FALSE(f.BytlggtillpatientiBrisadirekt1.checked);
}

TEST_F(FloaterSettingsTest, EachMenuClickTurnsItsMarkOverAndWritesAtOnce) {
    TKalvexFloaterFrm& f = createFloater();
    struct Case {
        ui::MenuItem* item;
        UString setting;
    };
    const Case cases[] = {
        {&f.Alltidverst1, u"StayOnTop"},
        {&f.Startaminimerad1, u"StartMinimized"},
        {&f.Frgainnanpatientlggstill1, u"AskIfNotPatFound"},
        {&f.Visaformulrvidbyteavpatient1, u"ShowFormOnPatByte"},
        {&f.BytlggtillpatientiBrisadirekt1, u"ChangePatInTesselRealtime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.setting));
        const bool before = c.item->checked;
        c.item->click();
        EXPECT_EQ(c.item->checked, !before);
        EXPECT_EQ(storedSetting(c.setting), std::optional<UString>(before ? u"0" : u"-1"));
        EXPECT_EQ(storedSetting(c.setting, platform::RegistryRoot::LocalMachine),
                  std::optional<UString>(before ? u"0" : u"-1"));
        c.item->click();
        EXPECT_EQ(storedSetting(c.setting), std::optional<UString>(before ? u"-1" : u"0"));
    }
}

TEST_F(FloaterSettingsTest, AlwaysOnTopAndStartMinimisedAlsoChangeTheWindowAndTheIcon) {
    TKalvexFloaterFrm& f = startFloater();
    ASSERT_TRUE(f.Alltidverst1.checked);
    f.Alltidverst1.click();
    EXPECT_FALSE(f.stayOnTop());
    f.Alltidverst1.click();
    EXPECT_TRUE(f.stayOnTop());

    ASSERT_TRUE(f.CoolTrayIcon1.minimizeToTray());
    f.Startaminimerad1.click();
    EXPECT_FALSE(f.CoolTrayIcon1.minimizeToTray());
}

TEST_F(FloaterSettingsTest, AnUnknownStyleNameLeavesTheDefaultLookWithoutAMessage) {
    storeSetting(u"Style", u"Ingen Sådan Stil", u"KlientSettings");
    createFloater();
    EXPECT_EQ(ui::application().styleName(), u"Windows");
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
}

TEST_F(FloaterSettingsTest, CreationInstallsTheSwedishDialogTexts) {
    createFloater();
    const ui::DialogTexts& texts = ui::application().dialogTexts();
    EXPECT_EQ(texts.titleFor(ui::DialogType::Confirmation), u"Fråga");
    EXPECT_EQ(texts.titleFor(ui::DialogType::Error), u"Fel");
    EXPECT_EQ(texts.titleFor(ui::DialogType::Warning), u"Varning");
    EXPECT_EQ(texts.titleFor(ui::DialogType::Information), u"Information");
    EXPECT_EQ(texts.captionOf(ui::DialogButton::Yes), u"Ja");
    EXPECT_EQ(texts.captionOf(ui::DialogButton::No), u"Nej");
    EXPECT_EQ(texts.captionOf(ui::DialogButton::Ok), u"OK");
    EXPECT_EQ(texts.captionOf(ui::DialogButton::Cancel), u"Avbryt");
}

}  // namespace
}  // namespace app::testing
