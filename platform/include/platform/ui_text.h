#pragma once
// A user-interface label in DejaVu Sans. The text is rasterised once into a texture and kept
// until the string, size, weight, outline thickness or wrapping change; colour changes are free.
// When the font files are missing the label logs once and draws nothing.
#include "platform/ui_graphic.h"

#include <memory>
#include <string>

namespace ark {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Graphic {
  public:
    Text();
    ~Text() override;

    /// UTF-8; '\n' starts a new line.
    std::string text;
    /// The font size in canvas units.
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// Multiplies the distance between lines.
    float lineSpacing = 1;
    /// Breaks lines at spaces so they fit the rect's width.
    bool wrap = false;
    /// Shrinks the font (down to minFontSize) until the text fits the rect.
    bool bestFit = false;
    float minFontSize = 10;

    bool outline = false;
    Color outlineColor = Color::Black();
    /// In canvas units.
    float outlineThickness = 2;

    /// The size the text takes at fontSize without wrapping, in canvas units; zero when the
    /// font cannot be loaded.
    Vector2 PreferredSize() const;

    void Draw(media::UiDrawContext& context) override;
    void OnDestroy() override;

    struct Cache;

  private:
    std::unique_ptr<Cache> cache_;
};

}  // namespace ark
