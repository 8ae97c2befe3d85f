// The control tree: parents and children back to front, z-order, moving between parents with the peers, what
// a control tells its peer, popup menus inherited from the parents, mouse events.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Panel.h"
#include "platform/ui/memory/MemoryPeers.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using ui::Control;
using ui::Label;
using ui::Panel;
using ui::Property;

ui::MemoryControlPeer& peerOf(const Control& control) {
    auto* peer = dynamic_cast<ui::MemoryControlPeer*>(control.peer());
    if (peer == nullptr) throw std::logic_error("the control has no headless peer");
    return *peer;
}

std::vector<const Control*> childrenOf(const Control& parent) {
    return {parent.children().begin(), parent.children().end()};
}

class ControlTreeTest : public UiTest {
protected:
    ControlTreeTest() {
        for (Panel* p : {&a, &b, &c}) p->setParent(&parent);
    }
    Panel parent{nullptr, u"Parent"};
    Panel a{nullptr, u"A"};
    Panel b{nullptr, u"B"};
    Panel c{nullptr, u"C"};
};

TEST_F(ControlTreeTest, ChildrenAreKeptBackToFrontAndReorderedOnRequest) {
    EXPECT_EQ(childrenOf(parent), (std::vector<const Control*>{&a, &b, &c}));
    EXPECT_EQ(c.zIndex(), 2);

    a.bringToFront();
    EXPECT_EQ(childrenOf(parent), (std::vector<const Control*>{&b, &c, &a}));
    c.sendToBack();
    EXPECT_EQ(childrenOf(parent), (std::vector<const Control*>{&c, &b, &a}));
    EXPECT_EQ(a.zIndex(), 2);
    EXPECT_EQ(c.zIndex(), 0);
}

TEST_F(ControlTreeTest, ReorderingTellsThePeer) {
    parent.createPeers();
    b.bringToFront();
    b.sendToBack();
    const auto& updates = peerOf(b).updates();
    EXPECT_EQ(std::count(updates.begin(), updates.end(), Property::ZOrder), 2);
}

TEST_F(ControlTreeTest, MovingToAnotherParentTakesTheControlAlongWithItsChildren) {
    Label inner(nullptr, u"Inner");
    inner.setParent(&b);
    Panel other(nullptr, u"Other");
    b.setParent(&other);

    EXPECT_EQ(childrenOf(parent), (std::vector<const Control*>{&a, &c}));
    EXPECT_EQ(childrenOf(other), (std::vector<const Control*>{&b}));
    EXPECT_EQ(b.parent(), &other);
    EXPECT_EQ(inner.parent(), &b);
}

TEST_F(ControlTreeTest, ANewParentWithAPeerRealizesTheMovedControl) {
    Panel other(nullptr, u"Other");
    Label inner(nullptr, u"Inner");
    inner.setParent(&b);
    other.createPeers();
    EXPECT_EQ(b.peer(), nullptr);

    b.setParent(&other);
    ASSERT_NE(b.peer(), nullptr);
    ASSERT_NE(inner.peer(), nullptr);
    EXPECT_NE(b.windowHandle(), 0u);

    // Taken out of any tree, it has nothing to be realized in.
    b.setParent(nullptr);
    EXPECT_EQ(b.peer(), nullptr);
    EXPECT_EQ(inner.peer(), nullptr);
    EXPECT_EQ(b.windowHandle(), 0u);
}

TEST_F(ControlTreeTest, MovingBetweenParentsWithoutPeersCreatesNone) {
    Panel other(nullptr, u"Other");
    b.setParent(&other);
    EXPECT_EQ(b.peer(), nullptr);
}

TEST_F(ControlTreeTest, AControlCannotBePlacedInsideItself) {
    Panel inner(nullptr, u"Inner");
    inner.setParent(&b);
    EXPECT_THROW(b.setParent(&b), std::invalid_argument);
    EXPECT_THROW(b.setParent(&inner), std::invalid_argument);
    EXPECT_EQ(b.parent(), &parent);
}

TEST_F(ControlTreeTest, DestructionLeavesTheParentAndLetsTheChildrenGo) {
    Label orphan(nullptr, u"Orphan");
    {
        Panel middle(nullptr, u"Middle");
        middle.setParent(&parent);
        orphan.setParent(&middle);
        EXPECT_EQ(parent.children().size(), 4u);
    }
    EXPECT_EQ(childrenOf(parent), (std::vector<const Control*>{&a, &b, &c}));
    EXPECT_EQ(orphan.parent(), nullptr);
}

TEST_F(ControlTreeTest, ShowingNeedsEveryParentVisible) {
    Label inner(nullptr, u"Inner");
    inner.setParent(&b);
    EXPECT_TRUE(inner.showing());
    parent.hide();
    EXPECT_TRUE(inner.visible());
    EXPECT_FALSE(inner.showing());
    parent.show();
    inner.hide();
    EXPECT_FALSE(inner.showing());
}

struct PropertyChange {
    const char* what;
    std::function<void(Control&)> change;
    Property property;
};

