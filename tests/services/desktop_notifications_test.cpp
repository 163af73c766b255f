// The real desktop path: the reminder goes over a session bus to a notification server, with
// the channel as its category. A private bus and our own recording server stand in for the
// desktop; where no dbus-daemon can be started the check is skipped with a message.
#include "platform/desktop_bus.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "services/local_notification_manager.h"
#include "services_fixture.h"
#include "support/notification_server.h"
#include "tests/platform/scratch_dir.h"

#include <cstdlib>

namespace ark::test {
namespace {

/// Sets an environment variable for the test's lifetime (each test runs in its own process).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DesktopNotifications : public ServicesFixture {};

TEST_F(DesktopNotifications, TheReminderReachesTheNotificationServerOnTheSessionBus) {
    PrivateSessionBus bus;
    if (!bus.address()) GTEST_SKIP() << "no session bus for the desktop check: " << bus.why();
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());

    // A bus with nobody serving notifications: a clear reason, no crash, no wait to speak of.
    std::string error;
    EXPECT_FALSE(desktop::Notify({"Bubble Ark", "Hello", "", "", "", -1}, error));
    EXPECT_NE(error.find("did not answer"), std::string::npos) << error;

    NotificationServerStandIn server(*bus.address());
    ASSERT_TRUE(server.ok()) << server.why();
    ark_test::ScratchDir dir("desktop-reminder");
    LocalNotifications::Setup setup;
    setup.file = dir.path() / LocalNotifications::kFile;
    setup.deliver = LocalNotifications::DesktopDeliver("Bubble Ark");
    NotificationService::Use(std::make_unique<LocalNotifications>(std::move(setup)));
    GameObject::Create("LocalNotificationManager")->AddComponent<LocalNotificationManager>();
    Frames(1);
    EXPECT_TRUE(server.received().empty());

    SetNow("2026-03-06 10:00:00");
    Frames(1);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].appName, "Bubble Ark");
    EXPECT_EQ(received[0].title, "Grab Your Daily Reward!");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].category, "Bubble_Ark_Daily_Reminder");
    EXPECT_EQ(CountLines(log::Level::Info, "no desktop notification service"), 0);
}

TEST(DesktopBus, WithoutASessionBusItSaysSo) {
    ark_test::ScratchDir runtime("no-bus");
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    ScopedEnv dir("XDG_RUNTIME_DIR", runtime.path().string());
    EXPECT_FALSE(desktop::SessionBusAddress());
    std::string error;
    EXPECT_FALSE(desktop::Notify({"Bubble Ark", "Hello", "", "", "", -1}, error));
    EXPECT_EQ(error, "no session bus");
}

}  // namespace
}  // namespace ark::test
