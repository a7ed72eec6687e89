#pragma once
// Multicast event: subscribers are called in subscription order. Subscribing
// returns a token; destroying the token unsubscribes, so a destroyed object
// never stays registered. A subscriber added while the event is being raised
// is called from the next raise on; one removed is not called again, not even
// later in the same raise.
#include <cstddef>
#include <cstdint>
#include <deque>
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
        ++state_->live;
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    // Calls the subscribers that existed when the raise began, in order,
    // without copying the list (it is raised on every server event). One
    // unsubscribed meanwhile is skipped; one added meanwhile waits for the
    // next raise. Removed entries stay in place, their handlers alive, until
    // the outermost raise ends, so a handler may unsubscribe itself.
    void Invoke(Args... args) {
        std::shared_ptr<State> s = state_;  // a handler may destroy the event
        const std::size_t n = s->items.size();
        ++s->raising;
        struct Done {
            State& s;
            ~Done() {
                if (--s.raising == 0 && s.removed) s.Compact();
            }
        } done{*s};
        for (std::size_t i = 0; i < n; ++i) {
            Item& item = s->items[i];  // a deque: subscribing does not move it
            if (item.id != 0 && item.h) item.h(args...);
        }
    }

    // Empties the list (a scene hub's CLEAR_EVENT_DATA).
    void Clear() {
        for (auto& i : state_->items) state_->MarkRemoved(i);
        if (state_->raising == 0) state_->Compact();
    }
    size_t Count() const { return state_->live; }
    bool HasSubscribers() const { return state_->live != 0; }

private:
    struct Item {
        uint64_t id;  // 0: removed during a raise
        Handler h;
    };
    struct State {
        std::deque<Item> items;
        std::size_t live = 0;
        int raising = 0;
        bool removed = false;

        void MarkRemoved(Item& i) {
            if (i.id == 0) return;
            i.id = 0;
            --live;
            removed = true;
        }
        void Remove(uint64_t id) {
            for (auto& i : items) {
                if (i.id == id) {
                    MarkRemoved(i);
                    break;
                }
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(items, [](const Item& i) { return i.id == 0; });
            removed = false;
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    uint64_t next_ = 1;
};

}  // namespace tv
