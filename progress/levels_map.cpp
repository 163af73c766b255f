/*
 * Turns stored star counts into the state of the map's buttons and moves the avatar between them.
 * The class-wide functions work on the map registered in _instance and on the shared progress
 * store, so locks can be checked and results saved even when no map exists. A choice goes from
 * OnLevelSelected to GoToLevel, which jumps or walks the avatar and ends in ReachLevel, where the
 * level's scene is loaded and LevelReached is raised. Reset rebuilds the whole view from the
 * store.
 */
#include "progress/levels_map.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "progress/map_camera.h"
#include "progress/map_level.h"
#include "progress/waypoints_mover.h"
#include "utils/logs_manager.h"
#include "utils/message_text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

using Vennic::Utils::Logs::LogsManager;

void LevelsMap::Awake() {
    _instance = this;
}

void LevelsMap::OnEnable() {
    if (IsGenerated) Reset();
}

void LevelsMap::OnDestroy() {
    // Clears the handle only while it still points here, so a map that has registered since stays
    // registered.
    if (_instance == this) _instance.reset();
}

// ---- class-wide ------------------------------------------------------------------------------

bool LevelsMap::IsLevelLocked(int number) {
    // Level 1 is open whatever is stored; level 5 opens once level 4 has at least one star.
    return number > 1 && _mapProgressManager->LoadLevelStarsCount(number - 1) == 0;
}

// Listeners hear of the choice before the avatar moves. With confirmation enabled the movement is
// left out, and GoToLevel has to be called separately.
void LevelsMap::OnLevelSelected(int number) {
    if (!LevelSelected.empty() && !IsLevelLocked(number))
        LevelSelected.Invoke(_instance.get(), LevelReachedEventArgs{number});
    if (!GetIsConfirmationEnabled()) GoToLevel(number);
}

void LevelsMap::GoToLevel(int number) {
    LevelsMap* map = _instance.get();
    if (!map) return;
    MapLevel* level = map->GetLevel(number);
    if (!level) return;
    // A jump makes the target the CharacterLevel before ReachLevel runs, whereas a walk does so
    // only on arrival.
    if (map->TranslationType == ::TranslationType::Teleportation) {
        if (level->IsLocked) {
            LogsManager::Log("Can't jump to locked level number " + std::to_string(number) + ".");
            return;
        }
        map->Teleport(*level);
        map->ReachLevel(number, *level);
        return;
    }
    if (level->IsLocked) {
        LogsManager::Log("Can't go to locked level number " + std::to_string(number) + ".");
        return;
    }
    ::WaypointsMover* mover = map->WaypointsMover.get();
    // Walking needs both a mover and a starting button; lacking either, the avatar's move falls
    // back to a jump and the level is still reached.
    MapLevel* from = map->CharacterLevel.get();
    if (!mover || !from) {
        map->Teleport(*level);
        map->ReachLevel(number, *level);
        return;
    }
    // The callback holds handles instead of raw pointers, because the map or the button may be
    // gone by the time the walk ends; it then does nothing.
    ark::Handle<LevelsMap> self = map;
    ark::Handle<MapLevel> target = level;
    mover->Move(from->PathPivot, level->PathPivot, [self, target, number] {
        LevelsMap* m = self.get();
        MapLevel* l = target.get();
        if (!m || !l) return;
        m->ReachLevel(number, *l);
        m->CharacterLevel = l;
    });
}

void LevelsMap::CompleteLevel(int number) {
    CompleteLevel(number, 1);
}

void LevelsMap::CompleteLevel(int number, int starsCount) {
    if (IsLevelLocked(number)) {
        LogsManager::Log("Can't complete locked level " + std::to_string(number) + ".");
        return;
    }
    if (starsCount < 1 || starsCount > 3) {
        LogsManager::Log("Can't complete level " + std::to_string(number) +
                         ". Invalid stars count " + std::to_string(starsCount) + ".");
        return;
    }
    const int stored = _mapProgressManager->LoadLevelStarsCount(number);
    // Keeps the best result: replaying a level stored with 3 stars and earning 1 leaves 3. The
    // save does not need a map; one that is enabled later reads the new count.
    _mapProgressManager->SaveLevelStarsCount(number, std::max(stored, starsCount));
    if (LevelsMap* map = _instance.get()) map->UpdateMapLevels();
}

void LevelsMap::ClearAllProgress() {
    LevelsMap* map = _instance.get();
    if (!map) return;
    // The numbers to clear come from the buttons in the scene, so progress of a level without a
    // button is kept.
    for (MapLevel* level : map->GetMapLevels())
        _mapProgressManager->ClearLevelProgress(level->Number);
    map->Reset();
}

void LevelsMap::OverrideMapProgressManager(std::shared_ptr<IMapProgressManager> manager) {
    // A null manager is ignored because the other functions use the pointer without checking it.
    if (manager) _mapProgressManager = std::move(manager);
}

