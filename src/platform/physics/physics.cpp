#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/scene/node.h"

namespace tv {

namespace {

// Below this size (in pixels) a shape is degenerate for Box2D; such a node is
// hidden by its scale and should not touch anything anyway.
constexpr float kMinExtent = 0.5f;

struct BodyShape {
    Collider2D::Kind kind = Collider2D::Kind::Circle;
    float w = 0, h = 0;  // radius (circle) or half extents (box), world pixels
    bool sensor = false;
    bool Same(const BodyShape& o) const {
        auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.f, std::fabs(a)); };
        return kind == o.kind && sensor == o.sensor && near(w, o.w) && near(h, o.h);
    }
};

struct Body {
    Ref<Node> node;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    BodyShape shape;
    uint64_t seen = 0;  // the last sync that found its node in the scene
};

struct Contact {
    bool begin;
    bool trigger;
    Ref<Node> a, b;
};

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener {
    explicit Impl(Node& r) : root(r), world(b2Vec2(0, 0)) { world.SetContactListener(this); }
    ~Impl() override {
        // The world goes with its bodies and tells nobody.
        world.SetContactListener(nullptr);
    }

    Node& root;
    b2World world;
    std::unordered_map<Owner, std::unique_ptr<Body>> bodies;
    std::vector<Contact> pending;
    uint64_t syncs = 0;
    uint64_t steps = 0;

    // Box2D calls these inside Step (and inside body changes during a sync):
    // only record.
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
    void Record(b2Contact* c, bool begin) {
        auto* fa = c->GetFixtureA();
        auto* fb = c->GetFixtureB();
        auto* ba = reinterpret_cast<Body*>(fa->GetUserData().pointer);
        auto* bb = reinterpret_cast<Body*>(fb->GetUserData().pointer);
        if (!ba || !bb) return;
        pending.push_back(Contact{begin, fa->IsSensor() || fb->IsSensor(), ba->node, bb->node});
    }

    void Sync();
    void Walk(Node* n, bool activeAbove);
    void Place(Node* n, bool active);
    void Drop(Body& b);
    void Deliver();
};

void PhysicsWorld::Impl::Sync() {
    ++syncs;
    Walk(&root, true);
    // Bodies whose node left the scene (destroyed, detached, collider removed).
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (it->second->seen == syncs) {
            ++it;
            continue;
        }
        Drop(*it->second);
        it = bodies.erase(it);
    }
}

void PhysicsWorld::Impl::Walk(Node* n, bool activeAbove) {
    const bool active = activeAbove && n->active();
    if (n->collider) Place(n, active);
    for (auto& c : n->children) Walk(c.get(), active);
}

void PhysicsWorld::Impl::Place(Node* n, bool active) {
    const Affine m = n->WorldTransform();
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const Collider2D& col = *n->collider;
    BodyShape want;
    want.kind = col.kind;
    want.sensor = col.isTrigger;
    if (col.kind == Collider2D::Kind::Circle) {
        want.w = want.h = col.radius * std::max(sx, sy);
    } else {
        want.w = col.half.x * sx;
        want.h = col.half.y * sy;
    }
    const bool usable = active && std::isfinite(want.w) && std::isfinite(want.h) && std::isfinite(m.tx) &&
                        std::isfinite(m.ty) && std::min(want.w, want.h) >= kMinExtent;

    auto& slot = bodies[n->owner()];
    if (!slot) slot = std::make_unique<Body>();
    Body& b = *slot;
    b.seen = syncs;
    if (!b.body) {
        b.node = n;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.allowSleep = false;  // a sleeping pair stops updating its contacts
        def.enabled = false;
        b.body = world.CreateBody(&def);
    }
    if (!usable) {
        if (b.body->IsEnabled()) b.body->SetEnabled(false);  // its contacts end now
        return;
    }
    if (!b.fixture || !b.shape.Same(want)) {
        if (b.fixture) b.body->DestroyFixture(b.fixture);  // ends its contacts
        b2FixtureDef fd;
        fd.isSensor = want.sensor;
        fd.density = 0;  // no mass computation for shapes nothing pushes
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b2CircleShape circle;
        b2PolygonShape box;
        if (want.kind == Collider2D::Kind::Circle) {
            circle.m_radius = want.w / kPixelsPerMeter;
            fd.shape = &circle;
        } else {
            box.SetAsBox(want.w / kPixelsPerMeter, want.h / kPixelsPerMeter);
            fd.shape = &box;
        }
        b.fixture = b.body->CreateFixture(&fd);
        b.shape = want;
    }
    b.body->SetTransform(b2Vec2(m.tx / kPixelsPerMeter, m.ty / kPixelsPerMeter), std::atan2(m.b, m.a));
    b.body->SetLinearVelocity(b2Vec2(0, 0));
    b.body->SetAngularVelocity(0);
    if (!b.body->IsEnabled()) b.body->SetEnabled(true);
}

void PhysicsWorld::Impl::Drop(Body& b) {
    if (b.body) world.DestroyBody(b.body);  // records the end of its contacts
    b.body = nullptr;
    b.fixture = nullptr;
}

namespace {

// A node contacts may be reported about.
bool Present(Node* n) { return n && n->inScene_ && !n->PendingDestroy(); }

// Handles, not references: a callback may free either node outright (a
// detached subtree dropped), so both are looked up again before every call.
void Tell(const Ref<Node>& selfRef, const Ref<Node>& otherRef, const Contact& c) {
    for (size_t i = 0;; ++i) {
        Node* self = selfRef.get();
        Node* other = otherRef.get();
        if (!Present(self) || !Present(other) || !self->ActiveInHierarchy()) return;
        if (i >= self->behaviours.size()) return;
        Behaviour* b = self->behaviours[i].get();
        if (!b->enabled || !b->enabledCalled_) continue;
        if (c.trigger) {
            if (c.begin)
                b->OnTriggerEnter2D(*other);
            else
                b->OnTriggerExit2D(*other);
        } else {
            if (c.begin)
                b->OnCollisionEnter2D(*other);
            else
                b->OnCollisionExit2D(*other);
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::Deliver() {
    // Callbacks may change colliders; what that causes is recorded at the
    // next sync and delivered after the next step.
    std::vector<Contact> now;
    now.swap(pending);
    for (const Contact& c : now) {
        Tell(c.a, c.b, c);
        Tell(c.b, c.a, c);
    }
}

PhysicsWorld::PhysicsWorld(Node& root) : impl_(std::make_unique<Impl>(root)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Sync();
    impl_->world.Step(dt, 8, 3);
    ++impl_->steps;
    impl_->Deliver();
}

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld::TouchingCount() const {
    size_t n = 0;
    for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n;
}

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

}  // namespace tv
