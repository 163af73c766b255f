#pragma once
// One level button of the map: its number, lock, stars in two displays, the hard-level look and
// the new-kind introduction its play menu shows. The map sets the state; the button reacts to
// the pointer itself (it lives in the world, not on a canvas, so a drag that starts on it still
// scrolls the map).
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

#include <string>
#include <vector>

namespace ark {
class GameObject;
class SpriteRenderer;
}  // namespace ark

enum class StarsType : int32_t;

class MapLevel final : public ark::Component {
  public:
    ark::Vector3 _originalScale{1, 1, 1};
    bool _isScaled = false;
    float OverScale = 1.05f;
    float ClickScale = 0.95f;
    int Number = 0;
    bool IsLocked = false;
    bool isHardLevel = false;
    ark::Handle<ark::GameObject> Lock;
    ark::Vector3 PathPivot{};  // where the avatar stands for this level
    std::string SceneName;     // scene loaded when the avatar reaches the level; empty: none
    int StarsCount = 0;
    ark::Handle<ark::GameObject> StarsHoster, Star1, Star2, Star3;
    ark::Handle<ark::GameObject> SolidStarsHoster, SolidStars0, SolidStars1, SolidStars2,
        SolidStars3;
    std::string hardLevelLockedImg, hardLevelUnlockedImg;
    ark::Handle<ark::SpriteRenderer> lockHardLevel, unlockHardLevel;
    bool newVariaion = false;             // the level introduces a new kind of ball
    std::vector<std::string> variations;  // pictures of the introduction
    std::string variationDescription;     // its text

    /// Half the button's width in world units: the pointer is over it within this distance.
    float hitRadius = 0.8f;
    /// A press that travels further than this (screen pixels) is a drag of the map, not a click.
    static constexpr float kClickSlop = 24.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void UpdateState(int starsCount, bool isLocked, bool isHard);
    void UpdateStars(int starsCount);
    void UpdateStarsType(StarsType type);
    void ResetScale();

    /// The pointer reactions, also called by tests.
    void OnPointerEnter();
    void OnPointerDown();
    void OnPointerExit();
    void OnClick();

    /// Whether a screen point lies on the button.
    bool Contains(ark::Vector2 screen) const;

  private:
    void FillIntroduction();
    bool hover_ = false;
    bool pressed_ = false;
    bool dragged_ = false;
    ark::Vector2 pressAt_{};
};
