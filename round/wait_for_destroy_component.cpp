#include "round/wait_for_destroy_component.h"

#include "platform/engine.h"
#include "platform/game_object.h"

int WaitForDestroyComponent::Count() {
    // Inactive objects count too: a hidden effect that is still waiting to go holds the move.
    return static_cast<int>(ark::FindObjectsOfType<WaitForDestroyComponent>(true).size());
}

void WaitForDestroyComponent::RemoveFrom(ark::GameObject& object) {
    if (WaitForDestroyComponent* marker = object.GetComponent<WaitForDestroyComponent>())
        ark::Destroy(marker);
}

bool AnyWaitForDestroy() {
    return ark::FindObjectOfType<WaitForDestroyComponent>(true) != nullptr;
}
