#pragma once
// Draws the interface's command list over the 3D picture, in list order: shapes and icons as signed
// distances in one shader, text from the glyph atlas, textures stretched over their rectangles. All
// commands go into one vertex buffer; a new draw starts only where the texture or the clip rectangle
// changes. Needs a current GL context; main thread only.

#include <vector>

#include "platform/math/Vec2.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Builds the shader and buffers; false (logged) when they do not build. Without a font, text is
    /// left out and the rest still draws.
    bool Init();
    /// Draws over the bound frame buffer of this size (pixels). Adds its draws to `drawCalls`.
    void Draw(const std::vector<UiDrawCommand>& commands, int width, int height, int& drawCalls);

    GlyphAtlas& atlas() { return atlas_; }

private:
    struct Vertex {
        float position[2], local[2], half[2], color[4], outline[4], params[4], uv[2];
    };
    struct Batch {
        int first = 0, count = 0;
        unsigned texture = 0;
        bool clip = false;
        Vec2 clipMin, clipMax;
    };
    struct Quad {
        Vec2 centre, extent, shapeHalf;  // extent: half the quad's size; shapeHalf: the shape's
        float rotationDegrees = 0;
        Color color, outline{0, 0, 0, 0};
        int kind = 0;
        float radius = 0, outlineWidth = 0, softness = 0;
        Vec2 uv0, uv1;  // top-left and bottom-right texture coordinates (icons: uv0.x is the icon)
    };

    void Build(const std::vector<UiDrawCommand>& commands);
    void Select(const UiDrawCommand& command, unsigned texture);
    void AddShape(const UiDrawCommand& command);
    void AddTexture(const UiDrawCommand& command);
    void AddText(const UiDrawCommand& command);
    void AddGlyphs(const std::vector<TextLayout::Pen>& pens, int pixels, int outline, Vec2 offset,
                   Color color);
    void AddQuad(const Quad& q);

    GlProgram program_;
    GlyphAtlas atlas_;
    bool hasFont_ = false;
    unsigned vao_ = 0, buffer_ = 0, whiteTexture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace platform
