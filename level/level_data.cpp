/*
 * Holds the level in play as class-wide state and replaces it in one step. The full loads all end
 * in ProcessGameDataFromString, which lets the level reader fill a working copy and calls Commit
 * only when the text was accepted. LoadLevel(int) is the light path: it reads the mode alone and
 * swaps the target holder. The holder comes from targetFactory, so that must be installed before a
 * load for target counts to exist.
 */
#include "level/level_data.h"

#include "items/level_editor_base.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"

#include <utility>

void LevelData::LimitAmount(int32_t value) {
    limitAmount = value < 0 ? 0 : value;
}

LevelLoadResult LevelData::LoadLevel(const std::function<void(int, int)>& callback) {
    const int open = ark::PlayerPrefs::GetInt("OpenLevel", 0);
    // Set before the load, so it names the requested level even when that level is refused. A
    // stored 0 or negative number selects level 1.
    currentLevel = open > 0 ? open : 1;
    LevelLoadResult result = LoadDataFromLocal(currentLevel);
    if (result && callback) callback(maxRows, maxCols);
    return result;
}

namespace {
// The logged refusal of a packaged level whose text cannot be read.
LevelLoadResult MissingLevel(int n, const std::string& name) {
    LevelLoadResult missing{"level " + std::to_string(n) + " cannot be read (resource \"" + name +
                            "\")"};
    ark::log::Error(missing.error);
    return missing;
}
}  // namespace

LevelLoadResult LevelData::LoadDataFromLocal(int n) {
    const std::string name = ResourceName(n);
    const auto text = ark::Resources::LoadText(name);
    if (!text) return MissingLevel(n, name);
    return ProcessGameDataFromString(*text, name);
}

LevelLoadResult LevelData::ProcessGameDataFromString(std::string_view text,
                                                     std::string_view source) {
    return ProcessGameDataFromString(text, source, LevelEditorBase::Catalogue());
}

LevelLoadResult LevelData::ProcessGameDataFromString(std::string_view text, std::string_view source,
                                                     std::span<const ItemKind> catalogue) {
    // Seeds the reader with the present values, so that a setting the text leaves out, such as its
    // LIMIT, carries over from the previous level.
    LevelDefinition level = Current();
    LevelReadResult read = ReadLevelText(text, source, catalogue, level);
    if (!read) {
        ark::log::Error(read.error);
        return {read.error};
    }
    for (int32_t mode : read.modeLines) ark::log::Info("Mode : " + std::to_string(mode));
    for (const std::string& warning : read.warnings) ark::log::Warning(warning);
    ark::log::Info("Key: " + std::to_string(level.colorKey));
    Commit(std::move(level));
    return {};
}

LevelLoadResult LevelData::LoadLevel(int n) {
    const std::string name = ResourceName(n);
    const auto text = ark::Resources::LoadText(name);
    if (!text) return MissingLevel(n, name);
    LevelModeResult read = ReadLevelMode(*text, name);
    if (!read) {
        ark::log::Error(read.error);
        return {read.error};
    }
    // The map, limits and stars of the previous level stay in place, so a full load has to follow
    // before the level can be played.
    colorsDict.clear();
    SetTarget(*read.mode);
    return {};
}

std::optional<TargetType> LevelData::GetTargetOnLevel(int n) {
    // The question has side effects: on success the colours are cleared and the target holder is
    // replaced.
    if (!LoadLevel(n)) return std::nullopt;
    return targetType;
}

void LevelData::SetTarget(TargetType t) {
    targetType = t;
    // The assignment destroys the old holder together with its counts.
    targetManager = targetFactory ? targetFactory(t) : nullptr;
}

bool LevelData::IsTargetCubs() {
    // Asks the holder and not targetType, so without a factory the answer is false even for a
    // RescuePets level.
    return targetManager && targetManager->GetTarget() == TargetType::RescuePets;
}

int LevelData::GetTargetCount() {
    return targetManager ? targetManager->GetTargetCount() : 0;
}

int LevelData::GetTotalTargetCount() {
    return targetManager ? targetManager->GetTotalTargetCount() : 0;
}

void LevelData::AddTargetCount(int inc) {
    if (targetManager) targetManager->AddTargetCount(inc);
}

void LevelData::SetTotalTargetCount(int n) {
    if (targetManager) targetManager->SetTotalTargetCount(n);
}

bool LevelData::CheckTargetComplete() {
    if (!targetManager || !roundStars) return false;
    return targetManager->CheckTargetComplete() && roundStars() > 0;
}

std::optional<ItemColor> LevelData::GetRandomColor() {
    if (colorsDict.empty()) return std::nullopt;
    // The keys run from 0 without gaps, so a random number below the size is itself a key: three
    // colours have the keys 0, 1 and 2.
    const auto it = colorsDict.find(ark::Random::Range(0, static_cast<int>(colorsDict.size())));
    if (it == colorsDict.end()) return std::nullopt;
    return it->second;
}

// The seams are cleared too, so targetFactory and roundStars must be installed again before the
// next round.
void LevelData::ResetState() {
    map.fill(0);
    limitAmount = 40;
    targetManager.reset();
    startReadData = false;
    colorsDict.clear();
    key = colors = star1 = star2 = star3 = maxCols = maxRows = 0;
    powerups.fill(0);
    targetType.reset();
    targetFactory = nullptr;
    roundStars = nullptr;
    currentLevel = 0;
}

// Leaves out the map, the colours and their key, which the reader clears anyway.
LevelDefinition LevelData::Current() {
    LevelDefinition level;
    level.limitAmount = limitAmount;
    level.mode = targetType;
    level.colors = colors;
    level.star1 = star1;
    level.star2 = star2;
    level.star3 = star3;
    level.maxCols = maxCols;
    level.maxRows = maxRows;
    level.powerups = powerups;
    return level;
}

void LevelData::Commit(LevelDefinition&& level) {
    map = level.map;
    LimitAmount(level.limitAmount);
    colors = level.colors;
    star1 = level.star1;
    star2 = level.star2;
    star3 = level.star3;
    maxCols = level.maxCols;
    maxRows = level.maxRows;
    powerups = level.powerups;
    colorsDict = std::move(level.colorsDict);
    // Remains 0 when the reader filled in default colours, so it can be smaller than the size of
    // colorsDict.
    key = level.colorKey;
    // A fresh holder every time: counts of the previous round must not carry over, even when
    // the file leaves its MODE out.
    SetTarget(*level.mode);
    // Must follow SetTarget: the total goes into the new holder, and set earlier it would be lost
    // with the old one.
    SetTotalTargetCount(level.totalTargetCount);
}
