/*
 * Keeps named textures in one shared registry, each as a finished image or as a painter function
 * that runs when the picture is first needed. Registering a name again overwrites its entry in
 * place under a new version, while removing it destroys the entry and raises a counter, so a cache
 * of entry pointers can tell a changed picture from a dead pointer. A white square and a white
 * disc exist from the start.
 */
#include "platform/textures.h"

#include "media/texture_registry.h"

#include <cmath>

namespace ark {
namespace media {

namespace {
Image WhiteDisc(int size) {
    Image disc(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, hence the 0.5. A centre exactly on the rim
            // gets cover 0.5, which is alpha 128.
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Coverage from the distance to the rim keeps the edge smooth at any scale.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            disc.Set(x, y, PackRgba(255, 255, 255, uint8_t(std::lround(cover * 255))));
        }
    }
    return disc;
}
}  // namespace

TextureRegistry::TextureRegistry() {
    // Entries are filled in directly: Register would call Get while its static registry is still
    // being constructed.
    entries[Textures::kWhite] = {Image(4, 4, PackRgba(255, 255, 255, 255)), nextVersion++, {}, {}};
    entries[Textures::kCircle] = {WhiteDisc(128), nextVersion++, {}, {}};
}

TextureRegistry& TextureRegistry::Get() {
    static TextureRegistry registry;
    return registry;
}

}  // namespace media

using media::TextureRegistry;

void Textures::Register(std::string name, Image image) {
    auto& reg = TextureRegistry::Get();
    auto& entry = reg.entries[std::move(name)];
    entry.image = std::move(image);
    // A painter left from an earlier registration would otherwise replace this image at the next
    // Get.
    entry.paint = nullptr;
    entry.size = {};
    entry.version = reg.nextVersion++;
}

void Textures::RegisterPainter(std::string name, std::function<Image()> paint, Vector2 size) {
    auto& reg = TextureRegistry::Get();
    auto& entry = reg.entries[std::move(name)];
    entry.image = {};
    entry.paint = std::move(paint);
    entry.size = size;
    entry.version = reg.nextVersion++;
}

bool Textures::Has(std::string_view name) {
    return TextureRegistry::Get().entries.count(name) > 0;
}

// An image registered directly counts as painted; an unknown name does not.
bool Textures::IsPainted(std::string_view name) {
    auto& reg = TextureRegistry::Get();
    auto it = reg.entries.find(name);
    return it != reg.entries.end() && !it->second.paint;
}

const Image* Textures::Find(std::string_view name) {
    auto& reg = TextureRegistry::Get();
    auto it = reg.entries.find(name);
    // May run the painter here, so the first call can be slow.
    return it == reg.entries.end() ? nullptr : &it->second.Get();
}

Vector2 Textures::Size(std::string_view name) {
    auto& reg = TextureRegistry::Get();
    // A size told in advance answers without painting; otherwise Find has to paint the picture to
    // measure it.
    if (auto it = reg.entries.find(name);
        it != reg.entries.end() && it->second.paint && it->second.size.x > 0)
        return it->second.size;
    const Image* image = Find(name);
    return image ? Vector2(float(image->width), float(image->height)) : Vector2{};
}

uint64_t Textures::Version(std::string_view name) {
    auto& reg = TextureRegistry::Get();
    auto it = reg.entries.find(name);
    // Real versions start at 1, so 0 can only mean an unknown name.
    return it == reg.entries.end() ? 0 : it->second.version;
}

void Textures::Remove(std::string_view name) {
    auto& reg = TextureRegistry::Get();
    auto it = reg.entries.find(name);
    if (it == reg.entries.end()) return;
    reg.entries.erase(it);
    ++reg.removals;
}

std::vector<std::string> Textures::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : TextureRegistry::Get().entries) names.push_back(name);
    return names;
}

}  // namespace ark
