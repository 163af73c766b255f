#include "grid/square.h"

#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "round/round_controller_link.h"

Ball* Square::Busy() const {
    return busy.get();
}

void Square::Busy(Ball* value) {
    if (value) {
        if (gameObject().name() == kCatapultName) {
            if (RoundControllerLink* round = RoundControllerLink::Current())
                round->SetLaunchingBall(value);
        }
        if (!value->NotSorting) {
            // A ball lives in one cell: linking it here releases the cell it was linked to.
            Square* previous = value->square.get();
            if (previous && previous != this && previous->busy == value) previous->busy.reset();
            value->SetOrderAttachments();
            value->square = this;
            value->SetupCollider();
            if (value->CompareTag("centerball")) {
                if (ark::SpriteRenderer* sprite = value->m_spriteRenderer.get())
                    sprite->SetSortingOrder(100);
            }
        }
    }
    busy = value;
}

void Square::EnableMeshesAround() {
    creatorBall* creator = creatorBall::Instance.get();
    if (!creator) return;
    creator->EnableGridCollidersAroundSquare(this);
}

void Square::Awake() {
    boxCollider = GetComponent<ark::BoxCollider2D>();
}

void Square::OnTriggerStay2D(ark::Collider2D* other) {
    if (other) RecordTouchingBall(other->gameObject());
}

void Square::OnCollisionStay2D(const ark::Collision2D& collision) {
    if (collision.gameObject) RecordTouchingBall(*collision.gameObject);
}

void Square::RecordTouchingBall(ark::GameObject& other) {
    if (busy) return;
    if (other.name().find("ball") == std::string::npos) return;
    Ball* ball = other.GetComponent<Ball>();
    if (!ball) return;
    // A ball crossing the cell on its way somewhere else must not claim it: the snap search
    // would then see the cell as taken, and the cell would keep a ball that is not there.
    if (ball->setTarget || ball->findMesh || ball->stopedBall || ball->falling ||
        ball->destroyStarted || ball->Destroyed())
        return;
    busy = ball;
}
