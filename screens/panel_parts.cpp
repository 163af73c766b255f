/*
 * Small panel components that link the opening animation, the round state and the stored
 * preferences. The win menu clears its stars on enable and reveals them in a coroutine after the
 * animation, the pause menu moves the game state on when it is hidden, and the back key acts on
 * the top panel. The sound and music setters store their value and then call Apply, which rereads
 * the preferences, while AudioSettingsUI reads the same preferences to draw its marker and
 * caption.
 */
#include "screens/panel_parts.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/boost_type.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/sound/sound_base.h"
#include "screens/animation_manager.h"
#include "screens/colour_symbol.h"
#include "services/ad_manager.h"

// ---- win menu --------------------------------------------------------------------------------

void MenuComplete::OnEnable() {
    for (const auto& star : stars)
        if (ark::GameObject* object = star.get()) object->SetActive(false);
    if (ark::Text* label = score.get()) label->text = std::to_string(mainscript::Score());
}

void MenuComplete::OnAnimationFinished() {
    const mainscript* round = mainscript::Instance();
    // Without a running round the count is 0 and the stars stay hidden.
    StartCoroutine(ShowStars(round ? round->stars : 0));
}

ark::Sequence MenuComplete::ShowStars(int count) {
    // The limit of 3 protects the array index. With count = 3 the first star appears at once and
    // the others after 0.5 and 1 second; each handle is read after its wait, so a star that is
    // gone by then is skipped.
    for (int i = 0; i < count && i < 3; ++i) {
        if (i > 0) co_await ark::WaitForSeconds(kStarInterval);
        if (ark::GameObject* star = stars[static_cast<size_t>(i)].get()) star->SetActive(true);
    }
}

// ---- pause menu ------------------------------------------------------------------------------

void MenuPause::OnDisable() {
    // Only a pause being closed resumes: a scene unloading hides the menu too.
    if (GameEvent::Current() == GameState::Pause) GameEvent::SetCurrent(GameState::WaitAfterClose);
}

void MenuPause::Reload() {
    if (AdManager* ads = AdManager::Instance())
        ads->canShowAds(ark::PlayerPrefs::GetInt("OpenLevel", 1));
    SoundBase::Play(&SoundBase::click);
    ark::Engine& engine = ark::Engine::Get();
    // Loading by the active scene's name restarts whichever scene the menu is in.
    engine.LoadScene(engine.activeSceneName());
}

// ---- back key --------------------------------------------------------------------------------

void BackButton::Update() {
    if (!ark::Input::GetKeyDown(ark::KeyCode::Escape)) return;
    AnimationManager* panel = GetComponent<AnimationManager>();
    const auto& open = AnimationManager::OpenPanels();
    // Only the panel on top answers, so one press closes one panel.
    if (!panel || open.empty() || open.back() != panel) return;
    // A set action replaces CloseMenu entirely, so it has to close the panel itself if the panel
    // should close.
    if (action)
        action(*panel);
    else
        panel->CloseMenu();
}

// ---- boost confirmation ----------------------------------------------------------------------

int PurchasedMenu::PictureIndex(int boostType) {
    if (boostType == static_cast<int>(BoostType::ExtraSwitchBallsBoost)) return 2;
    if (boostType == static_cast<int>(BoostType::AimBoost)) return 1;
    return 0;
}

void PurchasedMenu::Present(int boostType) {
    const size_t index = static_cast<size_t>(PictureIndex(boostType));
    // Picture and caption are checked separately against their own lists, so a missing entry in
    // one leaves its old content and still lets the other change.
    if (ark::UiImage* image = icon.get(); image && index < sprites.size()) {
        image->sprite = sprites[index];
        image->transform().SetLocalScale({2, 2, 1});
    }
    if (ark::Text* label = text.get(); label && index < strings.size())
        label->text = strings[index];
}

// ---- switches --------------------------------------------------------------------------------

bool AudioSettings::SoundOn() {
    return ark::PlayerPrefs::GetInt("Sound", 1) != 0;
}

bool AudioSettings::MusicOn() {
    // The preference is a volume, not a flag, so any stored value above 0 reads as on.
    return ark::PlayerPrefs::GetFloat("Music", 1) > 0;
}

bool AudioSettings::SymbolsOn() {
    return ark::PlayerPrefs::GetInt("Symbols", 0) != 0;
}

void AudioSettings::SetSound(bool on) {
    ark::PlayerPrefs::SetInt("Sound", on ? 1 : 0);
    ark::PlayerPrefs::Save();
    // Apply takes no argument and rereads the preferences, so the new value must be stored before
    // this call.
    Apply();
}

void AudioSettings::SetMusic(bool on) {
    ark::PlayerPrefs::SetFloat("Music", on ? 1.0f : 0.0f);
    ark::PlayerPrefs::Save();
    Apply();
}

void AudioSettings::SetSymbols(bool on) {
    ark::PlayerPrefs::SetInt("Symbols", on ? 1 : 0);
    ark::PlayerPrefs::Save();
    // Only the symbol flag changes here, so the mixer needs no update.
    ColourSymbol::shown = on;
}

void AudioSettings::Apply() {
    ColourSymbol::shown = SymbolsOn();
    ark::AudioMixer::SetFloat(
        "soundVolume", SoundOn() ? ark::AudioMixer::kMaxDecibels : ark::AudioMixer::kMinDecibels);
    ark::AudioMixer::SetFloat(
        "musicVolume", MusicOn() ? ark::AudioMixer::kMaxDecibels : ark::AudioMixer::kMinDecibels);
    // A scene without a "Music" object, or one whose object has no audio source, still gets the
    // mixer values set above.
    if (ark::GameObject* music = ark::GameObject::Find("Music"))
        if (ark::AudioSource* source = music->GetComponent<ark::AudioSource>())
            source->SetVolume(MusicOn() ? 1.0f : 0.0f);
}

void AudioSettingsUI::OnEnable() {
    // The off marker must remain the first child; without a child the switch is left as it is,
    // caption included.
    ark::Transform* marker = transform().GetChild(0);
    if (!marker) return;
    const std::string& name = gameObject().name();
    // The object's name selects the preference, so renaming a switch in the scene disconnects it.
    // The value is negated because the marker stands for off.
    if (name == "MusicOn") marker->gameObject().SetActive(!AudioSettings::MusicOn());
    if (name == "SoundOn") {
        marker->gameObject().SetActive(!AudioSettings::SoundOn());
        if (!AudioSettings::SoundOn())
            ark::AudioMixer::SetFloat("soundVolume", ark::AudioMixer::kMinDecibels);
    }
    if (name == "SymbolsOn") marker->gameObject().SetActive(!AudioSettings::SymbolsOn());
    // Must follow the marker changes above, because the caption is derived from the marker and not
    // from the preference.
    ShowCaption(gameObject());
}

void AudioSettingsUI::ShowCaption(ark::GameObject& switchObject) {
    ark::Transform* marker = switchObject.transform().GetChild(0);
    ark::Transform* caption = switchObject.transform().Find("Text");
    ark::Text* text = caption ? caption->gameObject().GetComponent<ark::Text>() : nullptr;
    if (marker && text) text->text = marker->gameObject().activeSelf() ? "OFF" : "ON";
}
