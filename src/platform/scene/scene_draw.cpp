/*
 * Walks a node tree and turns its pictures, texts, input fields, lines and particles into textured
 * triangles for the renderer. Transform and alpha are multiplied down the tree, and a node is
 * drawn before its children, so children land on top. The drawing helpers append to one shared
 * vertex and index batch, which goes out when the texture or the clip rectangle changes and once
 * more when the walk ends. Outlined, rounded and gradient shapes are first built in separate bake
 * buffers, so the backend can offer a ready texture for them. Particle motion is stepped apart
 * from drawing, which just reads the particles' current state.
 */
#include "platform/scene/scene_draw.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
constexpr float kPi = 3.14159265358979f;

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Emits seg + 1 points per corner, clockwise on screen, so 5 segments give 24 points. The count
// doesn't depend on the clamped radius: a radius of 0 repeats the corner points, which lets
// ShapeGeometry pair an inner and an outer ring point by point.
void RoundRectRing(std::vector<Vec2>& out, float w, float h, float radius, int seg = 0) {
    out.clear();
    float r = std::clamp(radius, 0.f, std::min(w, h) * 0.5f);
    float hx = w * 0.5f, hy = h * 0.5f;
    if (seg <= 0) seg = r > 12 ? 8 : 5;
    // corners: top-right, bottom-right, bottom-left, top-left (y down)
    const Vec2 centres[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
    const float start[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
            // With y down, -90 degrees points up, so the first corner sweeps from the top edge
            // round to the right edge.
            float a = (start[c] + 90.f * i / seg) * kPi / 180.f;
            out.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
}

void CircleRing(std::vector<Vec2>& out, float w, float h, int seg = 0) {
    out.clear();
    // Larger ellipses get more segments: 100 x 100 gives 50, and the result stays within 16 to 64.
    if (seg <= 0) seg = std::clamp(static_cast<int>((w + h) * 0.25f), 16, 64);
    for (int i = 0; i < seg; ++i) {
        float a = 2 * kPi * i / seg;
        out.push_back({w * 0.5f * std::cos(a), h * 0.5f * std::sin(a)});
    }
}
}  // namespace

void SceneDrawer::Use(TextureId tex) {
    // A batch carries one texture, so triangles queued for the old one must go out before the
    // switch. That empties verts_, which is why callers read their base index after calling Use.
    if (tex != tex_ && !idx_.empty()) Flush();
    tex_ = tex;
}

void SceneDrawer::Flush() {
    if (idx_.empty()) return;
    r_.Draw(tex_, verts_.data(), static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()));
    ++drawCalls_;
    verts_.clear();
    idx_.clear();
}

