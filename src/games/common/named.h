#pragma once
// A game's own class over a kit class. The kit class may keep a static Inst
// of its own, which the other kit pieces of the scene reach; the game's class
// adds the static Inst that the game's code, the dispatcher and the tests
// use, typed as the game's class (DT_Timer::Inst, Roullate_Timer::Inst).
// Both are set when the object is created with its scene and cleared when it
// goes.
//
//   class DT_Timer : public gamekit::Named<DT_Timer, gamekit::Countdown> {
//   public:
//       DT_Timer();  // : Named(the game's countdown policy)
//   };
namespace gamekit {

template <typename Self, typename Kit>
class Named : public Kit {
public:
    static inline Self* Inst = nullptr;

    using Kit::Kit;
    ~Named() override {
        if (Inst == self_) Inst = nullptr;
    }
    void Awake() override {
        Kit::Awake();
        Inst = self_ = static_cast<Self*>(this);
    }

private:
    Self* self_ = nullptr;
};

}  // namespace gamekit
