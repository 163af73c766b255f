#pragma once
// The level file reader: turns the text of one level file into a level definition, or
// refuses it with a message naming the file and the line. It touches no global state.
//
// The format: one keyword line or map row per line, empty lines ignored, keywords tested in
// this order (each with its trailing space, case-sensitive): "MODE m", "SIZE cols/rows",
// "LIMIT type/amount", "COLOR LIMIT k", "STARS s1/s2/s3", "POWERUPS p1/p2/p3/p4"; any other
// line is a map row of up to 11 space-separated catalogue codes. docs/levels.md has the
// details for level authors.
#include "items/item_enums.h"
#include "items/item_kind.h"
#include "level/target_type.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kLevelColumns = 11;
inline constexpr int kLevelRows = 70;
inline constexpr int kLevelCells = kLevelColumns * kLevelRows;

/// Everything a level file sets. Values a file leaves out come from the definition the
/// reader starts from, which is the previously loaded level.
struct LevelDefinition {
    std::array<int32_t, kLevelCells> map{};  ///< cell (row r, column c) at c + 11·r
    int32_t limitAmount = 40;  ///< moves; a whole number, so every move counts at any size
    std::optional<TargetType> mode;
    int32_t colors = 0;
    int32_t star1 = 0, star2 = 0, star3 = 0;
    int32_t maxCols = 0, maxRows = 0;
    std::array<int32_t, 4> powerups{};

    // Worked out from the map by the reader.
    std::map<int32_t, ItemColor> colorsDict;  ///< the level's colours under keys 0, 1, 2 …
    int32_t colorKey = 0;                     ///< how many colours the map itself gave
    int32_t cubCount = 0;                     ///< cells holding a Cub, each counted
    int32_t totalTargetCount = 0;             ///< what the level's target asks for
};

struct LevelReadResult {
    std::string error;                  ///< empty when the level was accepted
    std::vector<std::string> warnings;  ///< accepted, but worth a log line
    std::vector<int32_t> modeLines;     ///< the value of each "MODE" line, in order
    explicit operator bool() const { return error.empty(); }
};

/// Reads a whole level file over `level` (the previous level's values). A full read starts
/// from an empty map. On refusal `level` is unchanged. `source` names the file in messages
/// ("Levels/7"). Randomness (default colours) goes through ark::Random.
LevelReadResult ReadLevelText(std::string_view text, std::string_view source,
                              std::span<const ItemKind> catalogue, LevelDefinition& level);

/// Reads only the "MODE" lines of a level file: the target kind, or an error.
struct LevelModeResult {
    std::string error;
    std::optional<TargetType> mode;
    explicit operator bool() const { return error.empty(); }
};
LevelModeResult ReadLevelMode(std::string_view text, std::string_view source);
