#pragma once
// A small state machine over animation clips: states play clips, transitions fire on named
// triggers, bool or int parameters, or when a state's clip ends.
#include "platform/animation.h"
#include "platform/component.h"
#include "platform/event.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ark {

class Animator final : public Component {
  public:
    /// "From any state" in transitions.
    static constexpr const char* kAnyState = "";

    /// Adds a state that plays `clip` (looping if the clip loops). The first state added is
    /// the default one, entered before the first Update.
    void AddState(std::string name, AnimationClip clip);
    bool HasState(std::string_view name) const;
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    const std::string& defaultState() const { return defaultState_; }

    /// In state `from` (kAnyState for every state), SetTrigger(trigger) moves to `to`. The
    /// trigger is used up by the transition. A transition from any state may re-enter the
    /// state it starts in, which plays the clip again.
    void AddTriggerTransition(std::string from, std::string to, std::string trigger);
    /// Moves to `to` while the bool parameter equals `value`.
    void AddBoolTransition(std::string from, std::string to, std::string parameter, bool value);
    /// Moves to `to` while the int parameter equals `value`.
    void AddIntTransition(std::string from, std::string to, std::string parameter, int value);
    /// Moves to `to` once the clip of `from` has played to its end.
    void AddExitTransition(std::string from, std::string to);

    /// A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    /// Enters a state now, playing its clip from the start. False when unknown.
    bool Play(std::string_view state);
    const std::string& currentState() const { return current_; }
    bool IsInState(std::string_view state) const { return current_ == state; }
    /// Whether the current state's clip is still running (false once a non-looping clip ended).
    bool isPlaying() const { return playback_.playing; }
    /// Time in the current state over its clip's length.
    float normalizedTime() const;

    float speed = 1;
    bool useUnscaledTime = false;
    /// Raised with the state name whenever a state is entered.
    Event<const std::string&> stateEntered;

    void Start() override;
    void Update() override;
    void OnDestroy() override { stateEntered.Clear(); }

  private:
    enum class Condition { Trigger, Bool, Int, Exit };
    struct Transition {
        std::string from, to, parameter;
        Condition condition;
        int value = 0;
    };
    struct State {
        std::string name;
        std::unique_ptr<AnimationClip> clip;
    };
    struct Parameter {
        std::string name;
        int value = 0;  // triggers and bools as 0 / 1
        bool isTrigger = false;
    };
    const State* FindState(std::string_view name) const;
    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    Parameter& Param(std::string_view name);
    bool TryTransitions(bool clipEnded);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Parameter> parameters_;
    std::string defaultState_;
    std::string current_;
    media::ClipPlayback playback_;
    bool clipEnded_ = false;
};

}  // namespace ark
