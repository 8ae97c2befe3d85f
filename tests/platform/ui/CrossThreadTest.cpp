// Calls that another thread hands to the application's thread: they run there, in order, while the application's
// thread waits for the other one, and what they throw reaches the thread that asked.
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

class CrossThreadTest : public UiTest {};

TEST_F(CrossThreadTest, AnotherThreadsCallsRunOnTheApplicationsThreadWhileItWaits) {
    const std::thread::id applicationThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::atomic<bool> done{false};
    std::string thrown;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) {
            app.synchronize([&, i] {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
            // Each call has run before synchronize returns.
            if (order.size() != static_cast<std::size_t>(i)) thrown = "returned before the call ran";
        }
        try {
            app.synchronize([] { throw std::runtime_error("from the call"); });
        } catch (const std::runtime_error& error) {
            thrown += error.what();
        }
        done = true;
        app.threadSignal();
    });
    app.waitForThread([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, applicationThread));
    EXPECT_EQ(thrown, "from the call");
}

TEST_F(CrossThreadTest, OnTheApplicationsThreadACallRunsAtOnce) {
    bool ran = false;
    app.synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THROW(app.synchronize([] { throw std::logic_error("here"); }), std::logic_error);
}

TEST_F(CrossThreadTest, TheMessageLoopsRunTheWaitingCalls) {
    std::atomic<bool> ran{false};
    std::thread worker([&] { app.synchronize([&] { ran = true; }); });
    // The call is queued at some point; processing messages runs it then.
    while (!ran) app.processMessages();
    worker.join();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace uitest
