#pragma once
// The play menu of the level chosen on the map: its stars after the opening animation, its
// target, and a message instead of the round when the level's file cannot be read. Closing it
// returns the state to Map.
#include "platform/component.h"
#include "platform/object.h"

#include <array>
#include <optional>
#include <string>

namespace ark {
class GameObject;
class Text;
}  // namespace ark

enum class TargetType : int32_t;

class MenuPlay final : public ark::Component {
  public:
    std::array<ark::Handle<ark::GameObject>, 3> stars;
    ark::Handle<ark::Text> score;
    ark::Handle<ark::Text> title;   // "Level 7"
    ark::Handle<ark::Text> target;  // what the level asks for
    ark::Handle<ark::GameObject> errorPanel;
    ark::Handle<ark::Text> errorText;

    /// What the play menu says a target asks for.
    static std::string TargetText(std::optional<TargetType> target);

    void OnEnable() override;
    void OnDisable() override;
    /// Shows the stored stars of "OpenLevel".
    void OnAnimationFinished();
    /// Reads the chosen level's file; when the reader refuses it, shows its message and
    /// returns false.
    bool LevelCanBePlayed();
};

/// The best score of the chosen level, on the play menu: "Slot/Score" shows int "Score" +
/// "OpenLevel" while shown and is emptied when hidden.
class Offlineleadboard final : public ark::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    ark::Text* Label() const;
};
