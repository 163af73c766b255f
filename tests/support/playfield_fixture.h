#pragma once
// A tiny play field for the grid, ball and target tests: the game's layers and templates, a
// small catalogue in a settings object, a fresh level definition with the target holder
// installed, and helpers to build the cell grid and to make balls.
#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "round/class_wide_state.h"
#include "round/round_controller_link.h"
#include "round/target_manager.h"
#include "scenes/game_templates.h"
#include "scenes/layers.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ark::test {

/// A cell by (row, column).
using Cell = std::pair<int, int>;

/// Stands in for the round controller: records what the balls and cells ask of it.
class FakeRoundController final : public Component, public RoundControllerLink {
  public:
    PlayfieldBorders borders{-6.5f, 7.0f, -3.6f, 3.6f, -4.0f};
    bool paused = false;
    bool playing = true;
    Handle<Ball> launchingBall;
    std::vector<std::pair<Handle<GameObject>, float>> destroySingleCalls;

    void Awake() override { RoundControllerLink::instance = this; }
    PlayfieldBorders Borders() const override { return borders; }
    bool IsPaused() const override { return paused; }
    bool IsPlaying() const override { return playing; }
    void SetLaunchingBall(Ball* ball) override { launchingBall = ball; }
    void DestroySingle(GameObject* object, float delay) override {
        destroySingleCalls.emplace_back(object, delay);
    }
};

class PlayfieldFixture : public EngineFixture {
  protected:
    // Catalogue codes of the test catalogue.
    enum Code {
        kEmpty = 0,
        kBlue = 1,
        kGreen = 2,
        kRed = 3,
        kRedCub = 4,
        kFireA = 5,  ///< the first Extra entry with FIRE
        kFireB = 6,  ///< a second one, never chosen by a power-up switch
        kTriple = 7,
        kReplaceShell = 8,  ///< attachment drawn instead of the ball
        kApplyShell = 9,    ///< attachment drawn over the ball
        kBehindShell = 10,  ///< attachment drawn behind the ball
        kWithEffect = 11,   ///< leaves an effect when it is destroyed or switched away from
        kCentre = 12,
        kCodes
    };
    static constexpr const char* kShellTemplate = "Test/Shell";
    static constexpr const char* kEffectTemplate = "Test/Effect";

    void SetUp() override {
        EngineFixture::SetUp();
        GameLayers::RegisterGameLayers();
        scenes::RegisterBallTemplate();
        scenes::RegisterCellTemplate();
        RegisterTestTemplates();
        ResetClassWideState();
        TargetManager::Install();
        MakeSettings();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetClassWideState();
    }

    const ItemKind* Kind(int code) const { return &settings->items[static_cast<size_t>(code)]; }

    /// The grid root, the builder at `creatorAt` (world) and its 71 x 11 cells, for a level of
    /// `type` and `maxRows` rows.
    creatorBall* BuildGrid(TargetType type, int maxRows = 70, Vector3 creatorAt = {-3.35f, 5.5f, 0},
                           Vector3 meshesAt = {}) {
        LevelData::SetTarget(type);
        GameObject* meshes = GameObject::Create(creatorBall::kMeshesName);
        meshes->transform().SetPosition(meshesAt);
        GameObject::Create(creatorBall::kBallParentName, &meshes->transform());
        GameObject* holder = GameObject::Create(creatorBall::kCreatorName);
        holder->transform().SetPosition(creatorAt);
        creator = holder->AddComponent<creatorBall>();
        creator->maxCols = 11;
        creator->maxRows = maxRows;
        creator->createMesh();
        // Only the cells are under test: the builder's own start-up (loading and building a
        // whole level) stays off.
        creator->SetEnabled(false);
        return creator;
    }

    /// A copy of the ball template of `code` at `position`, set up as a grid ball of `row`.
    Ball* MakeGridBall(int code, Vector3 position = {}, int row = 1) {
        Ball* ball = NewBall(code, position);
        ball->SetupBall(false, row, Kind(code));
        return ball;
    }
    /// A copy of the ball template with kind `code`, not yet set up.
    Ball* NewBall(int code, Vector3 position = {}) {
        GameObject* object = Instantiate(creatorBall::kBallTemplate, position);
        EXPECT_NE(object, nullptr);
        Ball* ball = object->GetComponent<Ball>();
        ball->itemKind(Kind(code));
        return ball;
    }

    FakeRoundController* MakeRoundController() {
        return GameObject::Create("Main Camera")->AddComponent<FakeRoundController>();
    }

    static int CountNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : Engine::Get().objects())
            if (o->name() == name && !o->IsDestroying()) ++n;
        return n;
    }

    LevelEditorBase* settings = nullptr;
    creatorBall* creator = nullptr;

  private:
    void MakeSettings() {
        settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
        auto& items = settings->items;
        items.resize(kCodes);
        auto set = [&](int code, std::string sprite, ItemColor color, ItemTypes type) {
            ItemKind& kind = items[static_cast<size_t>(code)];
            kind.sprite = std::move(sprite);
            kind.color = color;
            kind.itemType = type;
            return &kind;
        };
        set(kBlue, "ball_BLUE", ItemColor::BLUE, ItemTypes::Simple);
        set(kGreen, "ball_GREEN", ItemColor::GREEN, ItemTypes::Simple);
        set(kRed, "ball_RED", ItemColor::RED, ItemTypes::Simple);
        set(kRedCub, "pet_RED", ItemColor::RED, ItemTypes::Cub);
        set(kFireA, "powerup_FIRE", ItemColor::RED, ItemTypes::Extra)->powerUp = Powerups::FIRE;
        set(kFireB, "powerup_FIRE_b", ItemColor::BLUE, ItemTypes::Extra)->powerUp = Powerups::FIRE;
        set(kTriple, "powerup_TRIPLE", ItemColor::YELLOW, ItemTypes::Extra)->powerUp =
            Powerups::TRIPLE;
        ItemKind* replace = set(kReplaceShell, "ball_VIOLET", ItemColor::VIOLET, ItemTypes::Simple);
        replace->attachment = kShellTemplate;
        replace->applyingAttachment = ApplyingAttachmentTypes::Replace;
        ItemKind* apply = set(kApplyShell, "ball_BLUE", ItemColor::BLUE, ItemTypes::Breakable);
        apply->attachment = kShellTemplate;
        apply->applyingAttachment = ApplyingAttachmentTypes::Apply;
        ItemKind* behind = set(kBehindShell, "ball_GREEN", ItemColor::GREEN, ItemTypes::Simple);
        behind->attachment = kShellTemplate;
        behind->applyingAttachment = ApplyingAttachmentTypes::Behind;
        set(kWithEffect, "ball_ORANGE", ItemColor::ORANGE, ItemTypes::Simple)->onDestroyEffect =
            kEffectTemplate;
        set(kCentre, "centerball", ItemColor{}, ItemTypes::centerball);
    }

    static void RegisterTestTemplates() {
        Engine& engine = Engine::Get();
        engine.RegisterTemplate(kShellTemplate, [] {
            GameObject* shell = GameObject::Create("shell");
            shell->AddComponent<SpriteRenderer>()->SetSprite("shell_1");
            GameObject* crack = GameObject::Create("crack", &shell->transform());
            crack->AddComponent<SpriteRenderer>()->SetSprite("shell_2");
            return shell;
        });
        engine.RegisterTemplate(kEffectTemplate,
                                [] { return GameObject::Create(kEffectTemplate); });
    }
};

}  // namespace ark::test
