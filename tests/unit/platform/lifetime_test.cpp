// Lifetimes by construction: teardown order over a subtree, nothing running
// under a destroyed ancestor, handles that read empty, owner ids that a new
// object at a reused address never inherits.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "platform/auth/phone_auth.h"
#include "platform/scene/lifetime.h"
#include "platform/tween/tween.h"
#include "support/fixture.h"

namespace {

using Log = std::vector<std::string>;

// Notes its callbacks, with which of the behaviours above it are still there
// ("+P": alive; "!P": destructor already ran).
struct Witness : tv::Behaviour {
    Log* log = nullptr;
    bool alive = true;
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    ~Witness() override {
        alive = false;
        log->push_back("free " + node->name);
    }
    void Note(const char* what) {
        std::string line = std::string(what) + " " + node->name;
        for (tv::Node* n = node->parent; n; n = n->parent)
            if (auto* w = n->GetBehaviour<Witness>()) line += (w->alive ? " +" : " !") + n->name;
        log->push_back(line);
    }
};

tv::Node* Chain(tv::Node* under, Log& log) {
    tv::Node* p = under->Add("P");
    tv::Node* c = p->Add("C");
    tv::Node* g = c->Add("G");
    for (tv::Node* n : {p, c, g}) n->AddBehaviour<Witness>()->log = &log;
    return p;
}

TEST(Teardown, EveryCallbackOfTheSubtreeRunsBeforeAnythingIsFreed) {
    // OnDisable parent first (as SetActive does), then OnDestroy parent first,
    // then behaviours are freed deepest first; whichever way the subtree goes.
    const Log expected = {"disable P",       "disable C +P", "disable G +C +P", "destroy P", "destroy C +P",
                          "destroy G +C +P", "free G",       "free C",          "free P"};
    const std::vector<std::string> ways = {"Destroy()", "scene change", "detached and dropped"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        tvtest::Fixture f;
        Log log;
        f.rt->scenes.Register(0, "Table", [&](tv::Node& root) { Chain(&root, log); });
        f.rt->scenes.Register(1, "Next", [](tv::Node&) {});
        f.rt->scenes.Load("Table");
        f.Frame();
        tv::Node* p = f.rt->scenes.Find("P");
        ASSERT_NE(p, nullptr);
        if (way == "Destroy()") {
            p->Destroy();
            f.Frame();
        } else if (way == "scene change") {
            f.rt->scenes.Load("Next");
            f.Frame();
        } else {
            auto detached = p->Detach();
            detached.reset();
        }
        EXPECT_EQ(log, expected);
    }
}

struct Counts {
    int updates = 0, fixed = 0, timers = 0, tweenSteps = 0;
    bool operator==(const Counts&) const = default;
};

// Counts everything that could still reach it.
struct Busy : tv::Behaviour {
    Counts* counts = nullptr;
    void Start() override {
        InvokeRepeating("tick", 0, 0.01, [this] { ++counts->timers; });
        tv::Tweens().Move(node, {500, 0}, 10.f)->OnUpdate([this] { ++counts->tweenSteps; });
    }
    void Update(float) override { ++counts->updates; }
    void FixedUpdate(float) override { ++counts->fixed; }
};

// Destroys a node from its Update, which runs before those below it.
struct Killer : tv::Behaviour {
    tv::Node* victim = nullptr;
    Counts* counts = nullptr;
    Counts atDestroy;
    bool armed = false;
    void Update(float) override {
        if (!armed) return;
        armed = false;
        atDestroy = *counts;
        victim->Destroy();
    }
};

TEST(Teardown, NothingUnderADestroyedAncestorRunsAgainNotEvenLaterInTheFrame) {
    tvtest::Fixture f;
    Counts counts;
    Killer* killer = nullptr;
    tv::Ref<Busy> busy;
    f.rt->scenes.Register(0, "Table", [&](tv::Node& root) {
        killer = root.Add("Killer")->AddBehaviour<Killer>();
        tv::Node* p = root.Add("P");
        busy = p->Add("C")->Add("G")->AddBehaviour<Busy>();
        busy->counts = &counts;
        killer->victim = p;
        killer->counts = &counts;
    });
    f.rt->scenes.Load("Table");
    f.Advance(0.5);
    ASSERT_GT(counts.updates, 0);
    ASSERT_GT(counts.fixed, 0);
    ASSERT_GT(counts.timers, 0);
    ASSERT_GT(counts.tweenSteps, 0);

    // In that frame the Update of G, its tween and the frame's fixed steps all
    // come after P's destruction, and its timer is due again next frame.
    killer->armed = true;
    f.clock.Advance(0.1);
    f.Frame();
    EXPECT_EQ(busy.get(), nullptr);  // freed at the end of that frame
    f.Advance(0.5);
    EXPECT_TRUE(counts == killer->atDestroy)
        << "updates " << counts.updates << " vs " << killer->atDestroy.updates << ", fixed " << counts.fixed << " vs "
        << killer->atDestroy.fixed << ", tween " << counts.tweenSteps << " vs " << killer->atDestroy.tweenSteps
        << ", timers " << counts.timers << " vs " << killer->atDestroy.timers;
}

// Keeps a handle to its own node made while it is being destroyed.
struct LateHolder : tv::Behaviour {
    tv::Ref<tv::Node>* out = nullptr;
    void OnDestroy() override { *out = node; }
};

TEST(Handles, ReadEmptyOnceTheObjectIsFreedNeverBefore) {
    tvtest::Fixture f;
    f.rt->scenes.Register(0, "Table", [](tv::Node&) {});
    f.rt->scenes.Load("Table");
    f.Frame();
    Log log;
    tv::Node* p = Chain(f.rt->scenes.ActiveRoot(), log);
    tv::Node* g = p->Find("G");
    tv::Ref<tv::Node> node = g;
    const tv::Owner gone = g;
    tv::Ref<Witness> witness = g->GetBehaviour<Witness>();
    tv::Ref<tv::Behaviour> base = witness;  // a handle converts to one of a base class
    tv::Ref<tv::Node> late;
    g->AddBehaviour<LateHolder>()->out = &late;

    p->Destroy();
    // Pending until the end of the frame: still there, and says so.
    ASSERT_EQ(node.get(), g);
    EXPECT_TRUE(node->PendingDestroy());
    EXPECT_EQ(base.get(), witness.get());
    f.Frame();
    EXPECT_FALSE(node);
    EXPECT_EQ(witness.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    EXPECT_TRUE(late.WasSet());
    EXPECT_EQ(late.get(), nullptr);  // made during teardown, empty all the same

    // A new node, possibly at the same address, is not the old one.
    tv::Node* fresh = f.rt->scenes.ActiveRoot()->Add("G");
    EXPECT_EQ(node.get(), nullptr);
    EXPECT_NE(tv::Owner(fresh).value(), gone.value());
}

// A plain behaviour, built twice in the same storage.
struct Widget : tv::Behaviour {};

TEST(Owners, AnObjectAtAReusedAddressInheritsNothingFromTheOldOne) {
    tvtest::Fixture f;
    auto& provider = tv::auth::PhoneAuthProvider::GetInstance(nullptr);
    alignas(Widget) unsigned char slot[sizeof(Widget)];
    auto* first = new (slot) Widget;
    const tv::Owner stale = first;  // remembered by someone who lets go late
    first->~Widget();
    auto* second = new (slot) Widget;
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    const tv::Owner owner = second;
    EXPECT_FALSE(owner == stale);

    int fired = 0, tweened = 0, answered = 0, verified = 0;
    second->Invoke("ping", 1.0, [&] { ++fired; });
    tv::Tweens().Value(second, 0, 1, 1.f, [&](float) { ++tweened; });
    tv::HttpRequest picture;
    picture.url = "http://127.0.0.1/picture.png";
    tv::HttpClient().Send(second, picture, [&](const tv::HttpResponse&) { ++answered; });
    tv::auth::PhoneVerificationListener listener;
    listener.verificationCompleted = [&](const tv::auth::PhoneAuthCredential&) { ++verified; };
    tv::auth::PhoneAuthOptions options;
    options.phoneNumber = "+919876543210";
    provider.VerifyPhoneNumber(second, options, listener);

    // Late clean-ups and deliveries for the first object.
    tv::OwnerDestroyed(stale);
    tv::Sched().Cancel(stale, "ping");
    tv::Tweens().KillTarget(stale);
    tv::HttpClient().CancelOwner(stale);
    provider.DeliverAutoCode(stale, "123456");
    EXPECT_EQ(verified, 0);

    EXPECT_TRUE(f.http.Answer("picture.png", 200, "png"));
    f.Advance(1.5);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(tweened, 0);
    provider.DeliverAutoCode(second, "123456");
    EXPECT_EQ(verified, 1);

    // And the second one's own end takes everything of it along.
    second->~Widget();
    EXPECT_EQ(f.http.Pending(), 0u);  // the code request
    provider.DeliverAutoCode(owner, "123456");
    EXPECT_EQ(verified, 1);
}

TEST(Owners, ATweenNeverWritesToANodeThatIsGone) {
    // The node dies while another manager is the current one, so its own
    // destructor cannot reach the tween; the tween must still leave it alone.
    tv::ScopedTweens home;
    alignas(tv::Node) unsigned char slot[sizeof(tv::Node)];
    auto* chip = new (slot) tv::Node("Chip");
    auto tween = home->Move(chip, {100, 0}, 1.f);
    home->Update(0.5f);
    ASSERT_GT(chip->position.x, 0.f);
    {
        tv::ScopedTweens elsewhere;
        chip->~Node();
    }
    std::memset(slot, 0xA5, sizeof slot);
    home->Update(0.75f);
    EXPECT_TRUE(tween->IsComplete());  // it only kept time
    for (unsigned char byte : slot) ASSERT_EQ(byte, 0xA5);
}

}  // namespace
