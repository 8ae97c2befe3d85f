// The image-type tabs on SQLite and PostgreSQL: one tab per type with its count of type texts, captions from
// DICOMSOPCLASSES and DICOMTAGS, the blanks that keep room for the count, tabs the program made for a value, and
// the scroll box each new tab gets.
#include <gtest/gtest.h>

#include <functional>

#include "dicom/DicomDirHandler.h"
#include "dicom/ImageManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBox.h"
#include "tests/dicom/ConfigurationFixture.h"
#include "toolbox/RegistryStore.h"

namespace dicom::testing {
namespace {

// These UIDs are inserted into DICOMSOPCLASSES in SetUp. The intra-oral row has a MODNOTE, and the
// secondary-capture row's MODNOTE is only blanks, so its tab falls back to SOPCLASSNAME.
constexpr char16_t kIntraOral[] = u"1.2.840.10008.5.1.4.1.1.1.3";
constexpr char16_t kSecondaryCapture[] = u"1.2.840.10008.5.1.4.1.1.7";

// A source whose image types the test gives.
class TypesSource : public DicomDirHandler {
public:
    // Records the patient asked for and runs the hook, which lets a test look at the page control
    // during the rebuild or throw from inside it. Then it returns the fixed types. The two list
    // arguments are ignored.
    TextList GetImageTypes(const UString& patientId, const TextList&, const TextList&) override {
        askedFor = patientId;
        if (whileAsked) whileAsked();
        return types;
    }
    TextList types;
    UString askedFor;
    std::function<void()> whileAsked;
};

class ImageTabsTest : public ConfigurationTest {
protected:
    // After the skip check, the two lookup tables get one row for each kind of caption: a MODNOTE,
    // a blank MODNOTE, an empty one for Modality, and "Studie " with a trailing blank that is kept
    // in front of the value. The raw source pointer is taken before ownership moves into the
    // manager, so it stays valid only while the manager lives.
    void SetUp() override {
        ConfigurationTest::SetUp();
        if (IsSkipped()) return;
        db().execute(
            u"CREATE TABLE DICOMSOPCLASSES (SOPCLASSUID VARCHAR(64), SOPCLASSNAME VARCHAR(100), MODNOTE "
            u"VARCHAR(100))");
        db().execute(u"CREATE TABLE DICOMTAGS (TAGNAME VARCHAR(64), MODNOTE VARCHAR(100))");
        insert(u"DICOMSOPCLASSES", u"SOPCLASSUID, SOPCLASSNAME, MODNOTE",
               UString(u"'") + kIntraOral + u"', 'Digital Intra-Oral X-Ray Image Storage', 'Intraoral'");
        insert(u"DICOMSOPCLASSES", u"SOPCLASSUID, SOPCLASSNAME, MODNOTE",
               UString(u"'") + kSecondaryCapture + u"', 'Secondary Capture Image Storage', '  '");
        insert(u"DICOMTAGS", u"TAGNAME, MODNOTE", u"'Modality', ''");
        insert(u"DICOMTAGS", u"TAGNAME, MODNOTE", u"'StudyDate', 'Studie '");
        auto owned = std::make_unique<TypesSource>();
        source = owned.get();
        manager = std::make_unique<TDicomImageManager>(std::move(owned));
    }
    void TearDown() override {
        // The manager, and the source it owns, is released before the base class tears the
        // configuration down.
        manager.reset();
        ConfigurationTest::TearDown();
    }