bool LevelsMap::IsStarsEnabled() {
    const LevelsMap* map = _instance.get();
    return map && map->StarsEnabled;
}

bool LevelsMap::GetIsClickEnabled() {
    const LevelsMap* map = _instance.get();
    return map && map->IsClickEnabled;
}

bool LevelsMap::GetIsConfirmationEnabled() {
    const LevelsMap* map = _instance.get();
    return map && map->IsConfirmationEnabled;
}

// ---- the map -----------------------------------------------------------------------------------

std::vector<MapLevel*> LevelsMap::GetMapLevels() {
    std::vector<MapLevel*> levels = ark::FindObjectsOfType<MapLevel>(true);
    // The order matters to callers that count positions, and the stable sort keeps buttons with
    // equal numbers in the order they were found.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const MapLevel* a, const MapLevel* b) { return a->Number < b->Number; });
    MapLevels.assign(levels.begin(), levels.end());
    return levels;
}

MapLevel* LevelsMap::GetLevel(int number) {
    MapLevel* found = nullptr;
    for (MapLevel* level : GetMapLevels()) {
        // The search goes on after a match, since only a full pass can reveal a second button with
        // the same number.
        if (level->Number != number) continue;
        if (found) throw std::logic_error("two map buttons share level " + std::to_string(number));
        found = level;
    }
    return found;
}

void LevelsMap::Reset() {
    // The order is needed: placing the avatar reads the locks refreshed here, and centring the
    // camera reads the avatar's new position.
    UpdateMapLevels();
    PlaceCharacterOnLastLevel();
    CentreCamera();
}

void LevelsMap::UpdateMapLevels() {
    int position = 1;
    for (MapLevel* level : GetMapLevels()) {
        const int number = level->Number;
        // The last argument depends on the place in the sorted list, counted from 1, not on the
        // level number: it is true for the 20th, 40th and 60th buttons.
        level->UpdateState(_mapProgressManager->LoadLevelStarsCount(number), IsLevelLocked(number),
                           position % 20 == 0);
        ++position;
    }
}

void LevelsMap::PlaceCharacterOnLastLevel() {
    int last = 0;
    bool any = false;
    for (MapLevel* level : GetMapLevels())
        if (!level->IsLocked) {
            // Takes the highest unlocked number, even if a lower level is locked.
            last = std::max(last, level->Number);
            any = true;
        }
    // A map without a playable button leaves the avatar where the scene put it.
    if (!any) return;
    MapLevel* level = GetLevel(last);
    if (!level) return;
    if (level->IsLocked) {
        LogsManager::Log("Can't jump to locked level number " + std::to_string(last) + ".");
        return;
    }
    // Only moves the avatar; ReachLevel is not called, so enabling the map neither loads a scene
    // nor raises LevelReached.
    Teleport(*level);
}

void LevelsMap::CentreCamera() {
    ::WaypointsMover* mover = WaypointsMover.get();
    ::MapCamera* camera = MapCamera.get();
    if (!mover || !camera) return;
    const ark::Vector3 avatar = mover->transform().position();
    // Near the map's edge the camera stops at its bounds, so the avatar may be off centre. The
    // camera's own z is kept.
    const ark::Vector2 at = camera->ApplyBounds({avatar.x, avatar.y});
    const float z = camera->transform().position().z;
    camera->transform().SetPosition({at.x, at.y, z});
}

void LevelsMap::Teleport(MapLevel& level) {
    if (::WaypointsMover* mover = WaypointsMover.get())
        mover->transform().SetPosition(level.PathPivot);
    // Set even without a mover, so the map still knows which level is current.
    CharacterLevel = &level;
}

void LevelsMap::ReachLevel(int number, MapLevel& level) {
    // A level with an empty SceneName loads nothing and just raises the event.
    if (!level.SceneName.empty()) ark::Engine::Get().LoadScene(level.SceneName);
    if (!LevelReached.empty()) LevelReached.Invoke(this, LevelReachedEventArgs{number});
}

void LevelsMap::SetStarsEnabled(bool enabled) {
    StarsEnabled = enabled;
    int count = 0;
    for (MapLevel* level : GetMapLevels()) {
        // The value passed follows the button's position, running 0, 1, 2, 3 and then 0 again; the
        // progress store is neither read nor written.
        level->UpdateStars(count % 4);
        if (ark::GameObject* o = level->StarsHoster.get()) o->SetActive(enabled);
        if (ark::GameObject* o = level->SolidStarsHoster.get()) o->SetActive(enabled);
        ++count;
    }
}

void LevelsMap::SetStarsType(::StarsType type) {
    StarsType = type;
    for (MapLevel* level : GetMapLevels()) level->UpdateStarsType(type);
}
