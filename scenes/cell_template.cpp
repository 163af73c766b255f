#include "grid/creator_ball.h"
#include "grid/square.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "scenes/game_templates.h"
#include "scenes/layers.h"

namespace scenes {
namespace {

ark::GameObject* BuildCell() {
    ark::GameObject* root = ark::GameObject::Create("Mesh");
    root->SetLayer(GameLayers::Mesh);
    // A trigger: the snap search finds cells through it, and it never stops a flying ball.
    auto* box = root->AddComponent<ark::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({1, 1});
    root->AddComponent<Square>();
    return root;
}

}  // namespace

void RegisterCellTemplate() {
    ark::Engine& engine = ark::Engine::Get();
    if (!engine.HasTemplate(creatorBall::kCellTemplate))
        engine.RegisterTemplate(creatorBall::kCellTemplate, BuildCell);
}

}  // namespace scenes
