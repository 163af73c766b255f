#pragma once
// The global settings component: the item catalogue and the economy settings. One instance
// lives for the whole run; it is made from the packaged resource "LevelEditorBase", whose
// data are the files catalogue.json and settings.json in the assets folder.
#include "items/item_enums.h"
#include "items/item_kind.h"
#include "platform/component.h"
#include "platform/object.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// One record of the advertisement-event list; only counted, never acted on.
struct AdItem {
    int32_t gameEvent = 0;  ///< a GameState value, stored as its number
    int32_t adType = 0;     ///< 0 interstitial, 1 video
    int32_t callsTreshold = 0;
    int32_t calls = 0;
};

/// The data of the settings object, apart from the component, so that they can be read and
/// checked before any scene object exists.
struct LevelEditorData {
    /// The catalogue; the index of an entry is its cell code in level files. Balls keep
    /// pointers into it, so it must not change once balls exist.
    std::vector<ItemKind> items;
    std::vector<AdItem> adsEvents;
    bool showPopupScores = false;
    /// While aiming, a faint copy of the launcher ball marks the cell the shot will rest in.
    bool showLandingMarker = true;
    int32_t CapOfLife = 5;
    float TotalTimeForRestLifeHours = 0;
    float TotalTimeForRestLifeMin = 15;
    float TotalTimeForRestLifeSec = 60;
    int32_t CostIfRefill = 12;
    int32_t FirstGems = 20;
    int32_t FailedCost = 0;
    int32_t ExtraFailedMoves = 5;
};

class LevelEditorBase final : public ark::Component, public LevelEditorData {
  public:
    /// The instance of the run; none until one has woken up.
    static inline ark::Handle<LevelEditorBase> THIS;

    /// The template path of the packaged settings object, and its two data files.
    static constexpr const char* kResourceName = "LevelEditorBase";
    static constexpr const char* kCatalogueFile = "catalogue.json";
    static constexpr const char* kSettingsFile = "settings.json";

    /// On creation: survives scene changes and becomes THIS.
    void Awake() override;

    // Catalogue look-ups. Each returns the first match in catalogue order, or nullptr.
    const ItemKind* FindKind(ItemColor color, ItemTypes type) const;
    /// The Simple kind of a colour.
    const ItemKind* GetItemKindByColor(ItemColor color) const;
    /// The Extra kind that carries a power-up.
    const ItemKind* GetPowerupKind(Powerups powerUp) const;
    /// The entry for a cell code, or nullptr outside the catalogue.
    const ItemKind* At(int index) const;
    /// The cell code of an entry of this catalogue, or -1 for a kind from elsewhere.
    int IndexOf(const ItemKind* kind) const;

    /// THIS's catalogue, or an empty one while no settings exist.
    static std::span<const ItemKind> Catalogue();
    /// THIS's entry for a cell code, or nullptr.
    static const ItemKind* ItemAt(int index);

    /// Reads catalogue.json and settings.json into `into`. Returns an empty string on
    /// success; on any fault `into` is unchanged and the message names the file, line and
    /// column.
    [[nodiscard]] static std::string LoadPackagedData(LevelEditorData& into);

    /// Registers the template kResourceName with the engine (once). Its builder reads the
    /// packaged data and builds nothing, after logging why, when the data are refused.
    static void RegisterTemplate();
    /// Makes the run's settings object from the template, named "LevelEditorBase", as the
    /// player state does when it finds none. Returns nullptr when the data are refused.
    static LevelEditorBase* CreateFromResource();
};
