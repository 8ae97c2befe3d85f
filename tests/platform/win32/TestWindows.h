// Real windows a contract test owns. Each requested class name is registered once, with a window procedure
// that records the messages programs send and answers them with the value the test asked for.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "tests/platform/contract/ContractPlatform.h"

namespace win32test {

using platform::UString;

class TestWindows {
public:
    TestWindows() = default;
    ~TestWindows();  // destroys the windows still there, then unregisters the classes
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    // Throws std::runtime_error when the system refuses the class or the window.
    platform::WindowHandle create(const UString& className, const UString& text, platform::WindowHandle parent,
                                  bool visible, platform::LResult answer);
    std::vector<contract::ReceivedMessage> received(platform::WindowHandle window) const;
    void destroy(platform::WindowHandle window);

    struct Window {
        platform::LResult answer = 0;
        bool alive = true;
        std::vector<contract::ReceivedMessage> received;
    };

private:
    void registerClass(const UString& className);

    // Keyed by the upper-case name: class names compare without regard to case, so "Foo" and "FOO" are one
    // class.
    std::map<UString, UString> classes_;
    // Kept after a window is destroyed, so that what it received can still be asked for.
    std::map<platform::WindowHandle, std::unique_ptr<Window>> windows_;
};

}  // namespace win32test
