// Alignment: the platform's order (top, bottom, left, right, then client), inside the parent's client area,
// with siblings of one alignment ordered by where they stand.
#include <memory>
#include <vector>

#include "platform/ui/Panel.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using ui::Align;
using ui::Bevel;
using ui::Panel;
using ui::Rect;

class AlignmentTest : public UiTest {
protected:
    // A panel without a frame, so that its client area is all of it.
    std::unique_ptr<Panel> plainPanel(const char16_t* name, int width, int height, ui::Control* parent = nullptr) {
        auto panel = std::make_unique<Panel>(nullptr, name);
        panel->setBevels(Bevel::None, Bevel::None);
        panel->setBounds(0, 0, width, height);
        panel->setParent(parent);
        return panel;
    }
};

// The floater's counters: a 240-wide area, "Registreringar" takes what is left, four boxes on the right.
struct CounterBox {
    const char16_t* name;
    int designLeft;
    int width;
};
constexpr CounterBox kCounterBoxes[] = {
    {u"Panel11", 62, 42}, {u"Panel2", 104, 44}, {u"Panel3", 148, 47}, {u"Panel1", 195, 45}};

TEST_F(AlignmentTest, FloaterCountersLeaveTheRestToTheClientBox) {
    auto panel5 = plainPanel(u"Panel5", 240, 35);
    auto panel4 = plainPanel(u"Panel4", 10, 10, panel5.get());
    panel4->setAlign(Align::Client);
    std::vector<std::unique_ptr<Panel>> boxes;
    panel5->disableAlign();  // as a form does while its components take their design positions
    for (const CounterBox& box : kCounterBoxes) {
        boxes.push_back(plainPanel(box.name, box.width, 35, panel5.get()));
        boxes.back()->setBounds(box.designLeft, 0, box.width, 35);
        boxes.back()->setAlign(Align::Right);
    }
    panel5->enableAlign();

    EXPECT_EQ(panel4->bounds(), (Rect{0, 0, 62, 35}));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->bounds(), (Rect{kCounterBoxes[i].designLeft, 0, kCounterBoxes[i].width, 35}))
            << platform::toUtf8(boxes[i]->name());
    }

    // A wider area goes to the client box alone.
    panel5->setWidth(300);
    EXPECT_EQ(panel4->width(), 122);
    EXPECT_EQ(boxes.back()->left(), 255);
}

TEST_F(AlignmentTest, RightAlignedBoxesAddedOneByOneWithoutDisablingEndUpReversed) {
    // This is why forms lay out only once loaded: each box added alone is moved to the right edge at once,
    // and the next one, standing further left, is put left of it.
    auto panel5 = plainPanel(u"Panel5", 240, 35);
    std::vector<std::unique_ptr<Panel>> boxes;
    for (const CounterBox& box : kCounterBoxes) {
        boxes.push_back(plainPanel(box.name, box.width, 35, panel5.get()));
        boxes.back()->setBounds(box.designLeft, 0, box.width, 35);
        boxes.back()->setAlign(Align::Right);
    }
    // Design order from the left: Panel11, Panel2, Panel3. Laid out one by one: Panel3, Panel2, Panel11.
    EXPECT_LT(boxes[2]->left(), boxes[1]->left());
    EXPECT_LT(boxes[1]->left(), boxes[0]->left());
}

TEST_F(AlignmentTest, FormLaysOutItsDesignOnceCreated) {
    TestForm form;
    form.setClientSize(240, 35);
    auto panel4 = plainPanel(u"Panel4", 10, 35, &form);
    panel4->setAlign(Align::Client);
    std::vector<std::unique_ptr<Panel>> boxes;
    for (const CounterBox& box : kCounterBoxes) {
        boxes.push_back(plainPanel(box.name, box.width, 35, &form));
        boxes.back()->setBounds(box.designLeft, 0, box.width, 35);
        boxes.back()->setAlign(Align::Right);
    }
    EXPECT_EQ(panel4->width(), 10) << "laid out before the form was created";

    form.create();
    EXPECT_EQ(panel4->bounds(), (Rect{0, 0, 62, 35}));
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->left(), kCounterBoxes[i].designLeft);

    // Once loaded, changes take effect at once.
    form.setClientSize(250, 35);
    EXPECT_EQ(panel4->width(), 72);
}

TEST_F(AlignmentTest, AlignmentsTakeTheirShareInThePlatformsOrder) {
    auto parent = plainPanel(u"Parent", 100, 100);
    // Created in the reverse order, so that only the alignment decides.
    auto client = plainPanel(u"Client", 1, 1, parent.get());
    client->setAlign(Align::Client);
    auto right = plainPanel(u"Right", 7, 1, parent.get());
    right->setAlign(Align::Right);
    auto left = plainPanel(u"Left", 5, 1, parent.get());
    left->setAlign(Align::Left);
    auto bottom = plainPanel(u"Bottom", 1, 20, parent.get());
    bottom->setAlign(Align::Bottom);
    auto top = plainPanel(u"Top", 1, 10, parent.get());
    top->setAlign(Align::Top);

    EXPECT_EQ(top->bounds(), (Rect{0, 0, 100, 10}));
    EXPECT_EQ(bottom->bounds(), (Rect{0, 80, 100, 20}));
    EXPECT_EQ(left->bounds(), (Rect{0, 10, 5, 70}));
    EXPECT_EQ(right->bounds(), (Rect{93, 10, 7, 70}));
    EXPECT_EQ(client->bounds(), (Rect{5, 10, 88, 70}));
}