    // Rebuilds the tabs of pages for one patient with the single filter text "8¤96¤", and gives
    // the menu as the popup for new scroll boxes.
    void update() { manager->UpdateFlikar(pages, u"19121212-1212", {u"8¤96¤"}, &menu, {}); }

public:
    // The state tabs() reads off each sheet. The sheet's tag holds the type count. The defaulted
    // == lets a whole vector of tabs be compared in one EXPECT_EQ.
    struct Tab {
        UString hint;
        UString caption;
        long count;
        int imageIndex;
        bool operator==(const Tab&) const = default;
    };
    std::vector<Tab> tabs() const {
        std::vector<Tab> shown;
        for (int i = 0; i < pages.pageCount(); ++i) {
            const ui::TabSheet& tab = pages.page(i);
            shown.push_back({tab.hint(), tab.caption(), tab.tag, tab.imageIndex});
        }
        return shown;
    }

protected:
    ui::PageControl pages{nullptr, u"PageControl1"};
    ui::PopupMenu menu{nullptr, u"PopupMenu6"};
    TypesSource* source = nullptr;
    std::unique_ptr<TDicomImageManager> manager;
};

// Declared before the tests so failure messages print a Tab readably. It is defined at the end of
// the file.
void PrintTo(const ImageTabsTest::Tab& tab, std::ostream* out);

TEST_P(ImageTabsTest, EachTypeGetsATabWithItsCountAndCaption) {
    // Each type text is modality¤attribute¤value. The two equal IO Modality texts share one tab
    // with count 2. The secondary-capture value has blanks around it yet finds its table row, and
    // its hint shows the trimmed UID. "1.2'3" has no row, so its caption is only the blanks.
    source->types = {u"IO¤Modality¤IO",
                     u"IO¤Modality¤IO",
                     UString(u"IO¤SOPClassUID¤") + kIntraOral,
                     UString(u"OT¤SOPClassUID¤ ") + kSecondaryCapture + u" ",
                     u"IO¤StudyDate¤20240105",
                     u"IO¤SOPClassUID¤1.2'3"};
    // Eleven PX types push the count to two digits, which needs three blanks ("PX   ") instead of
    // two.
    for (int i = 0; i < 11; ++i) source->types.push_back(u"PX¤Modality¤PX");
    update();

    // The in-memory widgetset measures every character of the 11-pixel font 6 pixels wide: one digit and 5 pixels
    // take two blanks, two digits three.
    const std::vector<Tab> expected{
        {u"Modality - IO", u"IO  ", 2, 1},
        {UString(u"SOPClassUID - ") + kIntraOral, u"Intraoral  ", 1, 1},
        {UString(u"SOPClassUID - ") + kSecondaryCapture, u"Secondary Capture Image Storage  ", 1, 1},
        {u"StudyDate - 20240105", u"Studie 20240105  ", 1, 1},
        {u"SOPClassUID - 1.2'3", u"  ", 1, 1},
        {u"Modality - PX", u"PX   ", 11, 1},
    };
    EXPECT_EQ(tabs(), expected);
    EXPECT_EQ(source->askedFor, u"19121212-1212");
    EXPECT_TRUE(dialogs().empty()) << "a quote in a value is a value, bound as a parameter";
    EXPECT_EQ(pages.activePage(), &pages.page(0));

    // Asked again, the same types count again on the tabs there are.
    update();
    EXPECT_EQ(pages.pageCount(), 6);
    EXPECT_EQ(tabs()[0], (Tab{u"Modality - IO", u"IO  ", 4, 1}));
    EXPECT_EQ(tabs()[5], (Tab{u"Modality - PX", u"PX   ", 22, 1}));
}

TEST_P(ImageTabsTest, ATabTheProgramMadeForAValueCountsItsTypesAndGetsNoTwin) {
    // A tab made beforehand for a value, with imageIndex 0 and a hint that has a trailing blank.
    // After the update its caption is built from the hint's lower-case text, not from the "Serie
    // 1" caption set here, and it keeps imageIndex 0 where new tabs get 1.
    auto& seriesTab = pages.createOwned<ui::TabSheet>(u"Serie1");
    seriesTab.setHint(u"serie 1 ");
    seriesTab.setCaption(u"Serie 1");
    seriesTab.imageIndex = 0;
    seriesTab.setPageControl(&pages);
    source->types = {u"IO¤SeriesDescription¤Serie 1", u"IO¤SeriesDescription¤Serie 1", u"IO¤Modality¤Serie 1"};
    update();
    // The first pass counts both descriptions on the value's tab; the second finds it for them and leaves its
    // count. A modality never goes to a value's tab: it gets its own.
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(tabs()[0], (Tab{u"serie 1 ", u"serie 1  ", 2, 0}));
    EXPECT_EQ(tabs()[1], (Tab{u"Modality - Serie 1", u"Serie 1  ", 1, 1}));
}

TEST_P(ImageTabsTest, ANewTabHoldsAScrollBoxInTheConfiguredColour) {
    struct Case {
        const char16_t* stored;  // TabsheetBKGColor\DefaultColor, or none
        ui::Color expected;
    };
    // The stored text "255" gives Red, so the setting is read as a number. The unreadable "blå"
    // and the missing setting both give BtnFace.
    const Case cases[] = {{u"255", ui::colors::Red}, {u"blå", ui::colors::BtnFace}, {nullptr, ui::colors::BtnFace}};
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? platform::toUtf8(c.stored) : "none");
        if (c.stored) toolbox::MVWriteToRegistry(u"TabsheetBKGColor", u"DefaultColor", c.stored);
        // A different value in each pass (IO0, IO1, IO2) makes each update add exactly one new
        // tab, which page(shown++) then picks.
        source->types = {u"IO¤Modality¤IO" + platform::intToText(shown)};
        update();
        ui::TabSheet& tab = pages.page(shown++);
        ASSERT_EQ(tab.children().size(), 1u);
        auto* box = dynamic_cast<ui::ScrollBox*>(tab.children()[0]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->align(), ui::Align::Client);
        EXPECT_EQ(box->popupMenu(), &menu);
        EXPECT_EQ(box->color(), c.expected);
        // Clearing the setting after each case keeps one case's colour from reaching the next. The
        // "none" case thereby also shows that empty text gives BtnFace.
        toolbox::MVWriteToRegistry(u"TabsheetBKGColor", u"DefaultColor", u"");
    }
}

TEST_P(ImageTabsTest, ThePageControlIsDisabledWhileItIsRebuilt) {
    std::vector<bool> enabledWhileAsked;
    // The hook records enabled() while the types are being read. Both updates must see the control
    // disabled, including the one with no types.
    source->whileAsked = [&] { enabledWhileAsked.push_back(pages.enabled()); };
    source->types = {u"IO¤Modality¤IO"};
    update();
    source->types = {};
    update();
    EXPECT_EQ(enabledWhileAsked, (std::vector<bool>{false, false}));
    EXPECT_TRUE(pages.enabled());
    EXPECT_EQ(pages.pageCount(), 1) << "no types change nothing";

    // A source that throws mid-rebuild: the error must come out of update, and the page control
    // must still be enabled afterwards.
    source->whileAsked = [] { throw platform::Error(u"the source went away"); };
    EXPECT_THROW(update(), platform::Error);
    EXPECT_TRUE(pages.enabled()) << "enabled again after an error";
}

// The caption is printed in quotes so its trailing blanks show in a failure message.
void PrintTo(const ImageTabsTest::Tab& tab, std::ostream* out) {
    *out << "{" << platform::toUtf8(tab.hint) << ", \"" << platform::toUtf8(tab.caption) << "\", " << tab.count << ", "
         << tab.imageIndex << "}";
}

// Instantiates the parameterised tests above for the data backends.
KF_DATA_BACKENDS(ImageTabsTest);

}  // namespace
}  // namespace dicom::testing
