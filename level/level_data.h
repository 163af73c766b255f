#pragma once
// The definition of the level being played, class-wide for the whole run: target kind, size,
// moves, colours, star thresholds, power-up switches and the map. A full load replaces it from
// a level file (see level/level_file.h); a refused file changes nothing and its error goes
// back to the caller.
#include "items/item_enums.h"
#include "items/item_kind.h"
#include "level/level_file.h"
#include "level/target_manager_interface.h"
#include "level/target_type.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// What a level limits: always the number of moves.
enum class LIMIT : int32_t { MOVES = 0 };

/// The outcome of a level load: empty error on success.
struct LevelLoadResult {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

class LevelData {
  public:
    static inline LevelData* Instance = nullptr;  ///< never set: LevelData has no instances

    /// Cell codes, row-major: cell (row r, column c) at c + 11·r. A full load clears it first.
    static inline std::array<int32_t, kLevelCells> map{};
    static inline int32_t limitAmount = 40;  ///< moves left; use LimitAmount()
    /// The level's target holder; none until the targets code installs targetFactory.
    static inline std::unique_ptr<ITargetManager> targetManager;
    static inline bool startReadData = false;               ///< no rule reads it
    static inline std::map<int32_t, ItemColor> colorsDict;  ///< level colours, keys 0, 1, 2 …
    static inline int32_t key = 0;                          ///< colours the map itself gave
    static inline int32_t colors = 0;                       ///< "COLOR LIMIT"
    static inline int32_t star1 = 0, star2 = 0, star3 = 0;
    static inline int32_t maxCols = 0, maxRows = 0;
    static inline std::array<int32_t, 4> powerups{};  ///< FIRE, GROW, WATER, TRIPLE; 0 = hidden

    // Seams for the parts that plug into the level data --------------------------------------
    /// The target kind of the loaded (or last examined) level; none before any load.
    static inline std::optional<TargetType> targetType;
    /// Makes the target holder for a kind. Installed by the targets code; without it levels
    /// load and play with no target holder, and the target operations answer 0 or false.
    using TargetFactory = std::function<std::unique_ptr<ITargetManager>(TargetType)>;
    static inline TargetFactory targetFactory;
    /// The round controller's star count; installed by the round controller for the
    /// completion check. Without it no target counts as complete.
    static inline std::function<int()> roundStars;
    /// The level number of the last full load through LoadLevel(callback), for the round
    /// controller's currentLevel.
    static inline int currentLevel = 0;

    LevelData() = default;

    static int32_t LimitAmount() { return limitAmount; }
    /// Stores the value, or 0 when it is below 0.
    static void LimitAmount(int32_t value);

    /// The full load for a round: the level in the preference "OpenLevel" (0 or less means
    /// 1), then callback(maxRows, maxCols) if the load succeeded and a callback is given.
    [[nodiscard]] static LevelLoadResult LoadLevel(const std::function<void(int, int)>& callback);
    /// Full load of the packaged level "Levels/<n>".
    [[nodiscard]] static LevelLoadResult LoadDataFromLocal(int n);
    /// Full load from text, against the settings' catalogue. `source` names it in messages.
    [[nodiscard]] static LevelLoadResult ProcessGameDataFromString(
        std::string_view text, std::string_view source = "level text");
    /// Full load from text against a given catalogue.
    [[nodiscard]] static LevelLoadResult ProcessGameDataFromString(
        std::string_view text, std::string_view source, std::span<const ItemKind> catalogue);
    /// Reads only the "MODE" of level n, to learn its target without building it; clears
    /// colorsDict and makes the target holder for that kind.
    [[nodiscard]] static LevelLoadResult LoadLevel(int n);
    /// LoadLevel(n), then the kind; none when the level cannot be read.
    static std::optional<TargetType> GetTargetOnLevel(int n);

    /// Records the kind and replaces the target holder with a fresh one for it.
    static void SetTarget(TargetType t);
    static std::optional<TargetType> GetTarget() { return targetType; }
    /// True when a target holder exists and its kind is RescuePets.
    static bool IsTargetCubs();
    static int GetTargetCount();
    static int GetTotalTargetCount();
    static void AddTargetCount(int inc);
    static void SetTotalTargetCount(int n);
    /// The target is complete and the round has earned at least one star.
    static bool CheckTargetComplete();

    /// A uniformly random colour of the level; none while the level has no colours.
    static std::optional<ItemColor> GetRandomColor();

    /// The resource name of level n: "Levels/" followed by n.
    static std::string ResourceName(int n) { return "Levels/" + std::to_string(n); }

    /// Puts every class-wide value back to its value at start-up, seams included.
    static void ResetState();

  private:
    static LevelDefinition Current();
    static void Commit(LevelDefinition&& level);
};