TEST_F(ControlTreeTest, EachChangeTellsThePeerWhatChangedAndOnlyWhenItDid) {
    const PropertyChange changes[] = {
        {"caption", [](Control& x) { x.setCaption(u"Brev"); }, Property::Caption},
        {"colour", [](Control& x) { x.setColor(ui::colors::Silver); }, Property::Color},
        {"font",
         [](Control& x) {
             x.setFont(ui::Font{u"Arial", 16, ui::colors::Maroon, true});
         },
         Property::Font},
        {"font colour", [](Control& x) { x.setFontColor(ui::colors::Green); }, Property::Font},
        {"hint", [](Control& x) { x.setHint(u"line 1\rline 2"); }, Property::Hint},
        {"visibility", [](Control& x) { x.setVisible(false); }, Property::Visible},
        {"enabled", [](Control& x) { x.setEnabled(false); }, Property::Enabled},
        {"bounds", [](Control& x) { x.setBounds(3, 4, 5, 6); }, Property::Bounds},
    };
    for (const PropertyChange& c : changes) {
        Panel control(nullptr, u"Control");
        control.createPeers();
        const auto& updates = peerOf(control).updates();
        c.change(control);
        EXPECT_EQ(updates, std::vector<Property>{c.property}) << c.what;
        c.change(control);
        EXPECT_EQ(updates.size(), 1u) << c.what << " set again to the same value";
    }
}

TEST_F(ControlTreeTest, FontColourKeepsTheRestOfTheFont) {
    b.setFont(ui::Font{u"Arial", 16, ui::colors::Maroon, true});
    b.setFontColor(ui::colors::Green);
    EXPECT_EQ(b.font(), (ui::Font{u"Arial", 16, ui::colors::Green, true}));
}

TEST_F(ControlTreeTest, PopupMenuComesFromTheNearestParentThatHasOne) {
    ui::PopupMenu outerMenu(nullptr, u"PopupMenu2");
    ui::PopupMenu innerMenu(nullptr, u"PopupMenu1");
    Label label(nullptr, u"Label");
    label.setParent(&b);
    EXPECT_EQ(label.effectivePopupMenu(), nullptr);

    parent.setPopupMenu(&outerMenu);
    EXPECT_EQ(label.effectivePopupMenu(), &outerMenu);
    b.setPopupMenu(&innerMenu);
    EXPECT_EQ(label.effectivePopupMenu(), &innerMenu);
    EXPECT_EQ(a.effectivePopupMenu(), &outerMenu);
}

TEST_F(ControlTreeTest, ContextPopupShowsTheMenuAtTheScreenPoint) {
    TestForm form;
    form.setBounds(1000, 100, 240, 96);
    Panel bar(nullptr, u"Panel8");
    bar.setBounds(0, 33, 240, 28);
    bar.setParent(&form);
    Label label(nullptr, u"Label2");
    label.setBounds(82, 7, 50, 13);
    label.setParent(&bar);
    ui::PopupMenu menu(nullptr, u"PopupMenu2");

    EXPECT_FALSE(label.contextPopup(5, 6));
    EXPECT_TRUE(widgetset.popups().empty());

    form.setPopupMenu(&menu);
    EXPECT_TRUE(label.contextPopup(5, 6));
    ASSERT_EQ(widgetset.popups().size(), 1u);
    EXPECT_EQ(widgetset.popups()[0].menu, &menu);
    EXPECT_EQ(widgetset.popups()[0].at, (ui::Point{1000 + 82 + 5, 100 + 33 + 7 + 6}));
}

TEST_F(ControlTreeTest, MouseEventsReachTheHandlersWithTheirCoordinates) {
    struct Seen {
        const Control* sender;
        ui::MouseButton button;
        bool left;
        int x, y;
    };
    std::vector<Seen> downs, ups, moves;
    b.onMouseDown = [&](Control& s, ui::MouseButton button, ui::ShiftState shift, int x, int y) {
        downs.push_back({&s, button, shift.left, x, y});
    };
    b.onMouseUp = [&](Control& s, ui::MouseButton button, ui::ShiftState shift, int x, int y) {
        ups.push_back({&s, button, shift.left, x, y});
    };
    b.onMouseMove = [&](Control& s, ui::ShiftState shift, int x, int y) {
        moves.push_back({&s, ui::MouseButton::Left, shift.left, x, y});
    };
    int clicks = 0, doubleClicks = 0;
    b.onClick = [&](platform::Component&) { ++clicks; };
    b.onDblClick = [&](platform::Component&) { ++doubleClicks; };

    ui::ShiftState held;
    held.left = true;
    b.mouseDown(ui::MouseButton::Right, {}, 7, 8);
    b.mouseMove(held, 12, -3);
    b.mouseUp(ui::MouseButton::Left, {}, 1, 2);
    b.click();
    b.dblClick();
    a.click();  // no handler: nothing happens

    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].sender, &b);
    EXPECT_EQ(downs[0].button, ui::MouseButton::Right);
    EXPECT_EQ(downs[0].x, 7);
    EXPECT_EQ(downs[0].y, 8);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(moves[0].left);
    EXPECT_EQ(moves[0].x, 12);
    EXPECT_EQ(moves[0].y, -3);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].x, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ControlTreeTest, ClientOriginAddsUpTheParentsPositions) {
    TestForm form;
    form.setBounds(50, 60, 240, 96);
    parent.setBounds(10, 20, 100, 50);
    parent.setParent(&form);
    b.setBounds(3, 4, 10, 10);
    EXPECT_EQ(b.clientOrigin(), (ui::Point{63, 84}));
}

}  // namespace
}  // namespace uitest
