/*
 * Prepares level buttons from saved progress and hands a chosen level to the player state. Level
 * decides its lock from a score preference but takes its stars from the map's progress store, so
 * the two can change separately. MapLevelNumber instead gets its number from the name of the
 * object two levels up and lays out digit sprites for it.
 */
#include "progress/level.h"

#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/ui_text.h"
#include "progress/init_script.h"
#include "progress/level_reached_event_args.h"
#include "progress/levels_map.h"

#include <charconv>
#include <string>

void Level::Start() {
    // Level 12 opens when "Score11" is above 0; otherwise the lock and the label stay as the scene
    // set them.
    if (ark::PlayerPrefs::GetInt("Score" + std::to_string(number - 1)) > 0) {
        if (ark::GameObject* lock = lockimage.get()) lock->SetActive(false);
        if (ark::Text* text = label.get()) text->text = std::to_string(number);
    }
    const int stars = LevelsMap::_mapProgressManager->LoadLevelStarsCount(number);
    for (int i = 1; i <= stars; ++i)
        if (ark::Transform* star = transform().Find("Star" + std::to_string(i)))
            star->gameObject().SetActive(true);
}

void Level::StartLevel() {
    if (InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get())
        player->OnLevelClicked(LevelsMap::_instance.get(), LevelReachedEventArgs{number});
}

int MapLevelNumber::NumberFromName(const std::string& name) {
    constexpr std::string_view kPrefix = "Level";
    std::string_view rest = name;
    if (rest.substr(0, kPrefix.size()) == kPrefix) rest.remove_prefix(kPrefix.size());
    int n = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The whole rest must parse as a number: "Level12" and "12" give 12, while "Level", "Level12a"
    // and a value too large for int give 0.
    return error == std::errc() && end == rest.data() + rest.size() ? n : 0;
}

void MapLevelNumber::Start() {
    const ark::Transform* parent = transform().parent();
    const ark::Transform* button = parent ? parent->parent() : nullptr;
    number_ = button ? NumberFromName(button->gameObject().name()) : 0;
    if (ark::Text* text = GetComponent<ark::Text>()) text->text = std::to_string(number_);
    // On the map the number is drawn with the digit pictures, one child per digit.
    const std::string digits = std::to_string(number_);
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        ark::GameObject& child = children[i]->gameObject();
        if (auto* sprite = child.GetComponent<ark::SpriteRenderer>()) {
            const bool used = i < digits.size();
            child.SetActive(used);
            if (!used) continue;
            sprite->SetSprite(std::string("map_digit_") + digits[i]);
            // Centres the row on this object: two digits at the default width of 0.42 sit at -0.21
            // and 0.21. The text has at least one character, so size() - 1 cannot wrap around.
            const float offset = (static_cast<float>(i) - (digits.size() - 1) * 0.5f) * digitWidth;
            child.transform().SetLocalPosition({offset, 0, 0});
        }
    }
}
