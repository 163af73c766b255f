#pragma once
// Engine-internal entry points of the physics world.

namespace ark::physics_internal {

/// Runs one simulation step and then the contact and trigger callbacks.
void Step(float dt);
/// Drops every body and collider (the engine's Reset).
void Reset();

}  // namespace ark::physics_internal
