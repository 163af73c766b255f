#pragma once
// Where the map's stars are kept: one whole number per level. The map and the round's win
// sequence share the preference keys, so stars earned in a round appear when the map returns.
#include <string>

class IMapProgressManager {
  public:
    virtual ~IMapProgressManager() = default;
    /// The stored stars of a level, 0 when nothing is stored.
    virtual int LoadLevelStarsCount(int level) = 0;
    virtual void SaveLevelStarsCount(int level, int starsCount) = 0;
    virtual void ClearLevelProgress(int level) = 0;
};

/// The stars in the preference store under "Level.{0:000}.StarsCount" (level 7 is
/// Level.007.StarsCount, level 1234 Level.1234.StarsCount).
class PreferenceMapProgressManager final : public IMapProgressManager {
  public:
    static std::string Key(int level);
    int LoadLevelStarsCount(int level) override;
    /// Writes and saves; a store that refuses the write throws its own error.
    void SaveLevelStarsCount(int level, int starsCount) override;
    void ClearLevelProgress(int level) override;
};
