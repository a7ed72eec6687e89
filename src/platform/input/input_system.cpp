/*
 * Turns input events into calls on scene nodes. Handle hit-tests the given roots, then walks up
 * from the hit node to find the button, field, scroll view or slider concerned. A press stores
 * these targets, and later moves and the release work on them without choosing new ones. Text
 * events go to the focused field instead, while back and pause events go to registered handlers.
 * The stored node pointers are not owned, so Reset has to run before their scene goes away.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
InputSystem* g_input = nullptr;

// A button or field that is not interactable does not count here, so unless another part of the
// node takes input, the hit falls through to whatever lies behind it.
bool TakesInput(const Node& n) {
    if (n.button && n.button->interactable) return true;
    if (n.input && n.input->interactable) return true;
    if (n.scroll) return true;
    if (n.slider) return true;
    if (n.image && n.image->enabled && n.image->raycastTarget) return true;
    return false;
}

// Depth-first in draw order; the last hit found is the topmost.
void Hit(Node& n, const Affine& parentM, Vec2 p, Node*& best, bool clippedOut) {
    // Returning here drops the whole subtree, so children of an inactive or non-blocking node
    // cannot be hit either.
    if (!n.active() || n.scale.x == 0 || n.scale.y == 0 || !n.blocksRaycasts || n.PendingDestroy()) return;
    Affine m = parentM * n.LocalTransform();
    bool inside = false;
    if (std::fabs(m.Det()) > 1e-9f) {
        Vec2 l = m.Inverse().Apply(p);
        // Local coordinates have their origin at the node's centre: a 100 wide node spans -50 to
        // 50, edges included.
        inside = std::fabs(l.x) <= n.size.x * 0.5f && std::fabs(l.y) <= n.size.y * 0.5f;
    }
    if (!clippedOut && inside && TakesInput(n)) best = &n;
    // A child may stick out of its parent and still be hit, unless some ancestor clips and the
    // point lies outside that ancestor.
    bool childClip = clippedOut || (n.clipChildren && !inside);
    for (auto& c : n.children) Hit(*c, m, p, best, childClip);
}

Node* HandlerUp(Node* n, bool (*pred)(const Node&)) {
    for (; n; n = n->parent)
        if (pred(*n)) return n;
    return nullptr;
}
bool IsButton(const Node& n) { return n.button && n.button->interactable; }
bool IsInputField(const Node& n) { return n.input && n.input->interactable; }
bool IsScroll(const Node& n) { return n.scroll != nullptr; }
bool IsSlider(const Node& n) { return n.slider != nullptr; }

// A horizontal slider follows the pointer: its left edge is the minimum, its
// right edge the maximum.
void SlideTo(Node& n, Vec2 p) {
    if (!n.slider || n.size.x <= 0) return;
    const Vec2 l = n.WorldToLocal(p);
    // With width 200 and l.x = 50, t is (50 + 100) / 200 = 0.75, so a range of 0 to 10 gives 7.5.
    // Past the ends, the clamp holds the value at min or max.
    const float t = std::clamp((l.x + n.size.x * 0.5f) / n.size.x, 0.f, 1.f);
    n.slider->Set(n.slider->min + t * (n.slider->max - n.slider->min));
}
}  // namespace

InputSystem& InputSys() {
    static InputSystem fallback;
    return g_input ? *g_input : fallback;
}
void SetInputSystem(InputSystem* s) { g_input = s; }

Node* InputSystem::HitTest(Vec2 p, const std::vector<Node*>& roots) const {
    Node* best = nullptr;
    for (Node* r : roots)
        if (r) Hit(*r, Affine{}, p, best, false);
    return best;
}

// A raycast-target picture drawn over a button blocks it, unless the picture is a descendant of
// that button.
Node* InputSystem::ButtonAt(Vec2 p, const std::vector<Node*>& roots) const {
    Node* hit = HitTest(p, roots);
    return HandlerUp(hit, IsButton);
}

// The old field's onEndEdit runs before focused_ changes; focusing the same field again does
// nothing.
void InputSystem::Focus(Node* field) {
    if (focused_ == field) return;
    if (focused_ && focused_->input) {
        focused_->input->focused = false;
        if (focused_->input->onEndEdit) focused_->input->onEndEdit(focused_->input->text);
    }
    focused_ = field;
    if (focused_ && focused_->input) focused_->input->focused = true;
}

// Only drops the pointers: no onUp or onEndEdit is called, and handlers and pointer counts stay.
void InputSystem::Reset() {
    pressed_ = nullptr;
    dragging_ = nullptr;
    sliding_ = nullptr;
    focused_ = nullptr;
}

void InputSystem::Handle(const InputEvent& e, const std::vector<Node*>& roots) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown: {
            pointer_.held = true;
            pointer_.pos = e.pos;
            ++pointer_.downs;
            Node* hit = HitTest(e.pos, roots);
            downPos_ = lastPos_ = e.pos;
            dragMoved_ = false;
            Node* field = HandlerUp(hit, IsInputField);
            // A press outside any input field gives null here, which ends the current edit before
            // a button's onDown runs.
            Focus(field);
            pressed_ = HandlerUp(hit, IsButton);
            dragging_ = HandlerUp(hit, IsScroll);
            sliding_ = HandlerUp(hit, IsSlider);
            if (sliding_) SlideTo(*sliding_, e.pos);
            if (pressed_) {
                pressed_->button->pressed = true;
                if (pressed_->button->onDown) pressed_->button->onDown();
            }
            break;
        }
        case K::PointerMove: {
            pointer_.pos = e.pos;
            Vec2 d = e.pos - lastPos_;
            lastPos_ = e.pos;
            if (sliding_) SlideTo(*sliding_, e.pos);
            if (dragging_ && dragging_->scroll) {
                // Once the pointer has been more than 12 units from the press point, the release
                // no longer clicks, even if it comes back. Scrolling itself starts with the first
                // move.
                if ((e.pos - downPos_).Length() > 12) dragMoved_ = true;
                auto& s = *dragging_->scroll;
                s.ScrollTo(s.offset - (s.vertical ? d.y : d.x));
            }
            break;
        }
        case K::PointerUp: {
            pointer_.held = false;
            pointer_.pos = e.pos;
            ++pointer_.ups;
            Node* was = pressed_;
            pressed_ = nullptr;
            dragging_ = nullptr;
            sliding_ = nullptr;
            if (!was) break;
            // The button may have been destroyed by its own onDown; only
            // touch it if it is still under the pointer in the live tree.
            Node* now = ButtonAt(e.pos, roots);
            if (was != now) {
                // Released elsewhere: a held button still hears it is up, if
                // it is still in the live tree (its own handler may have
                // destroyed it).
                std::vector<Node*> stack(roots.begin(), roots.end());
                // Until the search finds it, `was` is only compared, not dereferenced. Inactive
                // nodes are searched too, so a button hidden while held still gets its onUp.
                bool alive = false;
                while (!stack.empty() && !alive) {
                    Node* n = stack.back();
                    stack.pop_back();
                    if (!n) continue;
                    if (n == was) alive = true;
                    for (auto& c : n->children) stack.push_back(c.get());
                }
                if (alive && was->button) {
                    was->button->pressed = false;
                    if (was->button->onUp) was->button->onUp();
                }
                break;
            }
            was->button->pressed = false;
            // Both callbacks are copied first, because onUp may destroy the button that holds
            // them.
            auto onUp = was->button->onUp;
            auto onClick = was->button->onClick;
            if (onUp) onUp();
            if (!dragMoved_ && onClick) onClick();
            break;
        }
        case K::Wheel: {
            Node* hit = HitTest(e.pos, roots);
            if (Node* sv = HandlerUp(hit, IsScroll)) sv->scroll->ScrollTo(sv->scroll->offset - e.delta.y * 40);
            break;
        }
        case K::TextInput:
        case K::Paste:
            if (focused_ && focused_->input) focused_->input->Insert(e.text);
            break;
        case K::Backspace:
            if (focused_ && focused_->input) focused_->input->Backspace();
            break;
        case K::Enter: Focus(nullptr); break;
        case K::Back: Back(); break;
        case K::Quit: quitRequested = true; break;
        case K::Paused:
        case K::Resumed: {
            bool p = e.kind == K::Paused;
            // Repeated reports of the same state stop here, so handlers hear only real changes.
            if (p == paused_) break;
            paused_ = p;
            // Iterating over a copy lets a handler change onPause during the loop.
            auto handlers = onPause;
            for (auto& h : handlers) h(p);
            break;
        }
    }
}

int InputSystem::AddBackHandler(BackHandler h) {
    int id = nextBack_++;
    back_.push_back({id, std::move(h)});
    return id;
}

void InputSystem::RemoveBackHandler(int id) {
    for (auto it = back_.begin(); it != back_.end(); ++it)
        if (it->id == id) {
            back_.erase(it);
            return;
        }
}

void InputSystem::Back() {
    // Handlers may add or remove entries while running; the copy keeps this pass's iterators
    // valid.
    auto copy = back_;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (it->h && it->h()) return;
}

}  // namespace tv
