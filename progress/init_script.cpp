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
    if (const LevelEditorBase* settings = LevelEditorBase::THIS.get())
        CapOfLife = settings->CapOfLife;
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

}  // namespace InitScriptName
