#pragma once
// The base of everything the user interface draws: a colour and whether it catches the pointer.
#include "platform/component.h"
#include "platform/math.h"

namespace ark {

namespace media {
struct UiDrawContext;
}
class RectTransform;

class Graphic : public Component {
  public:
    Graphic() : Component(component_kind::kGraphic) {}
    Color color = Color::White();
    /// Catches the pointer: pointer events go to it (and the handlers above it), and
    /// EventSystem::IsPointerOverGameObject() is true over it.
    bool raycastTarget = true;

    /// The RectTransform of this object, or nullptr (then the element covers its parent).
    RectTransform* rectTransform() const;

    /// A colour the buttons and sliders multiply in to show their state; white by default.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

    /// Called by the media layer while it draws this element's canvas.
    virtual void Draw(media::UiDrawContext& context) = 0;

  private:
    Color stateTint_ = Color::White();
};

}  // namespace ark
