/*
 * Runs a state machine whose states each play one clip. Update first tries the transitions, then
 * advances the clip through ClipPlayback, and tries them again if the clip has just ended.
 * Transitions are tested in the order they were added, and the first one that holds and has an
 * existing target is taken, so one pass changes state at most once by itself. States are entered
 * through Play, whether from a transition, from Start or from a caller.
 */
#include "platform/animator.h"

#include "platform/time.h"
#include "platform/transform.h"

namespace ark {

void Animator::AddState(std::string name, AnimationClip clip) {
    if (clip.name().empty()) clip.SetName(name);
    for (State& s : states_) {
        if (s.name == name) {
            // The clip is overwritten in place below, so a playback using it has to end first.
            if (playback_.clip == s.clip.get()) playback_.End();
            *s.clip = std::move(clip);
            return;
        }
    }
    // The first state added becomes the default. The name is copied here, before the next line
    // moves it away.
    if (defaultState_.empty()) defaultState_ = name;
    states_.push_back({std::move(name), std::make_unique<AnimationClip>(std::move(clip))});
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

const Animator::State* Animator::FindState(std::string_view name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    // Must come before the move of trigger below; it also marks the parameter as one GetTrigger
    // will answer for.
    Param(trigger).isTrigger = true;
    transitions_.push_back(
        {std::move(from), std::move(to), std::move(trigger), Condition::Trigger, 1});
}
void Animator::AddBoolTransition(std::string from, std::string to, std::string parameter,
                                 bool value) {
    Param(parameter);
    transitions_.push_back(
        {std::move(from), std::move(to), std::move(parameter), Condition::Bool, value ? 1 : 0});
}
void Animator::AddIntTransition(std::string from, std::string to, std::string parameter,
                                int value) {
    Param(parameter);
    transitions_.push_back(
        {std::move(from), std::move(to), std::move(parameter), Condition::Int, value});
}
void Animator::AddExitTransition(std::string from, std::string to) {
    transitions_.push_back({std::move(from), std::move(to), "", Condition::Exit, 0});
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}
const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}
Animator::Parameter& Animator::Param(std::string_view name) {
    if (Parameter* p = FindParameter(name)) return *p;
    // A parameter starts at 0 when first named by a setter or a transition; the getters do not
    // create one.
    parameters_.push_back({std::string(name), 0, false});
    return parameters_.back();
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& p = Param(name);
    p.isTrigger = true;
    // Stays set until a trigger transition uses it or ResetTrigger clears it, so it can wait for a
    // later state.
    p.value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name)) p->value = 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->isTrigger && p->value != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    // Bools and integers share one value, so a parameter set to 5 with SetInteger reads as true.
    Param(name).value = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->value != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    Param(name).value = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->value : 0;
}

// Playing the current state again restarts it.
bool Animator::Play(std::string_view state) {
    const State* s = FindState(state);
    if (!s) return false;
    current_ = s->name;
    clipEnded_ = false;
    playback_.Begin(s->clip.get(), transform());
    // Comes last, so a handler sees the new state fully in place and may itself call Play.
    stateEntered.Invoke(current_);
    return true;
}

float Animator::normalizedTime() const {
    if (!playback_.clip) return 0;
    const float length = playback_.clip->length();
    // A clip of no length counts as finished.
    return length > 0 ? playback_.time / length : 1.0f;
}

bool Animator::TryTransitions(bool clipEnded) {
    for (const Transition& t : transitions_) {
        // An empty from matches every state.
        const bool fromAny = t.from.empty();
        if (!fromAny && t.from != current_) continue;
        bool take = false;
        switch (t.condition) {
            case Condition::Trigger:
                take = GetTrigger(t.parameter);
                break;
            // Conditions that hold for as long as a parameter does must not re-enter the
            // state they lead to every frame.
            case Condition::Bool:
                take = t.to != current_ && (GetInteger(t.parameter) != 0) == (t.value != 0);
                break;
            case Condition::Int:
                take = t.to != current_ && GetInteger(t.parameter) == t.value;
                break;
            case Condition::Exit:
                // An exit needs a named state to leave; with an empty from it is not taken.
                take = !fromAny && clipEnded;
                break;
        }
        // A missing target passes the turn to the next transition, and the trigger stays set.
        if (!take || !HasState(t.to)) continue;
        // Cleared before Play, so a stateEntered handler that sets the same trigger again does not
        // lose it.
        if (t.condition == Condition::Trigger) ResetTrigger(t.parameter);
        Play(t.to);
        return true;
    }
    return false;
}

void Animator::Start() {
    if (current_.empty() && !defaultState_.empty()) Play(defaultState_);
}

void Animator::Update() {
    // Runs even when nothing is playing, so a state whose clip has ended can still be left by a
    // trigger or a parameter.
    TryTransitions(clipEnded_);
    if (!playback_.playing) return;
    const float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    const uint64_t before = playback_.generation;
    // The generation is compared so that a clip is marked as ended only if no other was begun
    // during the advance.
    if (playback_.Advance(dt, transform()) && playback_.generation == before) {
        // Stays true until the next Play, so Update goes on offering the exit transitions.
        clipEnded_ = true;
        // Leave at once so the next state's first pose shows this frame, not the next.
        TryTransitions(true);
    }
}

}  // namespace ark
