/*
 * Keeps the launcher cells supplied, one step per cell and frame. Update either checks whether the
 * held ball has left (Release) or tries to fill the empty cell (Refill), so a cell that lets its
 * ball go is refilled in a later frame at the earliest. Refill picks its rule by the object's
 * name: the launcher pulls from the spare cell, and the spare either makes a ball or, with the
 * booster on, pulls from the reserve. Pulling also clears the source cell, so that its own Update
 * can fill it again.
 */
#include "shooting/launcher_cell.h"

#include "ball/ball.h"
#include "ball/bouncer.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "progress/boost_variables.h"
#include "round/game_event.h"
#include "round/mainscript.h"

#include <string>

namespace {

/// The Square of a launcher cell: the one the launcher cell names, else the scene object.
Square* CellNamed(const ark::Handle<ark::GameObject>& named, const char* name) {
    ark::GameObject* object = named.get();
    if (!object) object = ark::GameObject::Find(name);
    return object ? object->GetComponent<Square>() : nullptr;
}

float DistanceTo(const Ball& ball, const Square& square) {
    return ark::Vector3::Distance(ball.transform().position(), square.transform().position());
}

}  // namespace

void LauncherCell::Awake() {
    // A cell assigned beforehand is kept.
    if (!cell) cell = GetComponent<Square>();
}

void LauncherCell::Update() {
    Square* square = cell.get();
    if (!square || Square::waitForAnim) return;
    if (Ball* held = square->busy.get())
        Release(*square, *held);
    else
        Refill(*square);
}

Ball* LauncherCell::CreateBallHere(Square& square) {
    mainscript* round = mainscript::Instance();
    if (!round) return nullptr;
    Ball* made = round->createFirstBall(square.transform().position());
    if (!made) return nullptr;
    square.busy = made;
    made->NotSorting = true;
    return made;
}

void LauncherCell::Refill(Square& square) {
    mainscript* round = mainscript::Instance();
    if (!round) return;
    const std::string& name = square.gameObject().name();
    const GameState state = GameEvent::Current();
    const int moves = LevelData::LimitAmount();
    const bool playing = state == GameState::Playing || state == GameState::WaitForTarget2;

    if (name == Square::kCatapultName) {
        Square* spare = CellNamed(square.boxSecond, kSpareName);
        Ball* next = spare ? spare->busy.get() : nullptr;
        // The launcher never makes a ball itself; without a spare it stays empty and tries again
        // next frame.
        if (!next || state != GameState::Playing) return;
        if (bouncer* mover = next->GetComponent<bouncer>())
            mover->bounceToCatapult(square.transform().position());
        round->lauchingBall = next;
        // The raise is relative: a ball that came from the reserve has order 1 in the spare cell
        // and gets 11 here.
        if (ark::SpriteRenderer* sprite = next->m_spriteRenderer.get())
            sprite->SetSortingOrder(sprite->sortingOrder() + kLauncherRaise);
        square.busy = next;
        if (ark::GameObject* effect = square.aim_boost_effect.get()) effect->SetActive(false);
        spare->Busy(nullptr);
        round->SetColorsForNewBall();
    } else if (name == kSpareName) {
        if (!BoostVariables::ExtraSwitchBallsBoost) {
            const bool afterWinOrBeforeStart =
                state == GameState::WinProccess || state == GameState::PrePlayBanner;
            // No spare ball for the last move: the ball in the launcher is the last one.
            if ((playing && moves > 1) || (afterWinOrBeforeStart && moves > 0))
                CreateBallHere(square);
            return;
        }
        const Square* launcher = CellNamed(round->boxCatapult, Square::kCatapultName);
        // The launcher's own link to the reserve comes first, then the round's; CellNamed searches
        // the scene by name if that link is empty.
        Square* reserve = CellNamed(launcher ? launcher->boxFirst : round->boxFirst, kReserveName);
        Ball* next = reserve ? reserve->busy.get() : nullptr;
        if (!next) return;
        if (bouncer* mover = next->GetComponent<bouncer>())
            mover->bounceTo(square.transform().position());
        square.busy = next;
        reserve->Busy(nullptr);
        if (ark::SpriteRenderer* sprite = next->m_spriteRenderer.get())
            sprite->SetSortingOrder(kSpareOrder);
    } else if (name == kReserveName) {
        if (!BoostVariables::ExtraSwitchBallsBoost) return;
        // The flag makes the switch-on of the first child a one-time step, not one repeated in
        // every frame the cell is empty.
        if (!square.enabledWheel) {
            square.enabledWheel = true;
            if (!square.transform().children().empty())
                square.transform().children().front()->gameObject().SetActive(true);
        }
        // The launcher and the spare already cover two moves, so a reserve ball is made only from
        // the third: 3 moves fill all three cells, 2 leave this one empty.
        if ((playing && moves > 2) || (state == GameState::WinProccess && moves > 0))
            if (Ball* made = CreateBallHere(square))
                if (ark::SpriteRenderer* sprite = made->m_spriteRenderer.get())
                    sprite->SetSortingOrder(kReserveOrder);
    }
}

void LauncherCell::Release(Square& square, Ball& ball) {
    const std::string& name = square.gameObject().name();
    // The launcher lets go once the ball's setTarget is set, however near it still is; the other
    // two go by distance. Only the cell's hold is dropped, the ball itself is not touched.
    const bool gone = (name == Square::kCatapultName && ball.setTarget) ||
                      (name == kReserveName && DistanceTo(ball, square) > kReserveReach) ||
                      (name == kSpareName && DistanceTo(ball, square) > kSpareReach);
    if (gone) square.busy.reset();
}
