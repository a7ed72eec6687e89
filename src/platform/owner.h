#pragma once
// Who a timer, sequence, tween or request belongs to. An owner is a 64-bit id
// drawn from one process-wide counter and never handed out twice, so a late
// answer or a stale cancel for an object that is gone can never reach a new
// object that happens to sit at the same address.
//
// Nodes and behaviours carry one and convert to it, so `Sched().Invoke(this,
// ...)` and `Tweens().Sequence(node)` read as they always did. Any other object
// that owns requests keeps an `OwnerId` member and passes that.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tv {

class Node;
class Behaviour;

class Owner {
public:
    // Nobody: what a null node or behaviour converts to.
    constexpr Owner() = default;
    constexpr Owner(std::nullptr_t) {}
    Owner(const Node* n);       // the node's id (defined with Node)
    Owner(const Behaviour* b);  // the behaviour's id

    // A fresh id, never seen before in this process.
    static Owner New() {
        static std::atomic<uint64_t> next{1};
        return Owner(next.fetch_add(1, std::memory_order_relaxed));
    }

    constexpr uint64_t value() const { return id_; }
    explicit constexpr operator bool() const { return id_ != 0; }
    friend constexpr bool operator==(Owner, Owner) = default;

private:
    explicit constexpr Owner(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

// A member that gives its object an owner id of its own. A copy of the object
// is another object, so it gets another id.
class OwnerId {
public:
    OwnerId() : id_(Owner::New()) {}
    OwnerId(const OwnerId&) : id_(Owner::New()) {}
    OwnerId& operator=(const OwnerId&) { return *this; }
    Owner get() const { return id_; }
    operator Owner() const { return id_; }

private:
    Owner id_;
};

}  // namespace tv

template <>
struct std::hash<tv::Owner> {
    size_t operator()(tv::Owner o) const noexcept { return std::hash<uint64_t>{}(o.value()); }
};