TEST_F(AlignmentTest, SiblingsOfOneAlignmentKeepTheirOrder) {
    auto parent = plainPanel(u"Parent", 100, 100);
    auto lower = plainPanel(u"Lower", 100, 10, parent.get());
    lower->setTop(50);
    auto upper = plainPanel(u"Upper", 100, 20, parent.get());
    upper->setTop(5);
    parent->disableAlign();
    lower->setAlign(Align::Top);
    upper->setAlign(Align::Top);
    parent->enableAlign();
    EXPECT_EQ(upper->top(), 0);
    EXPECT_EQ(lower->top(), 20);
}

struct BevelCase {
    Bevel inner;
    Bevel outer;
    int frame;
};

TEST_F(AlignmentTest, PanelClientAreaLeavesOutOnePixelPerBevel) {
    const BevelCase cases[] = {{Bevel::None, Bevel::None, 0},
                               {Bevel::Lowered, Bevel::None, 1},
                               {Bevel::None, Bevel::Raised, 1},
                               {Bevel::Lowered, Bevel::Raised, 2},
                               {Bevel::Raised, Bevel::Lowered, 2}};
    for (const BevelCase& c : cases) {
        Panel panel(nullptr, u"Panel");
        panel.setBounds(0, 0, 50, 40);
        panel.setBevels(c.inner, c.outer);
        Panel child(nullptr, u"Child");
        child.setParent(&panel);
        child.setAlign(Align::Client);
        EXPECT_EQ(panel.bevelWidth(), c.frame);
        EXPECT_EQ(child.bounds(), (Rect{c.frame, c.frame, 50 - 2 * c.frame, 40 - 2 * c.frame}))
            << "inner " << static_cast<int>(c.inner) << ", outer " << static_cast<int>(c.outer);
    }
}

TEST_F(AlignmentTest, ChangingTheBevelsMovesTheAlignedChildren) {
    Panel panel(nullptr, u"Panel");  // raised outer bevel by default
    panel.setBounds(0, 0, 50, 40);
    Panel child(nullptr, u"Child");
    child.setParent(&panel);
    child.setAlign(Align::Client);
    EXPECT_EQ(child.bounds(), (Rect{1, 1, 48, 38}));
    panel.setBevels(Bevel::None, Bevel::None);
    EXPECT_EQ(child.bounds(), (Rect{0, 0, 50, 40}));
}

TEST_F(AlignmentTest, HiddenControlsTakeNoShareUntilShown) {
    // The top bar: a hidden message panel that fills it once shown, over the buttons.
    auto bar = plainPanel(u"Panel7", 240, 33);
    auto notice = plainPanel(u"Panel10", 10, 10, bar.get());
    notice->hide();
    notice->setAlign(Align::Client);
    auto strip = plainPanel(u"Strip", 1, 8, bar.get());
    strip->setAlign(Align::Top);
    EXPECT_EQ(notice->bounds(), (Rect{0, 0, 10, 10}));

    notice->show();
    EXPECT_EQ(notice->bounds(), (Rect{0, 8, 240, 25}));

    // Hiding the strip gives its room to the client panel.
    strip->hide();
    EXPECT_EQ(notice->bounds(), (Rect{0, 0, 240, 33}));
}

TEST_F(AlignmentTest, ClientAlignedPanelsOverlapAndAnAlignedControlCannotBeMoved) {
    // The lower area: three panels, each filling it.
    auto area = plainPanel(u"Lower", 240, 35);
    auto counters = plainPanel(u"Panel5", 1, 1, area.get());
    auto message = plainPanel(u"Panel6", 1, 1, area.get());
    auto batch = plainPanel(u"Panel9", 1, 1, area.get());
    for (Panel* p : {counters.get(), message.get(), batch.get()}) {
        p->setAlign(Align::Client);
        EXPECT_EQ(p->bounds(), (Rect{0, 0, 240, 35})) << platform::toUtf8(p->name());
    }
    message->setBounds(10, 10, 20, 20);
    EXPECT_EQ(message->bounds(), (Rect{0, 0, 240, 35}));
}

TEST_F(AlignmentTest, ControlsShrinkToNothingWhenTheSpaceRunsOut) {
    auto parent = plainPanel(u"Parent", 50, 20);
    auto left = plainPanel(u"Left", 40, 1, parent.get());
    left->setAlign(Align::Left);
    auto right = plainPanel(u"Right", 30, 1, parent.get());
    right->setAlign(Align::Right);
    auto client = plainPanel(u"Client", 1, 1, parent.get());
    client->setAlign(Align::Client);
    EXPECT_EQ(client->width(), 0);
    EXPECT_EQ(client->height(), 20);
}

TEST_F(AlignmentTest, NestedPanelsFollowTheirParentsSize) {
    auto outer = plainPanel(u"Outer", 100, 50);
    auto inner = plainPanel(u"Inner", 1, 1, outer.get());
    inner->setAlign(Align::Client);
    auto innermost = plainPanel(u"Innermost", 10, 1, inner.get());
    innermost->setAlign(Align::Right);
    outer->setBounds(0, 0, 200, 60);
    EXPECT_EQ(innermost->bounds(), (Rect{190, 0, 10, 60}));
}

}  // namespace
}  // namespace uitest
