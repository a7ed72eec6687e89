#pragma once
// 2D contacts for nodes with a Collider2D, stepped at a fixed 50 Hz.
//
// The runtime keeps an accumulator of scene time and runs whole steps of
// kFixedStep seconds: behaviours' FixedUpdate(kFixedStep), then each scene's
// PhysicsWorld::Step. A long frame runs several steps, in order (at most
// Runtime::maxFixedSteps; a longer stall drops the rest rather than fall
// further behind). A time scale of 0 runs none.
//
// A PhysicsWorld is a Box2D 2.4 world for one scene root. The scene manager
// owns one per root (the active scene, the persistent root) and destroys it
// before the root's nodes, so no contact can ever reach a freed node.
//
// Nodes drive bodies, never the reverse: this reports contacts, it does not
// move anything. Before every step each collider's body is put at its node's
// world transform (position, rotation, scale), so a collider on a child of a
// turning node turns with it. Box2D reports no contact between two kinematic
// bodies, so these are dynamic bodies without gravity, placed by hand each
// step with their velocities cleared.
// - A node has a body while it is in the scene and has a collider; a body
//   whose node is inactive in the hierarchy, or scaled to (nearly) nothing,
//   is disabled: no contacts. Its contacts end.
// - Contact begin and end are collected during Box2D's step and delivered
//   after it, never inside Box2D's callback, to the enabled behaviours of both
//   nodes: OnTriggerEnter2D / OnTriggerExit2D when either collider is a
//   trigger, OnCollisionEnter2D / OnCollisionExit2D otherwise.
// - Nothing is delivered to, or about, a node that is gone, pending
//   destruction or out of the scene; a callback that destroys or deactivates
//   a node stops whatever was still due to it. A contact with a destroyed
//   node therefore ends without an exit call.
//
// Units: Box2D works in metres; one metre is kPixelsPerMeter logical pixels.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tv {

class Node;

constexpr float kFixedStep = 0.02f;  // seconds: 50 steps per second
constexpr float kPixelsPerMeter = 50.f;

class PhysicsWorld {
public:
    // `root` must outlive the world.
    explicit PhysicsWorld(Node& root);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Places bodies, steps Box2D by dt, then delivers the contacts it found.
    void Step(float dt);

    size_t BodyCount() const;      // bodies of colliders in the scene
    size_t TouchingCount() const;  // pairs touching after the last step
    uint64_t StepCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