// Corners are in the local space of `m`. `top` colours the two y0 corners and `bottom` the two y1
// corners, and the renderer blends between them.
void SceneDrawer::Quad(TextureId tex, const Affine& m, float x0, float y0, float x1, float y1, float u0, float v0,
                       float u1, float v1, Color top, Color bottom) {
    Use(tex);
    int base = static_cast<int>(verts_.size());
    verts_.push_back({m.Apply({x0, y0}), top, {u0, v0}});
    verts_.push_back({m.Apply({x1, y0}), top, {u1, v0}});
    verts_.push_back({m.Apply({x1, y1}), bottom, {u1, v1}});
    verts_.push_back({m.Apply({x0, y1}), bottom, {u0, v1}});
    idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void SceneDrawer::Draw(Node& root, double time) {
    drawCalls_ = 0;
    time_ = time;
    Affine id;
    Visit(root, 1.f, id);
    Flush();
}

void SceneDrawer::PushClip(Node& n, const Affine& m) {
    // Triangles already queued belong to the previous clip, so they are sent before it changes.
    Flush();
    float hx = n.size.x * 0.5f, hy = n.size.y * 0.5f;
    Vec2 c[4] = {m.Apply({-hx, -hy}), m.Apply({hx, -hy}), m.Apply({hx, hy}), m.Apply({-hx, hy})};
    // The clip is the upright bounding box of the four transformed corners, so a rotated node
    // clips to its box and not to its tilted outline.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Entries are x, y, width, height and are already cut by their outer clips, so intersecting
    // with the last one is enough. An outer 0..100 and an inner 50..150 leave x 50 and width 50.
    if (!clips_.empty()) {
        auto& o = clips_.back();
        x0 = std::max(x0, o[0]), y0 = std::max(y0, o[1]);
        x1 = std::min(x1, o[0] + o[2]), y1 = std::min(y1, o[1] + o[3]);
    }
    // Rectangles that don't overlap would give a negative size; they become an empty clip instead.
    clips_.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
    r_.Clip(clips_.back().data());
}

void SceneDrawer::PopClip() {
    // The clipped children must be sent while their rectangle is still set. With no outer clip
    // left, the renderer gets nullptr.
    Flush();
    clips_.pop_back();
    r_.Clip(clips_.empty() ? nullptr : clips_.back().data());
}

void SceneDrawer::Visit(Node& n, float parentAlpha, const Affine& parentM) {
    // Skips the whole subtree. Hide() works through this test, because it sets the scale to 0 and
    // leaves the active flag alone.
    if (!n.active() || n.scale.x == 0 || n.scale.y == 0) return;
    float alpha = parentAlpha * n.alpha;
    if (alpha <= 0.001f) return;
    Affine m = parentM * n.LocalTransform();
    if (n.image && n.image->enabled) DrawImage(n, m, alpha);
    if (n.line && n.line->enabled) DrawLine(n, m, alpha);
    if (n.text && n.text->enabled) DrawText(n, m, alpha);
    if (n.input) DrawInput(n, m, alpha);
    if (n.particles) DrawParticles(n, m, alpha);
    // Pushed after the node's own parts are drawn, so the clip affects its descendants but not the
    // node itself.
    if (n.clipChildren) PushClip(n, m);
    for (size_t i = 0; i < n.children.size(); ++i) Visit(*n.children[i], alpha, m);
    if (n.clipChildren) PopClip();
}

void SceneDrawer::DrawImage(Node& n, const Affine& mIn, float alpha) {
    Image& im = *n.image;
    Affine m = mIn;
    // The pressed scale is applied to a local copy of the matrix. DrawText does the same, so a
    // button's own picture and label shrink together while its child nodes keep their size.
    if (n.button && n.button->pressed) m = m * Affine::TRS({0, 0}, 0, {n.button->pressScale, n.button->pressScale});
    Color top = im.color, bottom = im.gradient ? im.color2 : im.color;
    top.a *= alpha;
    bottom.a *= alpha;
    // A transparent fill alone isn't enough to stop here, since an outline may still have to be
    // drawn.
    if (top.a <= 0.001f && bottom.a <= 0.001f && im.outlineWidth <= 0) return;
    float hx = n.size.x * 0.5f, hy = n.size.y * 0.5f;

    if (im.shape == Shape::Sprite) {
        TextureId tex = im.texture;
        if (!tex && !im.sprite.empty()) {
            // Vector pictures are rasterised at the size they are drawn; the
            // backend may let a texture go once it is no longer drawn.
            if (im.resolvedName != im.sprite || im.resolvedSize != n.size ||
                (im.resolved && r_.TextureSize(im.resolved).x <= 0)) {
                Vec2 box = n.size;
                if (im.preserveAspect) {
                    Vec2 ps = r_.PictureSize(im.sprite);
                    // The largest size of the same proportions that fits: a 200 x 100 picture in a
                    // 100 x 100 node is scaled by 0.5 to 100 x 50.
                    if (ps.x > 0 && ps.y > 0) box = ps * std::min(n.size.x / ps.x, n.size.y / ps.y);
                }
                im.resolved = r_.LoadTexture(im.sprite, box);
                // Name and size are remembered even when the load gave 0, so a failed picture
                // isn't requested again each frame, but when its name or the node's size changes.
                im.resolvedName = im.sprite;
                im.resolvedSize = n.size;
            }
            tex = im.resolved;
        }
        if (!tex) {
            // A picture that failed to load keeps its place as a soft panel
            // rather than vanishing, unless it was meant to be untextured.
            if (im.sprite.empty() && !im.texture) {
                // The flat coloured quad is for an image with neither a texture nor a sprite name.
                // A named sprite without a texture draws nothing.
                Quad(0, m, -hx, -hy, hx, hy, 0, 0, 1, 1, top, bottom);
            }
            return;
        }
        float x0 = -hx, y0 = -hy, x1 = hx, y1 = hy;
        // Centres the picture in the node using the texture's real proportions. This also covers
        // downloaded textures, which skip the sizing above.
        if (im.preserveAspect) {
            Vec2 ts = r_.TextureSize(tex);
            if (ts.x > 0 && ts.y > 0) {
                float s = std::min(n.size.x / ts.x, n.size.y / ts.y);
                x0 = -ts.x * s * 0.5f, x1 = -x0, y0 = -ts.y * s * 0.5f, y1 = -y0;
            }
        }
        float f = std::clamp(im.fillAmount, 0.f, 1.f);
        switch (im.fillMethod) {
            case FillMethod::None: Quad(tex, m, x0, y0, x1, y1, 0, 0, 1, 1, top, bottom); break;
            // The texture coordinates are cut along with the quad, so the picture is uncovered and
            // not squeezed: at 0.25 the left quarter is drawn with u from 0 to 0.25.
            case FillMethod::Horizontal:
                if (f <= 0) break;
                if (!im.fillFromEnd)
                    Quad(tex, m, x0, y0, x0 + (x1 - x0) * f, y1, 0, 0, f, 1, top, bottom);
                else
                    Quad(tex, m, x1 - (x1 - x0) * f, y0, x1, y1, 1 - f, 0, 1, 1, top, bottom);
                break;
            case FillMethod::Vertical:
                if (f <= 0) break;
                // Fills from the bottom up. The upper edge takes the colour the full gradient has
                // at that height, so at 0.5 it is the halfway mix and the colours don't shift as
                // the fill grows.
                Quad(tex, m, x0, y1 - (y1 - y0) * f, x1, y1, 0, 1 - f, 1, 1, Mix(bottom, top, f), bottom);
                break;
            case FillMethod::Radial360: {
                if (f <= 0) break;
                // Fan from the top centre, counter-clockwise unless fillFromEnd.
                Use(tex);
                // A full circle uses 48 segments; the minimum of 2 keeps tiny fills, where 48 * f
                // rounds down to 0, from having no triangles.
                int seg = std::max(2, static_cast<int>(48 * f));
                int base = static_cast<int>(verts_.size());
                verts_.push_back({m.Apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}), top, {0.5f, 0.5f}});
                float rx = (x1 - x0) * 0.5f, ry = (y1 - y0) * 0.5f;
                for (int i = 0; i <= seg; ++i) {
                    // With y down, a decreasing angle turns counter-clockwise. A fill of 0.25 runs
                    // from the top (-90 degrees) to the left (-180 degrees).
                    float a = -kPi / 2 + (im.fillFromEnd ? 1 : -1) * 2 * kPi * f * i / seg;
                    // Project the ray onto the rectangle so square pictures fill fully.
                    float c = std::cos(a), s = std::sin(a);
                    // Stretches the ray until its longer component is 1: at 45 degrees both are
                    // 0.707, so k is 1.414 and the point is the corner (1, 1). A full fill steps
                    // by 7.5 degrees and therefore meets the corners exactly.
                    float k = 1.f / std::max(std::fabs(c), std::fabs(s));
                    float px = c * k, py = s * k;
                    verts_.push_back({m.Apply({(x0 + x1) * 0.5f + px * rx, (y0 + y1) * 0.5f + py * ry}),
                                      top,
                                      {0.5f + px * 0.5f, 0.5f + py * 0.5f}});
                }
                for (int i = 0; i < seg; ++i) idx_.insert(idx_.end(), {base, base + 1 + i, base + 2 + i});
                break;
            }
        }
        return;
    }

    // Shapes drawn from geometry. Upright ones are baked into a texture by
    // backends that rasterise in software; the fill keeps its own colours
    // and the node's alpha fades the quad.
    Color oc = im.outlineColor;
    const bool fill = top.a > 0.001f || bottom.a > 0.001f;
    // Plain rectangles need just quads. One with a visible gradient goes through baking below, but
    // if its fill has faded out the outline strips here are enough.
    if (im.shape == Shape::Rect && !(im.gradient && fill)) {
        float x1 = -hx + n.size.x * (im.fillMethod == FillMethod::Horizontal ? im.fillAmount : 1.f);
        if (fill) Quad(0, m, -hx, -hy, x1, hy, 0, 0, 1, 1, top, bottom);
        if (im.outlineWidth > 0) {
            oc.a *= alpha;
            float w = im.outlineWidth;
            Quad(0, m, -hx, -hy, hx, -hy + w, 0, 0, 1, 1, oc, oc);
            Quad(0, m, -hx, hy - w, hx, hy, 0, 0, 1, 1, oc, oc);
            Quad(0, m, -hx, -hy, -hx + w, hy, 0, 0, 1, 1, oc, oc);
            Quad(0, m, hx - w, -hy, hx, hy, 0, 0, 1, 1, oc, oc);
        }
        return;
    }
    // Upright means no rotation or skew and no mirrored or zero axis. Then the node's alpha is
    // kept out of the vertex colours and applied through `fade`, so fading a node doesn't change
    // the geometry handed to Bake.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
    const float fade = upright ? alpha : 1.f;
    Color t0 = im.color, b0 = im.gradient ? im.color2 : im.color;
    // Shapes that won't be baked take the node's alpha into their colours here, and `fade` stays 1
    // so it isn't applied twice.
    if (!upright) t0 = top, b0 = bottom, oc.a *= alpha;
    bakeV_.clear();
    bakeI_.clear();
    ShapeGeometry(n, m, t0, b0, oc, fill);
    if (bakeI_.empty()) return;
    if (upright) {
        BakedShape b = r_.Bake(bakeV_.data(), static_cast<int>(bakeV_.size()), bakeI_.data(),
                               static_cast<int>(bakeI_.size()), n.owner().value());
        if (b.id) {
            Color c{1, 1, 1, fade};
            // The baked box is in the same space as the vertices, which `m` has already
            // transformed, so the quad is placed with the identity.
            Affine id;
            Quad(b.id, id, b.x0, b.y0, b.x1, b.y1, 0, 0, 1, 1, c, c);
            return;
        }
        // No baked texture came back, so the triangles are drawn directly and the alpha left out
        // earlier is applied to each vertex.
        for (auto& v : bakeV_) v.color.a *= fade;
    }
    Use(0);
    const int base = static_cast<int>(verts_.size());
    verts_.insert(verts_.end(), bakeV_.begin(), bakeV_.end());
    // Bake indices count from 0; they are shifted to where these vertices landed in the shared
    // batch.
    for (int i : bakeI_) idx_.push_back(base + i);
}

