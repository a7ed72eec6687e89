#pragma once
// Turns the scene graph into triangles for the renderer, batching runs of
// the same texture into one draw call.
#include <array>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/node.h"

namespace tv {

class SceneDrawer {
public:
    explicit SceneDrawer(Renderer& r) : r_(r) {}
    void Draw(Node& root, double time);
    int drawCalls() const { return drawCalls_; }

private:
    void Visit(Node& n, float parentAlpha, const Affine& parentM);
    void DrawImage(Node& n, const Affine& m, float alpha);
    void DrawText(Node& n, const Affine& m, float alpha);
    void DrawInput(Node& n, const Affine& m, float alpha);
    void DrawLine(Node& n, const Affine& m, float alpha);
    void DrawParticles(Node& n, const Affine& m, float alpha);
    void Quad(TextureId tex, const Affine& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, Color top, Color bottom);
    // A shape's triangles into bakeV_/bakeI_.
    void ShapeGeometry(Node& n, const Affine& m, Color top, Color bottom, Color outline, bool fill);
    void Use(TextureId tex);
    void Flush();
    void PushClip(Node& n, const Affine& m);
    void PopClip();

    Renderer& r_;
    TextureId tex_ = 0;
    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2> scratch_;
    std::vector<Vec2> outline_;
    std::vector<Vertex> bakeV_;
    std::vector<int> bakeI_;
    std::vector<std::array<float, 4>> clips_;
    int drawCalls_ = 0;
    double time_ = 0;
};

// Particle simulation for every playing effect below `root`.
void UpdateParticles(Node& root, float dt);

}  // namespace tv
