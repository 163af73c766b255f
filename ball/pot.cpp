/*
 * Takes falling balls out of play, clearing the power-up before destroy so that the destruction
 * has none left to act on.
 */
#include "ball/pot.h"

#include "ball/ball.h"
#include "platform/game_object.h"
#include "platform/physics.h"

void Pot::OnTriggerEnter2D(ark::Collider2D* other) {
    if (!other) return;
    Ball* ball = other->gameObject().GetComponent<Ball>();
    if (!ball || !ball->falling) return;
    ball->PowerUp(Powerups::NONE);
    ball->destroy(true, {}, nullptr);
    if (ark::Rigidbody2D* body = ball->rb.get()) body->SetIsKinematic(true);
}
