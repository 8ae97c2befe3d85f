// The in-memory platform for the component-model tests, with short names for what they use most.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/memory/MemoryPlatform.h"

namespace ui {
// Readable failure messages for geometry.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
}  // namespace ui

namespace uitest {

class UiTest : public testing::Test {
protected:
    platform::MemoryPlatform platform;
    ui::MemoryWidgetset& widgetset = platform.widgetset;
    platform::SimulatedDesktop& desktop = platform.desktop;
    ui::Application& app = platform.widgetset.application();
};

// A form of the test's own window class; the headless form windows carry it.
class TestForm : public ui::Form {
public:
    explicit TestForm(platform::UString windowClass = u"TTestForm")
        : Form(nullptr, u"TestForm", std::move(windowClass)) {}
};

}  // namespace uitest
