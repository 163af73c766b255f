#pragma once
// The play field of the grid tests plus what the level builder works with: a round controller
// and a state machine, the grid root with its ball parent and top wall, and a builder whose own
// start-up build is switched off so that each test drives one piece of it.
#include "grid/creator_ball.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "support/playfield_fixture.h"

#include <string>
#include <vector>

namespace ark::test {

class BuilderFixture : public PlayfieldFixture {
  protected:
    // Codes this fixture adds to the test catalogue.
    enum ExtraCode {
        kRandomBall = kCodes,  ///< Simple, colour random
        kRandomCub,            ///< Cub, colour random
        kStone,                ///< Simple, Unbreakable
        kBlackHole,
        kAnchor,  ///< Rotation
        kAllCodes
    };

    void SetUp() override {
        PlayfieldFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        auto add = [this](const char* sprite, ItemColor color, ItemTypes type) {
            ItemKind& kind = settings->items.emplace_back();
            kind.sprite = sprite;
            kind.color = color;
            kind.itemType = type;
        };
        add("ball_random", ItemColor::random, ItemTypes::Simple);
        add("pet_random", ItemColor::random, ItemTypes::Cub);
        add("stone", ItemColor::Unbreakable, ItemTypes::Simple);
        add("blackhole", ItemColor{}, ItemTypes::BlackHole);
        add("anchor", ItemColor{}, ItemTypes::Rotation);
        scenes::RegisterTargetStarTemplate();
    }
    void TearDown() override {
        PlayfieldFixture::TearDown();
        PlayerPrefs::Close();
    }

    /// The state machine, a camera with the round controller, the grid root "-Meshes" with its
    /// ball parent and top wall, a fixed topAnchor and the builder (disabled: no start-up
    /// build), all at the game scene's places.
    creatorBall* MakeField(TargetType type, float topWallHeight = scenes::kTopBorderHeight,
                           float anchorHeight = scenes::kTopBorderHeight) {
        LevelData::SetTarget(type);
        GameObject::Create("GameEvent")->AddComponent<GameEvent>();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->SetOrthographicSize(scenes::kCameraSize);
        round = camera->AddComponent<mainscript>();
        meshes = GameObject::Create(creatorBall::kMeshesName);
        meshes->transform().SetPosition(scenes::kMeshesPosition);
        ballParent = GameObject::Create(creatorBall::kBallParentName, &meshes->transform());
        topWall = GameObject::Create(creatorBall::kTopBorderName, &meshes->transform());
        topWall->transform().SetPosition({0, topWallHeight, 0});
        topWall->AddComponent<SpriteRenderer>();
        GameObject* anchor = GameObject::Create("topAnchor");
        anchor->transform().SetPosition({0, anchorHeight, 0});
        GameObject* catapult = GameObject::Create(Square::kCatapultName);
        catapult->transform().SetPosition(scenes::kCatapultPosition);
        GameObject* holder = GameObject::Create(creatorBall::kCreatorName);
        holder->transform().SetPosition(scenes::kCreatorPosition);
        creator = holder->AddComponent<creatorBall>();
        creator->SetEnabled(false);
        creator->topAnchor = anchor;
        creator->maxCols = 11;
        creator->maxRows = 70;
        creator->Meshes = ballParent;
        round->TopBorder = topWall;
        round->boxCatapult = catapult;
        Frames(1);  // the controller's start: WaitForPopup
        return creator;
    }

    /// Removes everything but the settings, so that a table of cases can build one field after
    /// another.
    void ClearField() {
        for (GameObject* object : std::vector<GameObject*>(Engine::Get().objects()))
            if (!object->transform().parent() && object != &settings->gameObject()) Destroy(object);
        Frames(1);
        GameEvent::OnStatus.Clear();
        states.clear();
    }

    /// Records every state change.
    void RecordStates() {
        GameEvent::OnStatus.Subscribe([this](GameState s) { states.push_back(s); });
    }

    mainscript* round = nullptr;
    GameObject* meshes = nullptr;
    GameObject* ballParent = nullptr;
    GameObject* topWall = nullptr;
    std::vector<GameState> states;
};

}  // namespace ark::test