// Appends the shape to bakeV_ and bakeI_ with positions already transformed by `m`. Both must be
// empty on entry, because the fill's indices assume that its first vertex is number 0.
void SceneDrawer::ShapeGeometry(Node& n, const Affine& m, Color top, Color bottom, Color oc, bool fill) {
    Image& im = *n.image;
    const float hx = n.size.x * 0.5f, hy = n.size.y * 0.5f;
    // Gradient colour at a local height: -hy gives `top`, 0 the even mix, hy `bottom`. A node
    // without height gets `top`, which avoids a division by zero.
    auto colorAt = [&](float y) { return hy > 0 ? Mix(top, bottom, std::clamp((y + hy) / (2 * hy), 0.f, 1.f)) : top; };
    if (im.shape == Shape::Rect) {
        // A gradient rectangle (plain ones stay quads).
        float x1 = -hx + n.size.x * (im.fillMethod == FillMethod::Horizontal ? im.fillAmount : 1.f);
        bakeV_.push_back({m.Apply({-hx, -hy}), top, {}});
        bakeV_.push_back({m.Apply({x1, -hy}), top, {}});
        bakeV_.push_back({m.Apply({x1, hy}), bottom, {}});
        bakeV_.push_back({m.Apply({-hx, hy}), bottom, {}});
        bakeI_.insert(bakeI_.end(), {0, 1, 2, 0, 2, 3});
        if (im.outlineWidth > 0) {
            const float w = im.outlineWidth;
            const float r[4][4] = {
                {-hx, -hy, hx, -hy + w}, {-hx, hy - w, hx, hy}, {-hx, -hy, -hx + w, hy}, {hx - w, -hy, hx, hy}};
            for (auto& q : r) {
                int b = static_cast<int>(bakeV_.size());
                bakeV_.push_back({m.Apply({q[0], q[1]}), oc, {}});
                bakeV_.push_back({m.Apply({q[2], q[1]}), oc, {}});
                bakeV_.push_back({m.Apply({q[2], q[3]}), oc, {}});
                bakeV_.push_back({m.Apply({q[0], q[3]}), oc, {}});
                bakeI_.insert(bakeI_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
        }
        return;
    }
    auto& ring = scratch_;
    const bool rounded = im.shape == Shape::RoundRect;
    // Chosen once from the uninset size and used for both rings. Letting each ring choose its own
    // count could give them different numbers of points.
    const int seg =
        rounded ? (im.cornerRadius > 12 ? 8 : 5) : std::clamp(static_cast<int>((n.size.x + n.size.y) * 0.25f), 16, 64);
    // The corner radius shrinks with the inset, so the band keeps an even width round the corners:
    // radius 12 with an outline of 4 gives an inner radius of 8.
    auto shapeRing = [&](std::vector<Vec2>& out, float inset) {
        float w = std::max(0.f, n.size.x - 2 * inset), h = std::max(0.f, n.size.y - 2 * inset);
        if (rounded)
            RoundRectRing(out, w, h, std::max(0.f, im.cornerRadius - inset), seg);
        else
            CircleRing(out, w, h, seg);
    };
    // The fill ends where the outline begins, so a translucent outline doesn't show the fill
    // through it.
    float inset = std::max(0.f, im.outlineWidth);
    shapeRing(ring, inset);
    const int cnt = static_cast<int>(ring.size());
    if (fill && cnt >= 2) {
        bakeV_.push_back({m.Apply({0, 0}), colorAt(0), {0.5f, 0.5f}});
        for (auto& p : ring) bakeV_.push_back({m.Apply(p), colorAt(p.y), {0.5f, 0.5f}});
        // A fan round the centre, which works because the ring is convex. The modulo joins the
        // last point to the first.
        for (int i = 0; i < cnt; ++i) bakeI_.insert(bakeI_.end(), {0, 1 + i, 1 + (i + 1) % cnt});
    }
    if (im.outlineWidth > 0 && oc.a > 0) {
        // The outline is a band between the outer edge and the fill, so an
        // outline around a transparent fill stays a ring.
        std::vector<Vec2>& outer = outline_;
        shapeRing(outer, 0);
        // The band pairs points by index, so it needs two rings of equal length.
        if (outer.size() == ring.size()) {
            const int base = static_cast<int>(bakeV_.size());
            for (int i = 0; i < cnt; ++i) {
                bakeV_.push_back({m.Apply(outer[i]), oc, {}});
                bakeV_.push_back({m.Apply(ring[i]), oc, {}});
            }
            for (int i = 0; i < cnt; ++i) {
                // Outer points sit at even offsets and inner ones right after them. Two triangles
                // join each pair to the next, and the last pair wraps round to the first.
                int a0 = base + 2 * i, a1 = base + 2 * ((i + 1) % cnt);
                bakeI_.insert(bakeI_.end(), {a0, a1, a0 + 1, a0 + 1, a1, a1 + 1});
            }
        }
    }
}

// Gives the top left corner and size of a text box relative to the node's centre. Shrinking keeps
// the proportions and never enlarges.
static void PlaceText(const Node& n, Vec2 ts, HAlign ha, VAlign va, float& x0, float& y0, float& w, float& h,
                      bool shrink) {
    float s = 1.f;
    if (shrink && ts.x > n.size.x && ts.x > 0) s = n.size.x / ts.x;
    // Height may exceed the node by 15 percent before it counts. A 200 x 30 text in a 100 x 10
    // node is first scaled by 0.5 to fit the width; 15 is still above 11.5, so the scale drops to
    // 11.5 / 30, about 0.38.
    if (shrink && ts.y * s > n.size.y * 1.15f && ts.y > 0) s = std::min(s, n.size.y * 1.15f / ts.y);
    w = ts.x * s;
    h = ts.y * s;
    float hx = n.size.x * 0.5f, hy = n.size.y * 0.5f;
    x0 = ha == HAlign::Left ? -hx : ha == HAlign::Right ? hx - w : -w * 0.5f;
    y0 = va == VAlign::Top ? -hy : va == VAlign::Bottom ? hy - h : -h * 0.5f;
}

void SceneDrawer::DrawText(Node& n, const Affine& m, float alpha) {
    Text& t = *n.text;
    if (t.text.empty()) return;
    // A wrap width of 0 stands for text that isn't wrapped.
    TextStyle st{t.size, t.bold, t.wrap ? n.size.x : 0.f};
    TextTexture tt = r_.Text(t.text, st);
    if (!tt.id) return;
    float x0, y0, w, h;
    PlaceText(n, tt.size, t.align, t.valign, x0, y0, w, h, t.shrink);
    Affine mm = m;
    if (n.button && n.button->pressed) mm = m * Affine::TRS({0, 0}, 0, {n.button->pressScale, n.button->pressScale});
    // Drawn before the text so that it lies underneath. Both quads use the same texture and so can
    // share a batch.
    if (t.shadow.a > 0) {
        Color sc = t.shadow;
        sc.a *= alpha;
        // The offset grows with the text but is at least 1: size 24 gives 1.44, size 10 gives 1.
        float off = std::max(1.f, t.size * 0.06f);
        Quad(tt.id, mm, x0 + off, y0 + off, x0 + w + off, y0 + h + off, 0, 0, 1, 1, sc, sc);
    }
    Color c = t.color;
    c.a *= alpha;
    Quad(tt.id, mm, x0, y0, x0 + w, y0 + h, 0, 0, 1, 1, c, c);
}

void SceneDrawer::DrawInput(Node& n, const Affine& m, float alpha) {
    InputField& f = *n.input;
    bool empty = f.text.empty();
    std::string shown = f.text;
    // Masked before the text is rendered, so the typed characters don't reach the renderer. The
    // placeholder is chosen separately and stays readable.
    if (f.contentType == ContentType::Password) shown.assign(f.text.size(), '*');
    const std::string& s = empty ? f.placeholder : shown;
    float pad = 14;
    float x0, y0, w, h;
    // Stands in when there is neither text nor placeholder, so the caret still gets a position
    // from a box of zero width.
    Vec2 ts{0, f.textSize};
    TextTexture tt{};
    if (!s.empty()) {
        tt = r_.Text(s, TextStyle{f.textSize, false, 0});
        ts = tt.size;
    }
    // A temporary node that just lends PlaceText a narrower width: 300 becomes 272 with 14 of
    // padding on each side. It shares the field's centre, so the results are valid under `m`.
    Node inner("input");
    inner.size = {std::max(1.f, n.size.x - 2 * pad), n.size.y};
    PlaceText(inner, ts, f.align, VAlign::Middle, x0, y0, w, h, true);
    if (tt.id) {
        Color c = empty ? f.placeholderColor : f.textColor;
        c.a *= alpha;
        Quad(tt.id, m, x0, y0, x0 + w, y0 + h, 0, 0, 1, 1, c, c);
    }
    // The caret shows for the first 0.55 of each whole unit of time_. In an empty field it stands
    // at the start of the placeholder, otherwise 2 units after the text.
    if (f.focused && std::fmod(time_, 1.0) < 0.55) {
        float cx = empty ? x0 : x0 + w + 2;
        Color c = f.textColor;
        c.a *= alpha;
        Quad(0, m, cx, -f.textSize * 0.55f, cx + 2.5f, f.textSize * 0.55f, 0, 0, 1, 1, c, c);
    }
}

void SceneDrawer::DrawLine(Node& n, const Affine& m, float alpha) {
    LineRenderer& l = *n.line;
    if (l.points.size() < 2) return;
    Color c = l.color;
    c.a *= alpha;
    Use(0);
    float hw = l.width * 0.5f;
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        // Points are transformed before the width is added, so the node's scale moves the points
        // but doesn't thicken the line.
        Vec2 a = m.Apply(l.points[i]), b = m.Apply(l.points[i + 1]);
        Vec2 d = b - a;
        float len = d.Length();
        // Repeated points have no direction, and dividing by their length would spoil the
        // vertices.
        if (len < 1e-4f) continue;
        // Perpendicular to the segment, half the width long: d = (3, 4) with width 10 gives (-4,
        // 3).
        Vec2 nrm{-d.y / len * hw, d.x / len * hw};
        // Extend each segment by half the width so joints have no gaps.
        Vec2 ext = d * (hw / len);
        // Segments after the first start half a width early and overlap the one before; the line's
        // two ends aren't extended.
        a -= ext * (i == 0 ? 0.f : 1.f);
        int base = static_cast<int>(verts_.size());
        verts_.push_back({a + nrm, c, {}});
        verts_.push_back({b + nrm, c, {}});
        verts_.push_back({b - nrm, c, {}});
        verts_.push_back({a - nrm, c, {}});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void SceneDrawer::DrawParticles(Node& n, const Affine& m, float alpha) {
    ParticleEffect& e = *n.particles;
    if (e.particles.empty()) return;
    TextureId tex = 0;
    if (!e.sprite.empty()) tex = r_.LoadTexture(e.sprite, {32, 32});
    for (auto& p : e.particles) {
        float t = std::clamp(p.age / p.life, 0.f, 1.f);
        Color c = Mix(e.colorStart, e.colorEnd, t);
        c.a *= alpha;
        float s = Lerp(e.sizeStart, e.sizeEnd, t) * 0.5f;
        // Particle positions are local to the node, so particles already in flight move, turn and
        // scale with it.
        Affine pm = m * Affine::TRS(p.pos, p.angle, {1, 1});
        if (tex) {
            Quad(tex, pm, -s, -s, s, s, 0, 0, 1, 1, c, c);
        } else {
            // Diamond-ish octagon dot.
            Use(0);
            int base = static_cast<int>(verts_.size());
            verts_.push_back({pm.Apply({0, 0}), c, {}});
            Color edge = c;
            // The rim has 35 percent of the centre's alpha, which gives the dot a soft edge
            // without a texture.
            edge.a *= 0.35f;
            for (int i = 0; i < 8; ++i) {
                float a = 2 * kPi * i / 8;
                verts_.push_back({pm.Apply({s * std::cos(a), s * std::sin(a)}), edge, {}});
            }
            for (int i = 0; i < 8; ++i) idx_.insert(idx_.end(), {base, base + 1 + i, base + 1 + (i + 1) % 8});
        }
    }
}

// ---- particles ---------------------------------------------------------------

void ParticleEffect::Play() {
    playing = true;
    elapsed = 0;
    // The burst is put into the accumulator, so it comes out at the next step rather than here.
    // Particles left from an earlier run stay alive.
    emitAccumulator = burst;
}
// Ends emission only; particles in flight keep moving until their life runs out.
void ParticleEffect::Stop() { playing = false; }

// Advances the caller's seed with wrapping 32-bit arithmetic and uses its top 24 bits, so the
// result is at least 0 and below 1. The same seed gives the same sequence.
static float Rand01(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xFFFFFF) / 16777216.f;
}

static void StepEffect(ParticleEffect& e, float dt) {
    // Runs before the `playing` test, so a stopped effect fades out instead of freezing.
    for (auto& p : e.particles) {
        p.age += dt;
        p.vel += e.gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
    }
    e.particles.erase(
        std::remove_if(e.particles.begin(), e.particles.end(), [](const Particle& p) { return p.age >= p.life; }),
        e.particles.end());
    if (!e.playing) return;
    e.elapsed += dt;
    // A positive duration ends looping effects too, and the step that reaches it emits nothing.
    if (e.duration > 0 && e.elapsed >= e.duration) {
        e.playing = false;
        return;
    }
    e.emitAccumulator += e.rate * dt;
    int n = static_cast<int>(e.emitAccumulator);
    // Keeps the fraction for the next step. At rate 30 and dt 0.016 each step adds 0.48, so the
    // third reaches 1.44, emits one particle and carries 0.44.
    e.emitAccumulator -= n;
    // At most 400 particles are born per step and 2000 are alive at once. What exceeds the limits
    // is dropped, since the accumulator has already been reduced.
    n = std::min(n, 400);
    for (int i = 0; i < n && e.particles.size() < 2000; ++i) {
        Particle p;
        // The spread is centred on the direction: -90 with a spread of 60 gives -120 to -60
        // degrees. Speed jitter works alike, so 120 with 60 gives 90 to 150.
        float dir = (e.direction + (Rand01(e.seed) - 0.5f) * e.spread) * kPi / 180.f;
        float sp = e.speed + (Rand01(e.seed) - 0.5f) * e.speedJitter;
        p.pos = {(Rand01(e.seed) * 2 - 1) * e.emitBox.x, (Rand01(e.seed) * 2 - 1) * e.emitBox.y};
        p.vel = {std::cos(dir) * sp, std::sin(dir) * sp};
        // Between 0.7 and 1.3 times the lifetime, so a burst doesn't vanish all at once.
        p.life = e.lifetime * (0.7f + 0.6f * Rand01(e.seed));
        p.spin = (Rand01(e.seed) - 0.5f) * 360.f;
        e.particles.push_back(p);
    }
    // A burst without looping or a rate has nothing more to emit after this step.
    if (!e.loop && e.burst > 0 && e.rate <= 0) e.playing = false;
}

void UpdateParticles(Node& root, float dt) {
    // An inactive node pauses the effects of its whole subtree, and they resume where they were.
    // Nodes hidden by a zero scale are still stepped.
    if (!root.active()) return;
    if (root.particles) StepEffect(*root.particles, dt);
    for (auto& c : root.children) UpdateParticles(*c, dt);
}

}  // namespace tv
