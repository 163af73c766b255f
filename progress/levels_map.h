#pragma once
// The level map: the buttons with their stars and locks, the avatar on the last playable level
// and the camera over them. Each time it is enabled it reads the stars afresh, so a return from
// a round shows what was earned there.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "progress/level_reached_event_args.h"
#include "progress/map_progress_manager.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapLevel;
class MapCamera;
class WaypointsMover;

enum class TranslationType : int32_t { Teleportation = 0, Walk = 1 };
enum class StarsType : int32_t { Separated = 0, Solid = 1 };

class LevelsMap final : public ark::Component {
  public:
    /// The sender is the map.
    using LevelEvent = ark::Event<ark::Object*, const LevelReachedEventArgs&>;

    static inline ark::Handle<LevelsMap> _instance;
    /// The stars store; a test or a tool may put another in its place.
    static inline std::shared_ptr<IMapProgressManager> _mapProgressManager =
        std::make_shared<PreferenceMapProgressManager>();
    /// A playable level was chosen.
    static inline LevelEvent LevelSelected;
    /// The avatar arrived at a level.
    static inline LevelEvent LevelReached;

    bool IsGenerated = true;
    ark::Handle<::WaypointsMover> WaypointsMover;
    ark::Handle<MapLevel> CharacterLevel;
    ::TranslationType TranslationType = ::TranslationType::Teleportation;
    bool StarsEnabled = true;
    ::StarsType StarsType = ::StarsType::Separated;
    bool ScrollingEnabled = true;  // kept with the map; nothing reads it
    ark::Handle<::MapCamera> MapCamera;
    bool IsClickEnabled = true;
    bool IsConfirmationEnabled = false;
    std::vector<ark::Handle<MapLevel>> MapLevels;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Class-wide operations.
    static bool IsLevelLocked(int number);
    static void OnLevelSelected(int number);
    static void GoToLevel(int number);
    static void CompleteLevel(int number);
    static void CompleteLevel(int number, int starsCount);
    static void ClearAllProgress();
    static void OverrideMapProgressManager(std::shared_ptr<IMapProgressManager> manager);
    static bool IsStarsEnabled();
    static bool GetIsClickEnabled();
    static bool GetIsConfirmationEnabled();

    /// Refreshes every button from the store, puts the avatar on the last playable level and
    /// centres the camera on it.
    void Reset();
    /// Every button of the scene, sorted by number (kept in MapLevels).
    std::vector<MapLevel*> GetMapLevels();
    /// The one button with that number, nullptr when there is none; throws when two share it.
    MapLevel* GetLevel(int number);
    void SetStarsEnabled(bool enabled);
    void SetStarsType(::StarsType type);

  private:
    void UpdateMapLevels();
    void PlaceCharacterOnLastLevel();
    void CentreCamera();
    void Teleport(MapLevel& level);
    void ReachLevel(int number, MapLevel& level);
};
