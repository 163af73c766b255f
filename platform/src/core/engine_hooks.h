#pragma once
// Engine-internal calls into the input and tween modules.

namespace ark::detail {

void InputBeginFrame();
void InputReset();
void TweensUpdate(float deltaTime, float unscaledDeltaTime);
void TweensClear();

}  // namespace ark::detail
