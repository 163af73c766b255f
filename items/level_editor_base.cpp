/*
 * Loads the item catalogue and the economy settings, keeps them in one component that outlives
 * scene changes, and answers look-ups in the catalogue. CreateFromResource registers the template
 * and instantiates it; the template's builder reads both files into plain data and makes the
 * object only once both are accepted. Awake publishes the component as THIS, which the static
 * look-ups go through. The look-ups return pointers into the items vector, so they hold only while
 * that vector is unchanged.
 */
#include "items/level_editor_base.h"

#include "items/catalogue_reader.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"

#include <functional>

void LevelEditorBase::Awake() {
    ark::DontDestroyOnLoad(&gameObject());
    THIS = this;
}

const ItemKind* LevelEditorBase::FindKind(ItemColor color, ItemTypes type) const {
    // When several entries share a colour and type, the one with the lowest index hides the
    // others.
    for (const ItemKind& kind : items)
        if (kind.color == color && kind.itemType == type) return &kind;
    return nullptr;
}

const ItemKind* LevelEditorBase::GetItemKindByColor(ItemColor color) const {
    return FindKind(color, ItemTypes::Simple);
}

const ItemKind* LevelEditorBase::GetPowerupKind(Powerups powerUp) const {
    for (const ItemKind& kind : items)
        if (kind.itemType == ItemTypes::Extra && kind.powerUp == powerUp) return &kind;
    return nullptr;
}

const ItemKind* LevelEditorBase::At(int index) const {
    // The sign is tested first, so the cast to an unsigned size only meets values from 0 up.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(index)];
}

int LevelEditorBase::IndexOf(const ItemKind* kind) const {
    // std::less gives a total order even for pointers into other objects.
    const std::less<const ItemKind*> before;
    // Accepts only addresses from the first entry up to, but not including, the end of the vector.
    // The subtraction below is defined only inside that range; the third entry gives 2.
    if (!kind || items.empty() || before(kind, items.data()) ||
        !before(kind, items.data() + items.size()))
        return -1;
    return static_cast<int>(kind - items.data());
}

std::span<const ItemKind> LevelEditorBase::Catalogue() {
    if (LevelEditorBase* settings = THIS.get()) return settings->items;
    return {};
}

const ItemKind* LevelEditorBase::ItemAt(int index) {
    LevelEditorBase* settings = THIS.get();
    return settings ? settings->At(index) : nullptr;
}

std::string LevelEditorBase::LoadPackagedData(LevelEditorData& into) {
    const auto catalogueText = ark::Resources::LoadText(kCatalogueFile);
    if (!catalogueText) return std::string(kCatalogueFile) + ": the file cannot be read";
    const auto settingsText = ark::Resources::LoadText(kSettingsFile);
    if (!settingsText) return std::string(kSettingsFile) + ": the file cannot be read";

    CatalogueReadResult catalogue = ReadCatalogue(*catalogueText, kCatalogueFile);
    if (!catalogue) return catalogue.error;
    // Settings are read last: ReadSettings changes nothing on failure, so a refusal of either
    // file leaves this component as it was.
    if (std::string error = ReadSettings(*settingsText, kSettingsFile, into); !error.empty())
        return error;
    into.items = std::move(catalogue.items);
    return {};
}

void LevelEditorBase::RegisterTemplate() {
    ark::Engine& engine = ark::Engine::Get();
    // CreateFromResource comes through here on each call, so a repeat must leave the registered
    // template alone.
    if (engine.HasTemplate(kResourceName)) return;
    engine.RegisterTemplate(kResourceName, []() -> ark::GameObject* {
        // The data are read before the object exists, so refused data never leave a half-made
        // settings object behind as THIS.
        LevelEditorData data;
        if (std::string error = LoadPackagedData(data); !error.empty()) {
            ark::log::Error("the game settings cannot be loaded: " + error);
            return nullptr;
        }
        ark::GameObject* object = ark::GameObject::Create(kResourceName);
        auto* settings = object->AddComponent<LevelEditorBase>();
        // The cast assigns only the data part and leaves the component part alone. It has to be a
        // move, since ItemKind cannot be copied.
        static_cast<LevelEditorData&>(*settings) = std::move(data);
        return object;
    });
}

LevelEditorBase* LevelEditorBase::CreateFromResource() {
    RegisterTemplate();
    ark::GameObject* copy = ark::Instantiate(kResourceName);
    if (!copy) return nullptr;
    copy->SetName(kResourceName);
    return copy->GetComponent<LevelEditorBase>();
}
