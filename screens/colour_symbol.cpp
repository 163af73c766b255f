#include "screens/colour_symbol.h"

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

std::string ColourSymbol::SymbolFor(const std::string& picture) {
    for (const char* prefix : {"ball_", "pet_"}) {
        const std::string start = prefix;
        if (picture.size() > start.size() && picture.compare(0, start.size(), start) == 0)
            return "symbol_" + picture.substr(start.size());
    }
    return {};
}

void ColourSymbol::LateUpdate() {
    if (!shown && !wasShown_) return;
    // Resting, flying and waiting balls are all tagged "Ball"; falling ones drop their symbol
    // with the rest of the ball.
    for (ark::GameObject* ball : ark::GameObject::FindGameObjectsWithTag("Ball")) {
        ark::Transform* child = ball->transform().Find(kChildName);
        const ark::SpriteRenderer* own = ball->GetComponent<ark::SpriteRenderer>();
        ark::SpriteRenderer* symbol =
            child ? child->gameObject().GetComponent<ark::SpriteRenderer>() : nullptr;
        if (!own || !symbol) continue;
        const std::string name = shown ? SymbolFor(own->sprite()) : std::string();
        // A hidden ball hides its symbol; a ball drawn higher takes it along.
        symbol->SetEnabled(!name.empty() && own->enabled());
        if (name.empty()) continue;
        if (symbol->sprite() != name) symbol->SetSprite(name);
        symbol->SetSortingOrder(own->sortingOrder() + 1);
    }
    wasShown_ = shown;
}
