#pragma once
// A round on a small field for the matching, falling and round-controller tests: the state
// machine, the round controller on the camera, the grid with its cells, the launcher cells,
// the effect templates, and helpers to put balls on cells or anywhere.
#include "ball/ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/round_interface.h"
#include "tests/grid/builder_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace ark::test {

class RoundFixture : public BuilderFixture {
  protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        scenes::RegisterRoundTemplates();
        mainscript::score = 0;
        GameEvent::developmentKeys = false;
        LevelData::star1 = 100;
        LevelData::star2 = 200;
        LevelData::star3 = 300;
        LevelData::LimitAmount(20);
    }
    void TearDown() override {
        GameEvent::developmentKeys = false;
        BuilderFixture::TearDown();
    }

    /// The field of a level of `type` with its cells, the three launcher cells and the round
    /// controller's scene values; the state is WaitForPopup afterwards.
    void MakeRound(TargetType type) {
        MakeField(type);
        creator->createMesh();
        GameObject* catapult = Find(Square::kCatapultName);
        catapult->AddComponent<Square>();
        GameObject* spare = GameObject::Create("boxSecond");
        spare->transform().SetPosition({-1.45f, -6.25f, 0});
        spare->AddComponent<Square>();
        round->boxSecond = spare;
        round->Balls = ballParent;
        Frames(1);
    }

    /// A grid ball of `code` on the cell (row, col), linked to it.
    Ball* Place(int code, int row, int col) {
        Square* cell = creator->GetSquare(row, col);
        Ball* ball = PlaceAt(code, cell->transform().position(), row);
        cell->Busy(ball);
        return ball;
    }
    /// A grid ball of `code` at a world point, in no cell.
    Ball* PlaceAt(int code, Vector3 at, int row = 1) {
        const ItemKind* kind = Kind(code);
        Ball* ball = creator->createBall(at, kind->color, false, row, kind);
        EXPECT_NE(ball, nullptr);
        return ball;
    }
    /// The world point of the cell (row, col).
    Vector3 CellAt(int row, int col) const {
        return creator->GetSquare(row, col)->transform().position();
    }

    /// Runs frames until `done` holds, at most `limit` frames; returns the frames run.
    int RunUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    /// Removes every ball (in the grid, falling or thrown) and zeroes the score, so that a table
    /// of cases can use one field after another.
    void ClearBalls() {
        for (GameObject* object : std::vector<GameObject*>(Engine::Get().objects()))
            if (object->GetComponent<Ball>()) Destroy(object);
        Frames(1);
        round->destroyingBalls.clear();
        mainscript::score = 0;
    }

    static bool Gone(const Handle<Ball>& ball) { return !ball || ball->Destroyed(); }
    static bool Falls(const Handle<Ball>& ball) { return ball && ball->falling; }

    /// Makes the field's physics queries see the balls where they were just put.
    static void Sync() { Physics2D::SyncTransforms(); }
};

}  // namespace ark::test
