#pragma once
// The storage behind ark::Textures, shared with the draw device so it can cache uploads by a
// stable entry pointer instead of looking names up twice per draw.
#include "platform/image.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace ark::media {

struct TextureEntry {
    Image image;
    uint64_t version = 0;          // bumped by every Register of the name
    std::function<Image()> paint;  // paints `image` when it is first needed, then is cleared
    Vector2 size;                  // the size of the picture `paint` makes, when told
    /// The picture, painted now if it was registered as a painter.
    const Image& Get() {
        if (paint) {
            image = paint();
            paint = nullptr;
        }
        return image;
    }
};

class TextureRegistry {
  public:
    static TextureRegistry& Get();
    /// Nodes of a std::map stay put, so entry pointers live until their name is removed.
    std::map<std::string, TextureEntry, std::less<>> entries;
    /// Bumped whenever an entry is removed, which invalidates every cached entry pointer.
    uint64_t removals = 0;
    uint64_t nextVersion = 1;

  private:
    TextureRegistry();
};

}  // namespace ark::media
