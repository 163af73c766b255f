/*
 * Checks how ColorManager changes a ball's kind and when it removes a fallen ball. The fixture
 * puts a FakeBall and a ColorManager on one object, and the manager's requests show up in the
 * fake's fields. Kinds come from a small hand-made catalogue and are compared by address, so a
 * test can tell two entries of the same colour apart.
 */
#include "items/color_manager.h"

#include "items/item_kind_holder.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the ball component: records what ColorManager asks of it.
class FakeBall final : public ark::Component, public ItemKindHolder {
  public:
    // Borrowed from the catalogue and null until a test or SetItemKind sets it.
    const ItemKind* kind = nullptr;
    std::string shownSprite;
    int attachmentsRemoved = 0;

    const ItemKind* GetItemKind() const override { return kind; }
    void SetItemKind(const ItemKind& k) override {
        // Keeps the address, not a copy, so the kind passed in must outlive the ball's use of it.
        kind = &k;
        shownSprite = k.sprite;
    }
    // Redraws from the present kind; without one the sprite name becomes empty.
    void ShowKindSprite() override { shownSprite = kind ? kind->sprite : ""; }
    void RemoveAttachments() override { ++attachmentsRemoved; }
};

class ColorManagerTest : public ark::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Level colours are static and would otherwise carry over from an earlier test.
        LevelData::ResetState();
        auto* settings = ark::GameObject::Create("settings")->AddComponent<LevelEditorBase>();
        settings->items.emplace_back();
        settings->items.emplace_back("ball_BLUE", ItemColor::BLUE, ItemTypes::Simple);
        // The RED Cub stands before the RED Simple ball so that a search by colour alone would
        // pick the wrong entry.
        settings->items.emplace_back("pet_RED", ItemColor::RED, ItemTypes::Cub);
        settings->items.emplace_back("ball_RED", ItemColor::RED, ItemTypes::Simple);
        catalogue = settings;
        ark::GameObject* object = ark::GameObject::Create("ball");
        ball = object->AddComponent<FakeBall>();
        manager = object->AddComponent<ColorManager>();
        // Taken after the last entry is added, as growth of the vector could move the elements and
        // leave this pointer dangling.
        ball->kind = &catalogue->items[1];
        ball->shownSprite = "ball_BLUE";
    }
    void TearDown() override {
        LevelData::ResetState();
        EngineFixture::TearDown();
    }

    LevelEditorBase* catalogue = nullptr;
    FakeBall* ball = nullptr;
    ColorManager* manager = nullptr;
};

TEST_F(ColorManagerTest, SetColorGivesTheSimpleKindOfThatColour) {
    manager->SetColor(ItemColor::RED);
    EXPECT_EQ(ball->kind, &catalogue->items[3]);  // the Simple one, not the earlier Cub
    EXPECT_EQ(ball->shownSprite, "ball_RED");
    EXPECT_EQ(manager->BallType, ItemColor::RED);
}

TEST_F(ColorManagerTest, SetColorWithoutASimpleKindOnlyChangesBallType) {
    // The catalogue has no GREEN entry, so BallType and the ball's kind disagree afterwards; the
    // test fixes that outcome.
    manager->SetColor(ItemColor::GREEN);
    EXPECT_EQ(ball->kind, &catalogue->items[1]);
    EXPECT_EQ(ball->shownSprite, "ball_BLUE");
    EXPECT_EQ(manager->BallType, ItemColor::GREEN);
}

TEST_F(ColorManagerTest, SetColorByNumberKeepsTheKindAndRedrawsIt) {
    // A wrong name is planted here so that the return to "ball_BLUE" proves a redraw, even though
    // the kind stays the same.
    ball->shownSprite = "stale";
    manager->SetColor(3);
    EXPECT_EQ(manager->BallType, ItemColor::RED);
    EXPECT_EQ(ball->kind, &catalogue->items[1]);
    EXPECT_EQ(ball->shownSprite, "ball_BLUE");
}

TEST_F(ColorManagerTest, ChangeRandomColorDrawsALevelColour) {
    // With a single colour to draw from, the random choice has one possible result.
    LevelData::colorsDict = {{0, ItemColor::RED}};
    manager->ChangeRandomColor();
    EXPECT_EQ(ball->attachmentsRemoved, 1);
    EXPECT_EQ(ball->kind, &catalogue->items[3]);

    LevelData::colorsDict.clear();  // no colours: the ball keeps its kind
    ball->kind = &catalogue->items[1];
    manager->ChangeRandomColor();
    EXPECT_EQ(ball->kind, &catalogue->items[1]);
}

TEST_F(ColorManagerTest, StartMakesItTheCurrentInstance) {
    // The instance is set once a frame has run, so the check has to wait for one.
    Frames(1);
    EXPECT_EQ(ColorManager::THIS.get(), manager);
}

TEST_F(ColorManagerTest, AFallenBallWithoutParentIsRemoved) {
    struct Case {
        float y;
        bool parented;
        bool removed;
    };
    // The limit is -16 and includes it: -16 goes, -15.99 stays. A parent keeps the ball even at
    // -30.
    const Case cases[] = {{-16.0f, false, true},
                          {-20.0f, false, true},
                          {-15.99f, false, false},
                          {-30.0f, true, false}};
    ark::GameObject* holder = ark::GameObject::Create("-Ball");
    for (const Case& c : cases) {
        ark::GameObject* object = ark::GameObject::Create("ball");
        object->AddComponent<ColorManager>();
        if (c.parented) object->transform().SetParent(&holder->transform());
        object->transform().SetPosition({0, c.y, 0});
        // The handle turns empty when the object is destroyed, whereas the raw pointer would
        // dangle after the frame.
        const ark::Handle<ark::GameObject> handle(object);
        Frames(1);
        EXPECT_EQ(!handle, c.removed) << c.y << (c.parented ? " with parent" : "");
    }
}

}  // namespace
