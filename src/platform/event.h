#pragma once
// Multicast event: subscribers are called in subscription order. Subscribing
// returns a token; destroying the token unsubscribes, so a destroyed object
// never stays registered. Subscribing or unsubscribing while the event is
// being raised takes effect for the next raise.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tv {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> off) : off_(std::move(off)) {}
    Subscription(Subscription&& o) noexcept : off_(std::move(o.off_)) { o.off_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            off_ = std::move(o.off_);
            o.off_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (off_) {
            auto f = std::move(off_);
            off_ = nullptr;
            f();
        }
    }
    explicit operator bool() const { return static_cast<bool>(off_); }

private:
    std::function<void()> off_;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler h) {
        auto id = next_++;
        state_->items.push_back({id, std::move(h)});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                auto& v = s->items;
                v.erase(std::remove_if(v.begin(), v.end(), [id](auto& i) { return i.id == id; }), v.end());
            }
        });
    }

    void Invoke(Args... args) {
        // Walk a copy: handlers may subscribe or unsubscribe.
        auto items = state_->items;
        for (auto& i : items) {
            bool still = std::any_of(state_->items.begin(), state_->items.end(), [&](auto& x) { return x.id == i.id; });
            if (still && i.h) i.h(args...);
        }
    }

    // Empties the list (a scene hub's CLEAR_EVENT_DATA).
    void Clear() { state_->items.clear(); }
    size_t Count() const { return state_->items.size(); }
    bool HasSubscribers() const { return !state_->items.empty(); }

private:
    struct Item {
        uint64_t id;
        Handler h;
    };
    struct State {
        std::vector<Item> items;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    uint64_t next_ = 1;
};

}  // namespace tv
