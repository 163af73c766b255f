#pragma once
// A single instance of a plain (non-component) class, made on first use.
//
// Derive as `class Catalog final : public Singleton<Catalog>`, keep the constructor private and
// declare `friend class Singleton<Catalog>;` so that nothing else can make a second one.

namespace Vennic::Utils {

template <class T>
class Singleton {
  public:
    /// The one instance, constructed the first time this is called (thread-safe).
    static T& Instance() {
        static T instance;
        return instance;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace Vennic::Utils
