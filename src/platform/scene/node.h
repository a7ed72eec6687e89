#pragma once
// Scene graph: nodes with a transform, an active flag and optional
// components. A node owns its children; destroying a node stops every timer,
// sequence, tween and request that belongs to it or to anything below it.
//
// Destruction runs in phases, so no callback ever meets a freed neighbour:
// 1. Destroy() takes the node out of the tree at once: the subtree's enabled
//    behaviours get OnDisable (parent before children, the order SetActive
//    uses), whatever the subtree owns is cancelled, and nothing in it updates
//    again, not even later in the same frame.
// 2. At the end of the frame (or when a scene or a detached subtree is
//    dropped) the whole subtree is torn down before anything is freed: every
//    OnDisable still due, then every OnDestroy, each pass parent before
//    children. Nodes and behaviours added by those callbacks are torn down too.
// 3. Then handles (Ref) to anything in the subtree read empty, behaviours are
//    freed (children's before their parents'), and last the nodes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/owner.h"
#include "platform/render/renderer.h"
#include "platform/scene/ref.h"

namespace tv {

class Node;

// ---- components ---------------------------------------------------------

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class Shape { Sprite, Rect, RoundRect, Circle };

struct Image {
    bool enabled = true;
    std::string sprite;        // asset name, e.g. "common/panel.svg"
    TextureId texture = 0;     // a downloaded picture; wins over `sprite`
    bool ownsTexture = false;  // release `texture` when replaced or destroyed
    Shape shape = Shape::Sprite;
    Color color = kWhite;   // tint and alpha
    bool gradient = false;  // vertical gradient from `color` (top) to `color2`
    Color color2 = kWhite;
    float cornerRadius = 12;
    float outlineWidth = 0;
    Color outlineColor = kWhite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;      // 0..1
    bool fillFromEnd = false;  // horizontal: fill from the right; radial: clockwise
    bool preserveAspect = false;
    bool raycastTarget = false;  // blocks pointer input to what lies below

    // Internal: resolved texture of `sprite`, at the size it was drawn.
    TextureId resolved = 0;
    std::string resolvedName;
    Vec2 resolvedSize;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Text {
    bool enabled = true;
    std::string text;
    float size = 24;
    bool bold = false;
    Color color = kWhite;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;      // wrap to the node's width
    bool shrink = true;     // scale down to fit the node's width
    Color shadow = kClear;  // drop shadow (alpha 0 = none)
};

struct Button {
    bool interactable = true;
    std::function<void()> onClick;
    std::function<void()> onDown;  // pointer went down on the button
    std::function<void()> onUp;    // pointer released (anywhere) after a down
    float pressScale = 0.94f;      // visual feedback while held
    bool pressed = false;
};

// PhoneNumber: digits and the "+", blank and "-" of a written number.
enum class ContentType { Standard, IntegerNumber, Alphanumeric, Password, PhoneNumber };

struct InputField {
    bool interactable = true;
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0 = no limit (counted in code points)
    ContentType contentType = ContentType::Standard;
    float textSize = 26;
    Color textColor = kWhite;
    Color placeholderColor = Color{1, 1, 1, 0.45f};
    HAlign align = HAlign::Left;
    bool focused = false;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    // Inserts text as typed; applies the limit and content type.
    void Insert(std::string_view utf8);
    void Backspace();
    void Set(std::string value);
};

struct ScrollView {
    bool vertical = true;
    bool horizontal = false;
    Node* content = nullptr;  // child whose position scrolls
    float offset = 0;         // scrolled distance along the axis
    float velocity = 0;
    // Content extent along the axis; computed from the content's children
    // when 0.
    float contentLength = 0;
    void ScrollTo(float value);
    void ScrollToStart() { ScrollTo(0); }
};

struct Dropdown {
    std::vector<std::string> options;
    int value = 0;
    std::function<void(int)> onValueChanged;
};

struct Slider {
    float value = 0, min = 0, max = 1;
    std::function<void(float)> onValueChanged;
    void Set(float v);
};

struct LineRenderer {
    bool enabled = true;
    std::vector<Vec2> points;  // local coordinates of the node
    float width = 4;
    Color color = kWhite;
};

struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, size = 8, spin = 0, angle = 0;
};

struct ParticleEffect {
    bool playing = false;
    bool loop = true;
    float rate = 30;  // particles per second
    float burst = 0;  // emitted at once on Play
    float lifetime = 1.2f;
    float speed = 120, speedJitter = 60;
    float direction = -90, spread = 60;  // degrees; -90 = up on screen
    Vec2 gravity{0, 0};
    float sizeStart = 14, sizeEnd = 4;
    Color colorStart = kWhite, colorEnd = Color{1, 1, 1, 0};
    Vec2 emitBox{0, 0};  // emission area half-size around the node
    std::string sprite;  // empty: round dots
    float duration = 0;  // 0 = until Stop (when loop) or one burst
    std::vector<Particle> particles;
    float emitAccumulator = 0, elapsed = 0;
    uint32_t seed = 1234567u;
    void Play();
    void Stop();
};

// A shape the physics step (platform/physics/physics.h) gives a body that
// follows the node. Sizes are in the node's local units.
struct Collider2D {
    enum class Kind { Circle, Box } kind = Kind::Circle;
    float radius = 10;
    Vec2 half{10, 10};
    bool isTrigger = false;
};

class AudioSource;
class Animator;

// A controller attached to a node: the scene's behaviour objects derive from
// it. Destroyed with its node; its timers, sequences and tweens die with it.
class Behaviour : public Trackable {
public:
    virtual ~Behaviour();
    Node* node = nullptr;
    bool enabled = true;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update(float dt) { (void)dt; }
    // Every physics step (50 per second of scene time), after Start.
    virtual void FixedUpdate(float dt) { (void)dt; }
    // Contacts of this node's collider, after the physics step that found
    // them: "Trigger" when either collider is a trigger, else "Collision".
    virtual void OnTriggerEnter2D(Node& other) { (void)other; }
    virtual void OnTriggerExit2D(Node& other) { (void)other; }
    virtual void OnCollisionEnter2D(Node& other) { (void)other; }
    virtual void OnCollisionExit2D(Node& other) { (void)other; }
    virtual void OnDestroy() {}
    // What this behaviour's timers, tweens and requests belong to.
    Owner owner() const { return ownerId_; }
    // Timers owned by this behaviour.
    void Invoke(const std::string& op, double delay, std::function<void()> fn, bool realTime = false);
    void InvokeRepeating(const std::string& op, double first, double interval, std::function<void()> fn,
                         bool realTime = false);
    void CancelInvoke(const std::string& op);
    void CancelInvoke();
    bool IsInvoking(const std::string& op) const;

    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyCalled_ = false;

private:
    OwnerId ownerId_;
};

// ---- node -----------------------------------------------------------------

class Node : public Trackable {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    Vec2 position;        // centre of the rectangle, relative to the parent's centre
    Vec2 size{100, 100};  // rectangle in logical pixels
    Vec2 scale{1, 1};
    float rotation = 0;          // degrees, counter-clockwise on screen
    float rotationY = 0;         // degrees about the vertical axis (card flips)
    float alpha = 1;             // group alpha for this node and everything below
    bool blocksRaycasts = true;  // false: this subtree ignores the pointer
    bool clipChildren = false;   // clip descendants to this rectangle (scroll views)

