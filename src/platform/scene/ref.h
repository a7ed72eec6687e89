#pragma once
// Handles to nodes and behaviours that read empty once the object is gone.
//
//   tv::Ref<DT_Player> seat = player;   // keep across frames
//   if (DT_Player* p = seat.get()) ...  // nullptr once the seat was freed
//
// A raw pointer kept across frames is a bet that nothing destroyed its target
// meanwhile; a Ref checks. The object and its handles share a small flag that
// the object clears before it is freed: a node clears it for its whole
// subtree (nodes and behaviours) after the subtree's OnDisable and OnDestroy
// ran and before anything in it is freed. A node that is only pending
// destruction (Destroy() earlier in the frame) still reads as present; ask
// PendingDestroy() when that matters.
#include <concepts>
#include <cstddef>
#include <memory>

namespace tv {

// Base of everything a Ref can point to.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) {}  // a copy is another object with handles of its own
    Trackable& operator=(const Trackable&) { return *this; }
    // Every handle to this object reads empty from now on, including handles
    // made later.
    void ExpireRefs() {
        expired_ = true;
        if (life_) *life_ = false;
        life_.reset();
    }
    bool RefsExpired() const { return expired_; }

protected:
    ~Trackable() { ExpireRefs(); }

private:
    template <typename T>
    friend class Ref;
    // Made on the first handle, so objects nobody holds cost nothing.
    std::shared_ptr<const bool> Life() const {
        if (expired_) {
            static const auto gone = std::make_shared<const bool>(false);
            return gone;
        }
        if (!life_) life_ = std::make_shared<bool>(true);
        return life_;
    }
    mutable std::shared_ptr<bool> life_;
    bool expired_ = false;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Trackable*>(p)->Life();
    }
    template <typename U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

    T* get() const { return life_ && *life_ ? ptr_ : nullptr; }
    // Only after checking: a gone object dereferences as nullptr.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether this handle was ever given an object (that may be gone now).
    bool WasSet() const { return ptr_ != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Two handles are equal when they lead to the same live object (two
    // handles to gone objects are both empty, hence equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<const bool> life_;
};

}  // namespace tv
