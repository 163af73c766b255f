// The development panel behind --dev: its buttons reach the review prompt, the notification
// service, the rate-us counter and the level unlock.
#include "platform/ui.h"
#include "scenes/service_objects.h"
#include "services/local_notification_manager.h"
#include "services/rate_us_manager.h"
#include "services_fixture.h"
#include "utils/game_debug_script.h"

namespace ark::test {
namespace {

class DevPanel : public ServicesFixture {
  protected:
    void TearDown() override {
        Vennic::Utils::GameDebugScript::reviewPrompt = nullptr;
        Vennic::Utils::GameDebugScript::testNotification = nullptr;
        ServicesFixture::TearDown();
    }
    void Press(const char* name) {
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Button>()->onClick.Invoke();
        Frames(3);
    }
    /// Opens the panel (each button closes it) and presses one of its buttons.
    void Use(const char* name) {
        Press("DevToggle");
        Press(name);
    }
};

TEST_F(DevPanel, OnlyWithDevAndEachButtonReachesItsService) {
    service_objects::Create(false);
    Frames(1);
    EXPECT_EQ(GameObject::Find(service_objects::kDevPanelName), nullptr);

    service_objects::Create(true);
    Frames(1);
    Use("ReviewPrompt");
    EXPECT_EQ(store->requests, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("k_KEY_LAST_POPUP_SHOWN_LEVEL_NO"), 3);

    const size_t before = notifications->scheduled.size();
    Use("TestNotification");
    ASSERT_EQ(notifications->shown.size() + notifications->scheduled.size(), before + 1);
    EXPECT_EQ(notifications->shown.back().channel, LocalNotificationManager::Debug());
    EXPECT_EQ(notifications->shown.back().title, "Title");

    Use("RateUs");
    EXPECT_EQ(PlayerPrefs::GetInt(RateUsManager::RATE_US_POPUP), 1);

    Use("Unlock");
    EXPECT_EQ(PlayerPrefs::GetInt("Level.020.StarsCount"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.021.StarsCount"));
}

}  // namespace
}  // namespace ark::test
