#pragma once
// A multicast event. Handlers run in subscription order. Subscribing or unsubscribing while
// the event is being raised is safe: a handler added during a raise first runs on the next
// raise, and a handler removed during a raise is not called any more, not even later in the
// same raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ark {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    /// Adds a handler. `owner` (optional) lets a component drop all its handlers at once.
    Token Subscribe(Handler handler, const void* owner = nullptr) {
        auto entry = std::make_shared<Entry>(Entry{++lastToken_, owner, std::move(handler), false});
        entries_.push_back(entry);
        return entry->token;
    }
    void Unsubscribe(Token token) {
        RemoveIf([token](const Entry& e) { return e.token == token; });
    }
    void UnsubscribeOwner(const void* owner) {
        if (owner) RemoveIf([owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    void Invoke(Args... args) const {
        // Copy the list so that changes made by handlers do not disturb this walk; the
        // removed flag is shared, so a handler removed meanwhile is skipped.
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (!e->removed && e->handler) e->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        Token token;
        const void* owner;
        Handler handler;
        bool removed;
    };
    template <class Pred>
    void RemoveIf(Pred pred) {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
            if (!pred(*e)) return false;
            e->removed = true;
            return true;
        });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};

}  // namespace ark
