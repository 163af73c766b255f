/*
 * Carries the first instance through scene changes and destroys the object of any other that
 * starts while it exists.
 */
#include "screens/level_counter.h"

#include "platform/engine.h"
#include "platform/game_object.h"

void LevelCounter::Start() {
    if (!THIS) {
        THIS = this;
        ark::DontDestroyOnLoad(&gameObject());
    } else if (THIS != this) {
        ark::Destroy(&gameObject());
    }
}

void LevelCounter::OnDestroy() {
    if (THIS == this) THIS.reset();
}
