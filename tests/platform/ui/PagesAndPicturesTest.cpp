// The page control with its tabs, the scroll box, the picture control, the components a control owns, and the
// margins of client alignment.
#include "platform/ui/Image.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBox.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

class PagesAndPicturesTest : public UiTest {};

TEST_F(PagesAndPicturesTest, APressOnATabShowsItsPageAndHidesTheOthers) {
    ui::PageControl pages(nullptr, u"PageControl1");
    pages.setBounds(0, 0, 300, 200);
    std::vector<ui::TabSheet*> changes;
    pages.onChange = [&](platform::Component&) { changes.push_back(pages.activePage()); };
    auto& first = pages.createOwned<ui::TabSheet>(u"First");
    first.setCaption(u"IO");
    first.setPageControl(&pages);
    auto& second = pages.createOwned<ui::TabSheet>(u"Second");
    second.setCaption(u"PX");
    second.setPageControl(&pages);
    EXPECT_EQ(pages.activePage(), &first) << "the first page shows";
    EXPECT_TRUE(first.visible());
    EXPECT_FALSE(second.visible());

    // The in-memory widgetset measures 6 pixels a character of the 11-pixel font; each tab adds 6 on each side.
    EXPECT_EQ(pages.tabRect(0), (ui::Rect{2, 0, 24, pages.tabHeight()}));
    EXPECT_EQ(pages.tabRect(1), (ui::Rect{26, 0, 24, pages.tabHeight()}));
    EXPECT_EQ(second.bounds(), (ui::Rect{2, pages.tabHeight() + 2, 296, 200 - pages.tabHeight() - 4}));

    pages.mouseDown(ui::MouseButton::Left, {}, 30, 5);
    EXPECT_EQ(pages.activePage(), &second);
    EXPECT_FALSE(first.visible());
    EXPECT_TRUE(second.visible());
    pages.mouseDown(ui::MouseButton::Right, {}, 10, 5);
    pages.mouseDown(ui::MouseButton::Left, {}, 100, 5);
    EXPECT_EQ(pages.activePage(), &second) << "neither another button nor a press beside the tabs";
    pages.setEnabled(false);
    pages.mouseDown(ui::MouseButton::Left, {}, 10, 5);
    EXPECT_EQ(pages.activePage(), &second) << "nor a press on a disabled control";
    EXPECT_EQ(changes, (std::vector<ui::TabSheet*>{&first, &second}));

    pages.destroyOwned(second);
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.activePage(), &first) << "a page that goes leaves its place to the one before";
    EXPECT_TRUE(first.visible());
}

TEST_F(PagesAndPicturesTest, AScrollBoxMovesItsContentWithinWhatItCovers) {
    ui::ScrollBox box(nullptr, u"ScrollBox1");
    box.setBounds(0, 0, 100, 100);
    ui::Panel near(&box, u"Near");
    near.setParent(&box);
    near.setBounds(0, 0, 50, 50);
    ui::Panel far(&box, u"Far");
    far.setParent(&box);
    far.setBounds(0, 200, 50, 50);
    EXPECT_EQ(box.contentRect(), (ui::Rect{0, 0, 50, 250}));

    box.setScrollPositions(30, 120);
    EXPECT_EQ(box.horzScrollPosition(), 0) << "the content is no wider than the box";
    EXPECT_EQ(box.vertScrollPosition(), 120);
    EXPECT_EQ(far.top(), 80);
    EXPECT_EQ(near.top(), -120);
    EXPECT_EQ(box.contentRect(), (ui::Rect{0, 0, 50, 250})) << "scrolling does not change the content";

    box.setScrollPositions(0, 1000);
    EXPECT_EQ(box.vertScrollPosition(), 150) << "held at the content's end";
    box.setScrollPositions(0, 0);
    EXPECT_EQ(near.top(), 0);
    EXPECT_EQ(far.top(), 200);
}

TEST_F(PagesAndPicturesTest, APictureIsPlacedAsItsLayoutSays) {
    ui::Image image(nullptr, u"Image1");
    image.setBounds(0, 0, 100, 50);
    EXPECT_EQ(image.pictureRect(), ui::Rect{}) << "no picture";
    struct Case {
        const char* what;
        int width, height;
        bool center, proportional, stretch;
        ui::Rect expected;
    };
    const Case cases[] = {
        {"as it is, top-left", 40, 20, false, false, false, {0, 0, 40, 20}},
        {"centred", 40, 20, true, false, false, {30, 15, 40, 20}},
        {"a larger one scaled down to the height", 200, 200, true, true, false, {25, 0, 50, 50}},
        {"a larger one scaled down to the width", 400, 100, true, true, false, {0, 12, 100, 25}},
        {"a smaller one is not scaled up", 20, 10, true, true, false, {40, 20, 20, 10}},
        {"unless stretched", 20, 10, true, true, true, {0, 0, 100, 50}},
        {"stretched without proportions", 20, 20, false, false, true, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        image.setPicture(ui::Bitmap(c.width, c.height));
        image.setLayout(c.center, c.proportional, c.stretch);
        EXPECT_EQ(image.pictureRect(), c.expected) << c.what;
    }
}

TEST_F(PagesAndPicturesTest, AControlFreesWhatWasMadeForItAndClientMarginsKeepRoomFree) {
    int alive = 0;
    struct Counted : ui::Panel {
        Counted(platform::Component* owner, int& alive) : Panel(owner, u""), alive_(alive) { ++alive_; }
        ~Counted() override { --alive_; }
        int& alive_;
    };
    {
        ui::Panel holder(nullptr, u"Holder");
        holder.setBounds(0, 0, 100, 80);
        holder.setBevels(ui::Bevel::None, ui::Bevel::None);
        auto& kept = holder.createOwned<Counted>(alive);
        kept.setParent(&holder);
        kept.alignMargins = 3;
        kept.setAlign(ui::Align::Client);
        EXPECT_EQ(kept.bounds(), (ui::Rect{3, 3, 94, 74}));
        auto& freed = holder.createOwned<Counted>(alive);
        EXPECT_EQ(alive, 2);
        holder.destroyOwned(freed);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(holder.components().size(), 1u);
        ui::Panel stranger(nullptr, u"Stranger");
        EXPECT_THROW(holder.destroyOwned(stranger), std::invalid_argument);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace uitest
