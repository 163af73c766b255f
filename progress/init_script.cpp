#include "progress/init_script.h"

#include "items/level_editor_base.h"
#include "platform/player_prefs.h"

#include <algorithm>

namespace InitScriptName {

void InitScript::Awake() {
    Instance = this;
    if (!LevelEditorBase::THIS) LevelEditorBase::CreateFromResource();
    Gems = ark::PlayerPrefs::GetInt(kGemsKey);
    Lifes = ark::PlayerPrefs::GetInt(kLifesKey);
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    if (settings) CapOfLife = settings->CapOfLife;
    if (ark::PlayerPrefs::GetInt(kLaunchedKey) == 0) {
        // The very first start: full lives, the first gems, music and sound on. The stored
        // lives read 10 and are brought to the cap the first time they are shown.
        FirstTime = true;
        Lifes = CapOfLife;
        Gems = settings ? settings->FirstGems : 0;
        ark::PlayerPrefs::SetInt(kGemsKey, Gems);
        ark::PlayerPrefs::SetInt(kLifesKey, 10);
        ark::PlayerPrefs::SetInt(kLaunchedKey, 1);
        ark::PlayerPrefs::SetFloat("Music", 1.0f);
        ark::PlayerPrefs::SetInt("Sound", 1);
        ark::PlayerPrefs::Save();
    }
}

void InitScript::OnDestroy() {
    if (Instance == this) Instance.reset();
}

void InitScript::AddLife(int count) {
    Lifes = std::min(Lifes + count, CapOfLife);
    ark::PlayerPrefs::SetInt(kLifesKey, Lifes);
    ark::PlayerPrefs::Save();
}

void InitScript::SpendLife(int count) {
    if (Lifes <= 0) return;
    Lifes -= count;
    ark::PlayerPrefs::SetInt(kLifesKey, Lifes);
    ark::PlayerPrefs::Save();
}

int InitScript::GetLife() {
    if (Lifes > CapOfLife) {
        Lifes = CapOfLife;
        ark::PlayerPrefs::SetInt(kLifesKey, Lifes);
        ark::PlayerPrefs::Save();
    }
    return Lifes;
}

void InitScript::SpendGems(int count) {
    Gems -= count;
    ark::PlayerPrefs::SetInt(kGemsKey, Gems);
    ark::PlayerPrefs::Save();
}

void InitScript::AddGems(int count) {
    Gems += count;
    ark::PlayerPrefs::SetInt(kGemsKey, Gems);
    ark::PlayerPrefs::Save();
}

void InitScript::RestoreLifes() {
    Lifes = CapOfLife;
    ark::PlayerPrefs::SetInt(kLifesKey, Lifes);
    ark::PlayerPrefs::Save();
}

}  // namespace InitScriptName
