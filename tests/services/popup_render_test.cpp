// The review popups are drawn in front of whatever canvas the menus put up.
#include "platform/ui.h"
#include "scenes/service_objects.h"
#include "services/app_review_manager.h"
#include "services_fixture.h"
#include "support/render_fixture.h"

namespace ark::test {
namespace {

// Each test paints the whole screen red with a Menu canvas, brings up a popup, renders and reads
// the middle pixel: if it is no longer red, something was drawn in front. The services are
// installed globally, so SetUp puts recording ones in place before a test creates objects, and
// TearDown takes them out again.
class PopupRender : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        StoreReview::Use(std::make_unique<RecordingStoreReview>());
        NotificationService::Use(std::make_unique<RecordingNotifications>());
        AnalyticsService::Use(std::make_unique<RecordingAnalytics>());
    }
    void TearDown() override {
        RenderFixture::TearDown();
        StoreReview::Use(nullptr);
        NotificationService::Use(nullptr);
        AnalyticsService::Use(nullptr);
    }
    /// A full-screen red canvas, as a menu over the round would be.
    static void Menu(int sortingOrder) {
        GameObject* menu = GameObject::Create("Menu");
        menu->AddComponent<RectTransform>();
        menu->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        GameObject* back = GameObject::Create("Back", &menu->transform());
        back->AddComponent<RectTransform>()->StretchToParent();
        back->AddComponent<UiImage>()->color = Color{1, 0, 0, 1};
    }
};

TEST_F(PopupRender, TheCustomPopupDrawsOverAMenuAboveIt) {
    service_objects::Create(true);
    Frames(1);
    // The menu arrives after the service objects, so the popup can't rely on having been created
    // last; it has to end up above order 200 when it is shown.
    Menu(200);
    Frames(1);
    Render();
    // Proves that the menu really covers the middle first. Without this, a menu that failed to
    // draw would let the last check pass.
    EXPECT_TRUE(Near(Display::ReadPixel(kWidth / 2, kHeight / 2), Color{1, 0, 0, 1}));
    AppReviewManager::Instance()->ShowCustomReviewPopup(10);
    Frames(1);
    Render();
    const Color middle = Display::ReadPixel(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(Near(middle, Color{1, 0, 0, 1})) << Describe(middle);
}

TEST_F(PopupRender, TheRatingCardDrawsOverAMenu) {
    Menu(200);
    // The page opener always refuses, so the test starts no browser. The card needs no service
    // objects, only the launch.
    DesktopStoreReview desktop([](std::string_view, std::string&) { return false; });
    desktop.LaunchReviewFlow();
    Frames(1);
    Render();
    const Color middle = Display::ReadPixel(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(Near(middle, Color{1, 0, 0, 1})) << Describe(middle);
}

}  // namespace
}  // namespace ark::test
