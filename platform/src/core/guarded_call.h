#pragma once
// Runs one hook of a component; a hook that throws is logged with its object's name and
// the caller goes on with the next one, so one faulty component never stops the frame.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"

#include <exception>
#include <string>

namespace ark::detail {

template <class F>
void GuardedCall(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::Error(std::string(hook) + " failed on '" + c->gameObject().name() + "': " + e.what());
    } catch (...) {
        log::Error(std::string(hook) + " failed on '" + c->gameObject().name() + "'");
    }
}

}  // namespace ark::detail
