// The desktop's stand-in for the store dialog: our own rating card, its answer kept in the
// preference store, and store pages that open or, where they cannot, only leave a log line.
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "services_fixture.h"

namespace ark::test {
namespace {

class RatingCard : public ServicesFixture {
  protected:
    void Press(const char* name) {
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Button>()->onClick.Invoke();
        Frames(1);
    }
    DesktopStoreReview desktop{[this](std::string_view url, std::string& error) {
        opened.emplace_back(url);
        error = "no browser";
        return false;
    }};
    std::vector<std::string> opened;
};

TEST_F(RatingCard, StarsAreKeptAndTheCardDoesNotComeBack) {
    std::shared_ptr<ReviewRequest> request = desktop.LaunchReviewFlow();
    Frames(1);
    EXPECT_FALSE(request->isDone);
    ASSERT_NE(GameObject::Find(DesktopStoreReview::kCardName), nullptr);
    Press("Star4");
    EXPECT_TRUE(request->isDone);
    EXPECT_EQ(request->error, StoreReview::kNoError);
    EXPECT_EQ(PlayerPrefs::GetInt(DesktopStoreReview::kAnswerKey), 4);
    EXPECT_EQ(GameObject::Find(DesktopStoreReview::kCardName), nullptr);

    std::shared_ptr<ReviewRequest> again = desktop.LaunchReviewFlow();
    EXPECT_TRUE(again->isDone);
    EXPECT_EQ(GameObject::Find(DesktopStoreReview::kCardName), nullptr);
}

TEST_F(RatingCard, NotNowAsksAgainNextTimeAndAClosedCardEndsTheRequest) {
    std::shared_ptr<ReviewRequest> first = desktop.LaunchReviewFlow();
    Press("NotNow");
    EXPECT_TRUE(first->isDone);
    EXPECT_EQ(PlayerPrefs::GetInt(DesktopStoreReview::kAnswerKey, -1), 0);

    std::shared_ptr<ReviewRequest> second = desktop.LaunchReviewFlow();
    ASSERT_NE(GameObject::Find(DesktopStoreReview::kCardName), nullptr);
    // A scene change takes the card away unanswered: the request still ends.
    engine().Reset();
    EXPECT_TRUE(second->isDone);
    EXPECT_EQ(second->error, StoreReview::kCardClosed);
}

TEST_F(RatingCard, AStorePageThatCannotOpenLeavesOneLogLine) {
    desktop.OpenStorePage("https://store.example/page");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/page"}));
    EXPECT_EQ(CountLines(log::Level::Info, "store page not opened  ||  no browser"), 1);
}

}  // namespace
}  // namespace ark::test
