/*
 * Checks both singleton bases. For the component one, the first object of a type to wake becomes
 * the instance and outlives scene loads, while a later one destroys its own object; the tests add
 * objects by hand or by loading a scene, run a frame so that destruction takes effect, then look
 * at Instance and at which objects can still be found. The plain one is built on first use.
 */
#include "utils/singleton.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_canvas.h"
#include "tests/utils/utils_fixture.h"
#include "utils/singleton_mono.h"

#include <gtest/gtest.h>

namespace {

using ark::GameObject;

class Music final : public Vennic::Utils::SingletonMono<Music> {
  public:
    /// Counts the set-up a subclass does only on the instance.
    static inline int setUps = 0;
    void Awake() override {
        // The base settles which object is the instance, so isInstance means something only after
        // this call.
        SingletonMono::Awake();
        if (isInstance()) ++setUps;
    }
};

class Popup final : public Vennic::Utils::SingletonMono<Popup> {};

class SingletonMonoTest : public vennic_test::UtilsFixture {
  protected:
    void SetUp() override {
        UtilsFixture::SetUp();
        // The counter is static and would otherwise carry over from the test before.
        Music::setUps = 0;
        engine().RegisterScene("Menu",
                               [] { GameObject::Create("MenuMusic")->AddComponent<Music>(); });
        engine().RegisterScene("Empty", [] {});
    }
    static Music* AddMusic(const char* name) {
        return GameObject::Create(name)->AddComponent<Music>();
    }
};

TEST_F(SingletonMonoTest, ASecondOneDestroysItsOwnObjectAndTheFirstStays) {
    Music* first = AddMusic("First");
    AddMusic("Second");
    Frames(1);
    EXPECT_EQ(Music::Instance(), first);
    EXPECT_NE(Find("First"), nullptr);
    EXPECT_EQ(Find("Second"), nullptr);
    EXPECT_EQ(Music::setUps, 1);
}

TEST_F(SingletonMonoTest, TheInstanceSurvivesSceneLoadsAndTheSceneCopyGoes) {
    Music* first = AddMusic("First");
    ASSERT_TRUE(Load("Menu"));
    Frames(1);
    EXPECT_EQ(Music::Instance(), first);
    EXPECT_NE(Find("First"), nullptr);
    EXPECT_EQ(Find("MenuMusic"), nullptr);

    ASSERT_TRUE(Load("Empty"));
    Frames(1);
    EXPECT_EQ(Music::Instance(), first);
}

TEST_F(SingletonMonoTest, TheFirstOneInASceneBecomesTheInstanceAndKeepsItsObject) {
    ASSERT_TRUE(Load("Menu"));
    Frames(1);
    ASSERT_NE(Music::Instance(), nullptr);
    EXPECT_EQ(Music::Instance()->name(), "MenuMusic");
    EXPECT_TRUE(Music::Instance()->gameObject().IsDontDestroyOnLoad());
}

TEST_F(SingletonMonoTest, DestroyingTheInstanceClearsItAndLetsANewOneTakeOver) {
    Music* first = AddMusic("First");
    // Once the next frame has run, first dangles, so the test compares Instance with null and no
    // longer touches that pointer.
    ark::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(Music::Instance(), nullptr);
    Music* next = AddMusic("Next");
    // No frame is run before this: Awake sets the instance inside AddComponent.
    EXPECT_EQ(Music::Instance(), next);
}

TEST_F(SingletonMonoTest, EachTypeHasItsOwnInstance) {
    Music* music = AddMusic("Music");
    Popup* popup = GameObject::Create("Popup")->AddComponent<Popup>();
    Frames(1);
    EXPECT_EQ(Music::Instance(), music);
    EXPECT_EQ(Popup::Instance(), popup);
}

TEST_F(SingletonMonoTest, UpdateCanvasSortingOrderPutsItsCanvasAboveTheHighest) {
    for (int order : {5, 3}) {
        GameObject::Create("Canvas")->AddComponent<ark::Canvas>()->SetSortingOrder(order);
    }
    GameObject* popupObject = GameObject::Create("Popup");
    auto* own = popupObject->AddComponent<ark::Canvas>();  // sorting order 0
    Popup* popup = popupObject->AddComponent<Popup>();
    EXPECT_EQ(Popup::GetCurrentCanvasSortingOrder(), 5);
    // The highest order is 5, so the popup's own canvas goes from 0 to 5 + 1 = 6.
    popup->UpdateCanvasSortingOrder();
    EXPECT_EQ(own->sortingOrder(), 6);
}

TEST_F(SingletonMonoTest, CanvasOrderWithoutCanvasesIsZeroAndAnObjectWithoutOneIsLeftAlone) {
    EXPECT_EQ(Popup::GetCurrentCanvasSortingOrder(), 0);
    auto* other = GameObject::Create("Canvas")->AddComponent<ark::Canvas>();
    other->SetSortingOrder(4);
    GameObject::Create("Popup")->AddComponent<Popup>()->UpdateCanvasSortingOrder();
    // The popup has no canvas to raise, so the only one in the scene keeps its 4.
    EXPECT_EQ(other->sortingOrder(), 4);
}

class Catalog final : public Vennic::Utils::Singleton<Catalog> {
  public:
    static inline int constructed = 0;
    int value = 0;

  private:
    // The constructor is private, so other code cannot make a second object; the base needs this
    // friendship to make the one.
    friend class Vennic::Utils::Singleton<Catalog>;
    Catalog() { ++constructed; }
};

TEST(Singleton, IsMadeOnceOnFirstUseAndSharedAfterwards) {
    Catalog::Instance().value = 9;
    EXPECT_EQ(Catalog::Instance().value, 9);
    EXPECT_EQ(&Catalog::Instance(), &Catalog::Instance());
    EXPECT_EQ(Catalog::constructed, 1);
}

}  // namespace
