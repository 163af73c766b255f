/*
 * Turns the polled mouse into hover, press, drag and click on one map button, and shows the
 * level's stars, lock and hard look. Update compares the pointer with the hover of the frame
 * before and calls the pointer methods. A release over the button without a drag ends in OnClick,
 * which selects the level and fills the introduction in the play menu. Sizes derive from the scale
 * recorded in Awake, so Awake has to run before a pointer method does. A click works with the
 * stars and hard flag that UpdateState last stored.
 */
#include "progress/map_level.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/levels_map.h"
#include "screens/menu_manager.h"
#include "utils/logs_manager.h"

namespace {

void Show(const ark::Handle<ark::GameObject>& object, bool shown) {
    if (ark::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void MapLevel::Awake() {
    _originalScale = transform().localScale();
}

void MapLevel::Update() {
    if (!LevelsMap::GetIsClickEnabled()) return;
    const ark::Vector3 mouse = ark::Input::mousePosition();
    const ark::Vector2 at{mouse.x, mouse.y};
    // A pointer over the interface is not over the map.
    const bool over = !ark::EventSystem::IsPointerOverGameObject() && Contains(at);
    // hover_ still holds the previous frame's answer here, so enter and exit are called on a
    // change and not on each frame.
    if (over && !hover_) OnPointerEnter();
    if (!over && hover_) OnPointerExit();
    hover_ = over;
    // A click has to begin on the button. Clearing dragged_ here keeps an earlier drag from
    // cancelling this press.
    if (ark::Input::GetMouseButtonDown(0) && over) {
        pressed_ = true;
        dragged_ = false;
        pressAt_ = at;
        OnPointerDown();
    }
    // A press that has travelled is a drag of the map, even if it comes back.
    if (pressed_ && (at - pressAt_).magnitude() > kClickSlop) dragged_ = true;
    // Tested after the drag check, so movement in the release frame still counts. A release off
    // the button or after a drag only restores the size.
    if (ark::Input::GetMouseButtonUp(0) && pressed_) {
        pressed_ = false;
        if (over && !dragged_)
            OnClick();
        else
            ResetScale();
    }
}

// Forgetting the press means a button disabled while held does not click on a release that comes
// after it is enabled again.
void MapLevel::OnDisable() {
    hover_ = pressed_ = false;
    if (_isScaled) transform().SetLocalScale(_originalScale);
}

bool MapLevel::Contains(ark::Vector2 screen) const {
    const ark::Camera* camera = ark::Camera::main();
    if (!camera) return false;
    ark::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const ark::Vector3 centre = transform().position();
    const float dx = world.x - centre.x, dy = world.y - centre.y;
    // Squares are compared, which saves the root, and the edge counts as inside. With a radius of
    // 0.8, an offset of (0.5, 0.6) gives 0.61 against 0.64 and is a hit.
    return dx * dx + dy * dy <= hitRadius * hitRadius;
}

void MapLevel::OnPointerEnter() {
    if (!LevelsMap::GetIsClickEnabled()) return;
    transform().SetLocalScale(_originalScale * OverScale);
    _isScaled = true;
}

void MapLevel::OnPointerDown() {
    if (!LevelsMap::GetIsClickEnabled()) return;
    transform().SetLocalScale(_originalScale * ClickScale);
    _isScaled = true;
}

void MapLevel::OnPointerExit() {
    if (!LevelsMap::GetIsClickEnabled()) return;
    if (_isScaled) transform().SetLocalScale(_originalScale);
}

void MapLevel::ResetScale() {
    if (_isScaled) transform().SetLocalScale(_originalScale);
}

void MapLevel::OnClick() {
    if (!LevelsMap::GetIsClickEnabled()) return;
    ResetScale();
    LevelsMap::OnLevelSelected(Number);
    if (MenuManager* menus = MenuManager::Instance.get()) menus->ChangeHardLevel(isHardLevel);
    FillIntroduction();
}

// The introduction and the gems icon exclude each other: the introduction shows only for a level
// flagged as new that has no stars yet.
void MapLevel::FillIntroduction() {
    MenuManager* menus = MenuManager::Instance.get();
    ark::GameObject* menu = menus ? menus->MenuPlay.get() : nullptr;
    ark::Transform* first =
        menu && menu->transform().childCount() > 0 ? menu->transform().GetChild(0) : nullptr;
    if (!first) return;
    ark::Transform* variation = first->Find("Variation");
    ark::Transform* gems = first->Find("GemsIcon");
    if (newVariaion && StarsCount == 0 && variation) {
        Vennic::Utils::Logs::LogsManager::Log("Variation children: " +
                                              std::to_string(variation->childCount()));
        // Child 2 holds the text, and each other child takes the picture of its own index. With
        // four entries in variations, pictures 0, 1 and 3 are used. Children past the end of the
        // list keep what they show.
        for (int i = 0; i < variation->childCount(); ++i) {
            ark::GameObject& child = variation->GetChild(i)->gameObject();
            if (i == 2) {
                if (auto* text = child.GetComponent<ark::Text>()) text->text = variationDescription;
            } else if (i < static_cast<int>(variations.size())) {
                if (auto* image = child.GetComponent<ark::UiImage>()) image->sprite = variations[i];
            }
        }
        variation->gameObject().SetActive(true);
        if (gems) gems->gameObject().SetActive(false);
    } else {
        // The same panel serves every level: an introduction left from another one goes away.
        if (variation) variation->gameObject().SetActive(false);
        if (gems) gems->gameObject().SetActive(true);
    }
}

// A locked level displays no stars, while StarsCount keeps the number passed in.
void MapLevel::UpdateState(int starsCount, bool isLocked, bool isHard) {
    StarsCount = starsCount;
    UpdateStars(isLocked ? 0 : starsCount);
    IsLocked = isLocked;
    if (isHard) {
        if (isLocked)
            if (ark::SpriteRenderer* sprite = lockHardLevel.get())
                sprite->SetSprite(hardLevelLockedImg);
        if (ark::SpriteRenderer* sprite = unlockHardLevel.get())
            sprite->SetSprite(hardLevelUnlockedImg);
        isHardLevel = true;
    }
    Show(Lock, isLocked);
}

// Separate stars add up, while the solid pictures match one exact count: 2 stars show Star1, Star2
// and SolidStars2. Both displays are kept current, so UpdateStarsType only has to switch their
// hosts.
void MapLevel::UpdateStars(int starsCount) {
    Show(Star1, starsCount > 0);
    Show(Star2, starsCount > 1);
    Show(Star3, starsCount > 2);
    Show(SolidStars0, starsCount == 0);
    Show(SolidStars1, starsCount == 1);
    Show(SolidStars2, starsCount == 2);
    Show(SolidStars3, starsCount == 3);
}

void MapLevel::UpdateStarsType(StarsType type) {
    Show(StarsHoster, type == StarsType::Separated);
    Show(SolidStarsHoster, type == StarsType::Solid);
}