    std::unique_ptr<Image> image;
    std::unique_ptr<Text> text;
    std::unique_ptr<Button> button;
    std::unique_ptr<InputField> input;
    std::unique_ptr<ScrollView> scroll;
    std::unique_ptr<Dropdown> dropdown;
    std::unique_ptr<Slider> slider;
    std::unique_ptr<LineRenderer> line;
    std::unique_ptr<ParticleEffect> particles;
    std::unique_ptr<Collider2D> collider;
    std::unique_ptr<AudioSource> audio;
    std::unique_ptr<Animator> animator;
    std::vector<std::unique_ptr<Behaviour>> behaviours;

    // Components, created on first use.
    Image& Img();
    Text& Txt();
    Button& Btn();
    InputField& Input();
    ScrollView& Scroll();
    LineRenderer& Line();
    ParticleEffect& Particles();
    AudioSource& Audio();
    Animator& Anim();

    template <typename T, typename... Args>
    T* AddBehaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        raw->node = this;
        behaviours.push_back(std::move(b));
        OnBehaviourAdded(raw);
        return raw;
    }
    template <typename T>
    T* GetBehaviour() const {
        for (auto& b : behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Children.
    Node* Add(std::string childName);
    Node* AddChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();  // removes this node from its parent
    void SetParent(Node* newParent, bool keepWorld = false);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    int SiblingIndex() const;
    // Destroys the node at the end of the frame (safe inside callbacks).
    void Destroy();
    void DestroyChildren();
    // This node or one of its ancestors was destroyed (or is being torn down).
    bool PendingDestroy() const;
    // What this node's timers, tweens and requests belong to.
    Owner owner() const { return ownerId_; }

    // Lookup: a name anywhere below this node (depth first), or a
    // "Parent/Child" path whose first element is found anywhere below.
    Node* Find(std::string_view nameOrPath);
    Node* FindChild(std::string_view name) const;  // direct children only
    std::string Path() const;

    // State.
    bool active() const { return active_; }
    void SetActive(bool on);
    bool ActiveInHierarchy() const;
    bool IsOpen() const { return scale.x > 0; }
    void Show() { scale = {1, 1}; }
    void Hide() { scale = {0, 0}; }

    // Transforms.
    Affine LocalTransform() const;
    Affine WorldTransform() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 world);
    // World position of a point given in this node's local coordinates.
    Vec2 LocalToWorld(Vec2 local) const { return WorldTransform().Apply(local); }
    Vec2 WorldToLocal(Vec2 world) const { return WorldTransform().Inverse().Apply(world); }
    bool ContainsWorldPoint(Vec2 world) const;

    // Internal hooks for the scene manager.
    void OnBehaviourAdded(Behaviour* b);
    void NotifyEnable(bool on);
    bool inScene_ = false;

private:
    friend class SceneManager;
    void TearDown();
    bool active_ = true;
    bool pendingDestroy_ = false;
    bool tornDown_ = false;  // OnDisable and OnDestroy ran for this node's behaviours
    OwnerId ownerId_;
};

// Convenience: makes a node with a rectangle at a position.
Node* MakeNode(Node* parent, std::string name, Vec2 pos, Vec2 size);

}  // namespace tv
