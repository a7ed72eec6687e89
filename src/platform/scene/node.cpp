/*
 * Implements the scene tree: nodes own their children and behaviours through unique pointers,
 * while parent links are plain back pointers. Adding, detaching and activating all end in
 * NotifyEnable, which pairs OnEnable with OnDisable using a flag on each behaviour. Destroy takes
 * a node out of the tree at once, cancels its pending work and defers freeing it; the destructor
 * then runs TearDown for the whole subtree. The remaining code covers name lookup, transforms from
 * local to world space, and the small input, scroll, slider and animation components.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "platform/scene/lifetime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/timer/scheduler.h"

namespace tv {

// ---- behaviour ------------------------------------------------------------

Owner::Owner(const Node* n) : id_(n ? n->owner().value() : 0) {}
// A null pointer gives id 0 instead of being dereferenced.
Owner::Owner(const Behaviour* b) : id_(b ? b->owner().value() : 0) {}

// The derived destructor has already run by now, so anything it scheduled in this behaviour's name
// is cancelled here too.
Behaviour::~Behaviour() {
    ExpireRefs();
    OwnerDestroyed(owner());
}

void Behaviour::Invoke(const std::string& op, double delay, std::function<void()> fn, bool realTime) {
    Sched().Invoke(this, op, delay, std::move(fn), realTime);
}
void Behaviour::InvokeRepeating(const std::string& op, double first, double interval, std::function<void()> fn,
                                bool realTime) {
    Sched().Repeat(this, op, first, interval, std::move(fn), realTime);
}
void Behaviour::CancelInvoke(const std::string& op) { Sched().Cancel(this, op); }
void Behaviour::CancelInvoke() {
    // Timers only; running sequences stay.
    Sched().CancelAllTimers(this);
}
bool Behaviour::IsInvoking(const std::string& op) const { return Sched().Pending(this, op); }

// ---- node -----------------------------------------------------------------

Node::Node(std::string n) : name(std::move(n)) {}

namespace {

// Lists a parent before its children. TearDown walks the list backwards to free the deepest
// behaviours first.
void CollectSubtree(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (auto& c : n->children) CollectSubtree(c.get(), out);
}

// Stops everything the subtree's nodes and behaviours scheduled or asked for.
void CancelOwned(Node* n) {
    for (auto& b : n->behaviours) OwnerDestroyed(b->owner());
    OwnerDestroyed(n->owner());
    for (size_t i = 0; i < n->children.size(); ++i) CancelOwned(n->children[i].get());
}

}  // namespace

Node::~Node() {
    // A node freed with an ancestor was torn down with it; one freed on its
    // own (a scene root, a dropped detached subtree) tears its subtree down now.
    if (!tornDown_) TearDown();
    behaviours.clear();
    children.clear();
    // Only a texture the image owns is released; one that is merely shown belongs to someone else.
    if (image && image->ownsTexture && image->texture) ReleaseTexture(image->texture);
    // Runs again after the behaviours and children are gone, to catch work their destructors
    // scheduled in this node's name.
    OwnerDestroyed(owner());
}

void Node::TearDown() {
    // Callbacks may add nodes and behaviours to the subtree; each pass picks
    // up what the previous one added, until a pass has nothing left to call.
    std::vector<Node*> all;
    for (int pass = 0;; ++pass) {
        all.clear();
        CollectSubtree(this, all);
        // The whole subtree is marked before the first callback, so a callback on one node cannot
        // detach or destroy another one that is still in the list.
        for (Node* n : all) {
            n->tornDown_ = true;
            n->pendingDestroy_ = true;  // Destroy(), Detach() and updates leave it alone now
            n->inScene_ = false;        // nothing added below it is enabled
        }
        bool called = false;
        // Every OnDisable in the pass runs before any OnDestroy, so a behaviour being disabled can
        // still use others that have not been told to clean up.
        for (Node* n : all)
            for (size_t i = 0; i < n->behaviours.size(); ++i) {
                Behaviour* b = n->behaviours[i].get();
                if (!b->enabledCalled_) continue;
                // Cleared before the call, so a callback that leads back here cannot disable the
                // same behaviour twice.
                b->enabledCalled_ = false;
                called = true;
                b->OnDisable();
            }
        for (Node* n : all)
            for (size_t i = 0; i < n->behaviours.size(); ++i) {
                Behaviour* b = n->behaviours[i].get();
                if (b->destroyCalled_) continue;
                b->destroyCalled_ = true;
                called = true;
                b->OnDestroy();
            }
        if (!called) break;
        // Bounds the loop when each callback keeps adding behaviours: the passes count from 0, so
        // the 33rd is the last.
        if (pass == 32) {
            log::Line("node \"" + name + "\": teardown callbacks keep adding behaviours; the rest are freed unasked");
            break;
        }
    }
    // Collected afresh, because callbacks in the last pass may have added nodes.
    all.clear();
    CollectSubtree(this, all);
    // Done for the whole subtree before the first behaviour is freed, so no destructor runs while
    // references into the subtree are still live.
    for (Node* n : all) {
        n->ExpireRefs();
        for (auto& b : n->behaviours) b->ExpireRefs();
    }
    // Behaviours go before any node, a child's before its parent's, so a
    // destructor still finds every node and the behaviours above it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // The list is moved out first, so a destructor that looks at its node finds an empty list
        // and not one that is half destroyed.
        auto gone = std::move((*it)->behaviours);
        (*it)->behaviours.clear();
        gone.clear();
    }
}

// Creates the component on first use, as do the accessors below. To ask whether a node has one,
// test the pointer itself, since calling the accessor would add it.
Image& Node::Img() {
    if (!image) image = std::make_unique<Image>();
    return *image;
}
Text& Node::Txt() {
    if (!text) text = std::make_unique<Text>();
    return *text;
}
Button& Node::Btn() {
    if (!button) button = std::make_unique<Button>();
    return *button;
}
InputField& Node::Input() {
    if (!input) input = std::make_unique<InputField>();
    return *input;
}
ScrollView& Node::Scroll() {
    if (!scroll) scroll = std::make_unique<ScrollView>();
    return *scroll;
}
LineRenderer& Node::Line() {
    if (!line) line = std::make_unique<LineRenderer>();
    return *line;
}
ParticleEffect& Node::Particles() {
    if (!particles) particles = std::make_unique<ParticleEffect>();
    return *particles;
}
AudioSource& Node::Audio() {
    if (!audio) audio = std::make_unique<AudioSource>();
    return *audio;
}
Animator& Node::Anim() {
    if (!animator) animator = std::make_unique<Animator>();
    return *animator;
}

void Node::OnBehaviourAdded(Behaviour* b) {
    // Awake runs even on an inactive or detached node. OnEnable waits until the node is active in
    // the scene, and then comes from NotifyEnable.
    b->Awake();
    if (inScene_ && ActiveInHierarchy() && b->enabled) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

static void MarkInScene(Node* n, bool in) {
    n->inScene_ = in;
    for (auto& c : n->children) MarkInScene(c.get(), in);
}

Node* Node::Add(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

// Takes ownership; the returned pointer is only borrowed. The child must not be null.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent = this;
    children.push_back(std::move(child));
    if (inScene_) {
        // The whole subtree is marked before any OnEnable runs, so children and behaviours added
        // from a callback are enabled as well.
        MarkInScene(raw, true);
        if (raw->ActiveInHierarchy()) raw->NotifyEnable(true);
    }
    return raw;
}

// Hands ownership to the caller. The result is null, and the node stays put, when it has no parent
// or is already being torn down.
std::unique_ptr<Node> Node::Detach() {
    if (!parent) return nullptr;
    if (tornDown_) {
        log::Line("node \"" + name + "\" is being destroyed; it stays where it is");
        return nullptr;
    }
    // Has to be read while the parent link is intact, because activity depends on every ancestor.
    bool wasActive = inScene_ && ActiveInHierarchy();
    auto& sib = parent->children;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
    if (it == sib.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    // The sibling list is settled before OnDisable runs, so a callback may change it without
    // upsetting the iterator. The local pointer keeps the node alive meanwhile.
    sib.erase(it);
    if (wasActive) NotifyEnable(false);
    // Cleared only after OnDisable, which can therefore still walk up to the old parent.
    parent = nullptr;
    MarkInScene(this, false);
    return self;
}

// An active node in the scene gets OnDisable on leaving, and OnEnable if it is active under the
// new parent.
void Node::SetParent(Node* newParent, bool keepWorld) {
    if (!newParent || newParent == parent) return;
    Vec2 world = WorldPosition();
    auto self = Detach();
    if (!self) return;
    newParent->AddChild(std::move(self));
    // Only the position is preserved; rotation and scale stay as local values and now combine with
    // the new parent's.
    if (keepWorld) SetWorldPosition(world);
}

void Node::SetAsLastSibling() {
    if (!parent) return;
    auto& sib = parent->children;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
    if (it == sib.end()) return;
    // Moves one element and keeps the others in order: moving B in A B C D gives A C D B.
    std::rotate(it, it + 1, sib.end());
}

void Node::SetAsFirstSibling() {
    if (!parent) return;
    auto& sib = parent->children;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
    if (it == sib.end()) return;
    // The mirror case: moving C in A B C D gives C A B D.
    std::rotate(sib.begin(), it, it + 1);
}

int Node::SiblingIndex() const {
    if (!parent) return 0;
    auto& sib = parent->children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    // Reached while Detach is calling OnDisable: the parent link is still set, but the list no
    // longer holds the node.
    return -1;
}

void Node::Destroy() {
    if (pendingDestroy_) return;
    // Set before Detach, so an OnDisable that calls Destroy on the same node returns at once.
    pendingDestroy_ = true;
    // Out of the tree at once (lookups and rebuilt lists no longer see it);
    // the object itself lives until the end of the frame.
    auto self = Detach();
    // Nothing it scheduled fires in the rest of the frame either.
    CancelOwned(this);
    // A node without a parent has nothing to hand over here; its work is cancelled, but whoever
    // owns it still frees it.
    if (self) DeferDestroy(std::move(self));
}

void Node::DestroyChildren() {
    // Last first, as before; a child's OnDisable may destroy its siblings.
    std::vector<Ref<Node>> list;
    list.reserve(children.size());
    // Works from a snapshot, since each Destroy removes an entry from children and would
    // invalidate an iterator over it.
    for (auto& c : children) list.emplace_back(c.get());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Node* c = it->get()) c->Destroy();
}

// Ancestors count too, so a node below a destroyed one is reported as pending although its own
// flag is clear.
bool Node::PendingDestroy() const {
    for (const Node* n = this; n; n = n->parent)
        if (n->pendingDestroy_) return true;
    return false;
}

Node* Node::FindChild(std::string_view n) const {
    for (auto& c : children)
        if (c->name == n) return c.get();
    return nullptr;
}

// Direct children are checked before going deeper, so a child named "Icon" wins over an "Icon"
// nested in an earlier sibling. Below that level the branches are searched one after another in
// child order.
static Node* FindByName(Node* n, std::string_view target) {
    for (auto& c : n->children) {
        if (c->name == target) return c.get();
    }
    for (auto& c : n->children) {
        if (Node* r = FindByName(c.get(), target)) return r;
    }
    return nullptr;
}

static Node* FindPathFrom(Node* start, std::string_view rest) {
    Node* cur = start;
    while (!rest.empty() && cur) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // Each element may lie at any depth below the previous one. Only the first match is
        // followed, without going back to try a later node of that name.
        cur = FindByName(cur, part);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return cur;
}

Node* Node::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) return FindByName(this, nameOrPath);
    // Each element of a path is looked for below the previous one, so
    // "Tile_Crash/LoadScene" finds the LoadScene inside that tile.
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    // Try every node named like the first element, not just the first found.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Pushed in reverse so that the first child is popped first, which visits nodes in tree
        // order.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
        if (n != this && n->name == first)
            if (Node* r = FindPathFrom(n, rest)) return r;
    }
    return nullptr;
}

std::string Node::Path() const {
    std::string p = name;
    // Leaves the root's name out: Play under Menu under the root gives "Menu/Play".
    for (Node* n = parent; n && n->parent; n = n->parent) p = n->name + "/" + p;
    return p;
}

void Node::NotifyEnable(bool on) {
    if (!active_) return;  // an inactive node's subtree was already disabled
    for (auto& b : behaviours) {
        // A disabled behaviour is passed over in both directions. The flag tests below keep the
        // calls strictly paired, even when this runs twice with the same value.
        if (!b->enabled) continue;
        if (on && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            b->OnEnable();
        } else if (!on && b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
    }
    // Goes by index and reads the size each time, because a callback may add children to this
    // node.
    for (size_t i = 0; i < children.size(); ++i) children[i]->NotifyEnable(on);
}

void Node::SetActive(bool on) {
    if (active_ == on) return;
    bool parentActive = !parent || parent->ActiveInHierarchy();
    if (!on) {
        // NotifyEnable returns at once on an inactive node, so active_ must still be true here;
        // for the same reason it is set before the call when switching on.
        if (inScene_ && parentActive) NotifyEnable(false);
        active_ = false;
    } else {
        active_ = true;
        if (inScene_ && parentActive) NotifyEnable(true);
    }
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent)
        if (!n->active_) return false;
    return true;
}

Affine Node::LocalTransform() const {
    // A turn about the vertical axis is drawn flat by squeezing the width: 60 degrees halves it,
    // and 180 degrees mirrors it.
    float sx = scale.x * std::cos(rotationY * 3.14159265358979f / 180.f);
    return Affine::TRS(position, rotation, {sx, scale.y});
}

Affine Node::WorldTransform() const {
    Affine m = LocalTransform();
    // Each ancestor is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* n = parent; n; n = n->parent) m = n->LocalTransform() * m;
    return m;
}

Vec2 Node::WorldPosition() const {
    if (!parent) return position;
    // Uses the parent's transform only, because a node's own rotation and scale turn about its
    // position and do not move it.
    return parent->WorldTransform().Apply(position);
}

void Node::SetWorldPosition(Vec2 world) {
    if (!parent) {
        position = world;
        return;
    }
    position = parent->WorldTransform().Inverse().Apply(world);
}

bool Node::ContainsWorldPoint(Vec2 world) const {
    Affine m = WorldTransform();
    // A transform flattened to nothing, for example by a scale of 0, has no inverse, so such a
    // node cannot be hit.
    if (std::fabs(m.Det()) < 1e-9f) return false;
    Vec2 l = m.Inverse().Apply(world);
    // The rectangle is centred on the node's origin: a size of 100 by 40 accepts x from -50 to 50
    // and y from -20 to 20, edges included.
    return std::fabs(l.x) <= size.x * 0.5f && std::fabs(l.y) <= size.y * 0.5f;
}

// The parent must not be null. It owns the new node, and the caller gets a borrowed pointer.
Node* MakeNode(Node* parent, std::string name, Vec2 pos, Vec2 size) {
    Node* n = parent->Add(std::move(name));
    n->position = pos;
    n->size = size;
    return n;
}

// ---- small components -----------------------------------------------------

static size_t CodePoints(std::string_view s) {
    // Counts every byte that is not a continuation byte, so "₹5" is four bytes but two code
    // points.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void InputField::Insert(std::string_view utf8) {
    std::string accepted;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The leading bits give the sequence length, and a stray byte counts as one. If the text
        // ends early, substr shortens the piece and so does not read past the end.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string_view cp = utf8.substr(i, len);
        i += len;
        if (cp == "\n" || cp == "\r" || cp == "\t") continue;
        bool ok = true;
        if (contentType == ContentType::IntegerNumber) ok = cp.size() == 1 && std::isdigit(c);
        if (contentType == ContentType::Alphanumeric) ok = cp.size() == 1 && std::isalnum(c);
        if (contentType == ContentType::PhoneNumber)
            ok = cp.size() == 1 && (std::isdigit(c) || c == '+' || c == ' ' || c == '-');
        if (!ok) continue;
        // The limit counts code points, and 0 or less means none. With a limit of 5 and "123" in
        // the field, inserting "4567" accepts "45" and stops at the '6'.
        if (characterLimit > 0 && CodePoints(text) + CodePoints(accepted) + 1 > static_cast<size_t>(characterLimit))
            break;
        accepted += cp;
    }
    if (accepted.empty()) return;
    text += accepted;
    // Called once for the whole insertion, not once per character.
    if (onValueChanged) onValueChanged(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character is removed
    // whole.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    if (onValueChanged) onValueChanged(text);
}

void InputField::Set(std::string value) {
    text.clear();
    // Goes through Insert so that values set from code obey the same content type and limit as
    // typed ones.
    Insert(value);
    // Insert returns without a call when it accepts nothing, so clearing the field has to be
    // announced here.
    if (value.empty() && onValueChanged) onValueChanged(text);
}

void ScrollView::ScrollTo(float value) {
    // Only the lower end is limited here. The velocity is reset so that earlier motion does not
    // carry the view away from the new offset.
    offset = std::max(0.f, value);
    velocity = 0;
}

void Slider::Set(float v) {
    v = std::clamp(v, min, max);
    // An unchanged value ends here without a call, so a callback that sets the same value again
    // does not recurse.
    if (v == value) return;
    value = v;
    if (onValueChanged) onValueChanged(value);
}

void Animator::Play(Node& owner, const std::string& state) {
    auto it = states.find(state);
    // Recorded before the state's function runs, and also when no such state exists, in which case
    // nothing is played.
    current = state;
    if (it != states.end() && it->second) it->second(owner);
}

}  // namespace tv
