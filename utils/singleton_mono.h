#pragma once
// A component of which one instance lives at a time, kept across scene loads.
//
// Derive as `class Sounds final : public SingletonMono<Sounds>`. When a second one is created
// (a scene that holds one is loaded again), it destroys its own object and the first stays.
// A subclass that overrides Awake or OnDestroy calls the base version first, and in Awake
// checks isInstance() before doing its own set-up.
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui_canvas.h"
#include "utils/type_names.h"

#include <source_location>
#include <string>
#include <typeinfo>

namespace Vennic::Utils {

template <class T>
class SingletonMono : public ark::Component {
  public:
    /// The live instance; reads none before the first one wakes and after it is destroyed.
    static inline ark::Handle<T> instance;
    static T* Instance() { return instance.get(); }

    /// The type name without namespaces, e.g. "Sounds".
    std::string Classname() const { return ShortTypeName(typeid(*this)); }
    static std::string CurrentMethodName(
        std::source_location caller = std::source_location::current()) {
        return MethodNameOf(caller);
    }
    /// "Sounds.Awake": the type name, a dot and the calling method's name.
    std::string ClassAndMethodName(
        std::source_location caller = std::source_location::current()) const {
        return Classname() + "." + MethodNameOf(caller);
    }
    /// "Sounds Awake ": the type name, a space, the calling method's name and a space.
    std::string ClassMethodName(
        std::source_location caller = std::source_location::current()) const {
        return Classname() + " " + MethodNameOf(caller) + " ";
    }

    /// The highest sorting order among the canvases of the scene, or 0 when there is none.
    static int GetCurrentCanvasSortingOrder() { return ark::Canvas::HighestSortingOrder(0); }

    /// Puts this object's canvas, if it has one, above every other canvas.
    void UpdateCanvasSortingOrder() {
        if (ark::Canvas* canvas = GetComponent<ark::Canvas>())
            canvas->SetSortingOrder(GetCurrentCanvasSortingOrder() + 1);
    }

    /// The first one to wake becomes the instance and survives scene loads; a later one
    /// destroys its own object at the end of the frame.
    void Awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
            ark::DontDestroyOnLoad(&gameObject());
        } else if (instance.get() != this) {
            ark::Destroy(&gameObject());
        }
    }

    void OnDestroy() override {
        if (instance.get() == this) instance.reset();
    }

  protected:
    /// This component is the instance (false on a duplicate that is about to go).
    bool isInstance() const { return instance.get() == this; }
};

}  // namespace Vennic::Utils
