/*
 * Keeps the sorting layers and the list of live renderers, each in a table built on first use. A
 * layer has two numbers: an ID, which stays with its name for good, and a value, its place from
 * back to front, which SetLayers and ResetLayers recompute. So an ID can be held on to, while a
 * value has to be looked up again after the order changes.
 */
#include "platform/renderer.h"

#include <algorithm>

namespace ark {

namespace {
struct LayerTable {
    std::vector<std::string> idNames{"Default"};  // index = ID; names never leave
    std::vector<std::string> order;               // back to front
    std::vector<int> valueOfId;                   // -1 when not in the order
    int defaultValue = 0;

    LayerTable() { Apply(SortingLayer::DefaultLayers()); }

    int Id(std::string_view name) {
        for (size_t i = 0; i < idNames.size(); ++i)
            if (idNames[i] == name) return int(i);
        // An unknown name gets an ID on the spot; both vectors grow together so each ID has a
        // value slot.
        idNames.emplace_back(name);
        valueOfId.push_back(-1);
        return int(idNames.size() - 1);
    }
    void Apply(std::vector<std::string> backToFront) {
        // ID 0 must have a value, because it is the fallback for layers without a place.
        if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
            backToFront.insert(backToFront.begin(), "Default");
        order = std::move(backToFront);
        // Names missing from the new order keep their ID but drop to -1. With the default layers,
        // Default has ID 0 and value 1, while Background has ID 1 and value 0.
        valueOfId.assign(idNames.size(), -1);
        for (size_t v = 0; v < order.size(); ++v) {
            const int id = Id(order[v]);
            valueOfId[size_t(id)] = int(v);
        }
        defaultValue = valueOfId[0];
    }
};

LayerTable& table() {
    static LayerTable t;
    return t;
}

struct RendererList {
    std::vector<Renderer*> all;
    uint64_t nextSerial = 1;
};
RendererList& renderers() {
    static RendererList list;
    return list;
}
}  // namespace

std::vector<std::string> SortingLayer::DefaultLayers() {
    return {"Background", "Default", "Balls", "Effects", "UI"};
}
void SortingLayer::SetLayers(std::vector<std::string> backToFront) {
    table().Apply(std::move(backToFront));
}
const std::vector<std::string>& SortingLayer::layers() {
    return table().order;
}
void SortingLayer::ResetLayers() {
    table().Apply(DefaultLayers());
}
int SortingLayer::NameToID(std::string_view name) {
    return table().Id(name);
}

// The reference holds only until a new name makes idNames grow, so copy the string to keep it.
const std::string& SortingLayer::IDToName(int id) {
    const LayerTable& t = table();
    return id >= 0 && size_t(id) < t.idNames.size() ? t.idNames[size_t(id)] : t.idNames[0];
}

int SortingLayer::GetLayerValueFromID(int id) {
    const LayerTable& t = table();
    if (id < 0 || size_t(id) >= t.valueOfId.size() || t.valueOfId[size_t(id)] < 0)
        return t.defaultValue;
    return t.valueOfId[size_t(id)];
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    return GetLayerValueFromID(NameToID(name));
}

Renderer::Renderer() {
    RendererList& list = renderers();
    serial_ = list.nextSerial++;
    list.all.push_back(this);
}

Renderer::~Renderer() {
    auto& all = renderers().all;
    // Newer renderers die first more often than not (scene teardown), so search from the end.
    for (size_t i = all.size(); i-- > 0;) {
        if (all[i] == this) {
            all.erase(all.begin() + long(i));
            break;
        }
    }
}

// This is the live list, so creating or destroying a renderer while looping over it invalidates
// the iterators.
const std::vector<Renderer*>& Renderer::All() {
    return renderers().all;
}

}  // namespace ark
