/*
 * Turns the command list into textured triangles and draws them with one shader. Each Draw
 * rebuilds the vertices and batches from nothing: every command first selects a batch, then
 * appends quads to it, and the whole buffer is uploaded once before the batches are drawn in
 * order. The glyph atlas stays on unit 0 while unit 1 changes with the batch, which lets shapes
 * and text share a draw. Init must have succeeded before Draw is called.
 */
#include "platform/render/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "platform/render/ShaderSources.h"
#include "platform/render/TextLayout.h"

namespace platform {
namespace {

constexpr float kEdge = 0.5f;  // half a pixel either side of a shape's edge: one pixel of antialiasing

// How far shadows fall and how soft they are, as parts of the element's smaller side (text: of its size).
constexpr float kShadowDrop = 0.06f, kShadowBlur = 0.08f, kShadowAlpha = 0.3f;
constexpr float kTextShadowDrop = 0.06f, kTextShadowAlpha = 0.45f;

int KindOf(UiShape shape) {
    switch (shape) {
        case UiShape::Circle:
            return shaders::kUiEllipse;
        case UiShape::Star:
            return shaders::kUiStar;
        case UiShape::Icon:
            return shaders::kUiIcon;
        // AddShape passes a zero radius for everything but RoundedRect, so other shapes landing
        // here get square corners.
        default:
            return shaders::kUiRoundedRect;
    }
}

void Copy(const Color& c, float* out) { out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a; }

}  // namespace

// GL ignores the name 0, so this also works after an Init that stopped early. The context must
// still be current.
UiPass::~UiPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &whiteTexture_);
}

bool UiPass::Init() {
    if (!program_.Build("interface", shaders::kUiVertex, shaders::kUiFragment)) return false;
    // A missing font does not fail Init; Build then leaves out the text commands.
    hasFont_ = atlas_.Init();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    struct Attribute {
        int size;
        size_t offset;
    };
    // The index in this array is the attribute location, so the order must match the list in
    // ShaderSources.h.
    const Attribute attributes[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, local)},
                                    {2, offsetof(Vertex, half)},     {4, offsetof(Vertex, color)},
                                    {4, offsetof(Vertex, outline)},  {4, offsetof(Vertex, params)},
                                    {2, offsetof(Vertex, uv)}};
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        // The pointer call records the buffer bound at that moment in the vertex array, so both
        // must be bound before this loop.
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    // Unit 1 always holds a texture, so the shader never samples an unbound unit.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only one level uploaded, the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // glUniform writes to the program in use. The sampler units stay stored in it, so Draw need
    // not set them again.
    program_.Use();
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glUniform1i(program_.Uniform("uTexture"), 1);
    return true;
}

// ---------------------------------------------------------------- building the vertices

void UiPass::Build(const std::vector<UiDrawCommand>& commands) {
    vertices_.clear();
    batches_.clear();
    // Comes before any of this list's glyphs are looked up.
    if (hasFont_) atlas_.BeginFrame();
    for (const UiDrawCommand& c : commands) {
        switch (c.shape) {
            case UiShape::Text:
                if (hasFont_ && !c.text.empty()) AddText(c);
                break;
            case UiShape::Texture:
                if (c.texture) AddTexture(c);
                break;
            default:
                AddShape(c);
                break;
        }
    }
}

// Makes the last batch fit this command, opening a new one when the texture or clip differs. Only
// the last batch is compared, because joining an earlier one would break list order: textures A,
// B, A give three batches.
void UiPass::Select(const UiDrawCommand& command, unsigned texture) {
    auto same = [&](const Batch& b) {
        if (b.texture != texture || b.clip != command.clip) return false;
        return !b.clip || (b.clipMin == command.clipMin && b.clipMax == command.clipMax);
    };
    if (!batches_.empty() && same(batches_.back())) return;
    Batch b;
    b.first = static_cast<int>(vertices_.size());
    b.texture = texture;
    b.clip = command.clip;
    b.clipMin = command.clipMin;
    b.clipMax = command.clipMax;
    batches_.push_back(b);
}

void UiPass::AddShape(const UiDrawCommand& c) {
    // Runs before the size check, so an empty shape can leave a batch with no vertices, which Draw
    // skips.
    Select(c, whiteTexture_);
    const Vec2 centre = (c.min + c.max) * 0.5f;
    // The absolute value accepts a rectangle whose min and max are swapped.
    const Vec2 half{std::fabs(c.max.x - c.min.x) * 0.5f, std::fabs(c.max.y - c.min.y) * 0.5f};
    if (half.x <= 0 || half.y <= 0) return;
    const float side = 2 * std::min(half.x, half.y);
    const int kind = KindOf(c.shape);
    const float radius = c.shape == UiShape::RoundedRect ? std::max(0.0f, c.cornerRadius) : 0.0f;
    const float icon = static_cast<float>(static_cast<int>(c.icon));
    const float outline = std::max(0.0f, c.outlineWidth);
    if (c.shadow) {
        // The two-pixel floors keep shadows of small elements visible: a side of 100 gives blur 8
        // and drop 6, a side of 20 gives 2 and 2.
        const float blur = std::max(2.0f, kShadowBlur * side);
        Quad s;
        s.centre = centre + Vec2{0, -std::max(2.0f, kShadowDrop * side)};
        // The quad reaches past the shape so that the soft edge is not cut off.
        s.extent = half + Vec2{blur + outline + 1, blur + outline + 1};
        // The shadow is cast by the shape together with its outline, so its size and corner radius
        // grow by the outline width.
        s.shapeHalf = half + Vec2{outline, outline};
        s.rotationDegrees = c.rotationDegrees;
        s.color = {0, 0, 0, kShadowAlpha * c.color.a};
        s.kind = kind, s.radius = radius + outline, s.softness = blur;
        s.uv0 = {icon, 0};
        AddQuad(s);
    }
    Quad q;
    q.centre = centre;
    // Room for the outline, the soft edge and a spare pixel: an outline of 3 widens the quad by
    // 4.5 on each side.
    q.extent = half + Vec2{outline + kEdge + 1, outline + kEdge + 1};
    q.shapeHalf = half;
    q.rotationDegrees = c.rotationDegrees;
    q.color = c.color;
    q.outline = c.outlineColor;
    q.kind = kind, q.radius = radius, q.outlineWidth = outline, q.softness = kEdge;
    q.uv0 = {icon, 0};
    AddQuad(q);
}

void UiPass::AddTexture(const UiDrawCommand& c) {
    Select(c, c.texture);
    Quad q;
    q.centre = (c.min + c.max) * 0.5f;
    q.extent = q.shapeHalf = (c.max - c.min) * 0.5f;
    q.rotationDegrees = c.rotationDegrees;
    q.color = c.color;
    q.kind = shaders::kUiTexture;
    // A texture's first row is the top of its picture, as pictures are uploaded.
    q.uv0 = {0, 0};
    q.uv1 = {1, 1};
    AddQuad(q);
}

void UiPass::AddText(const UiDrawCommand& c) {
    Select(c, whiteTexture_);
    const int pixels = GlyphAtlas::PixelsFor(c.fontSize);
    // The pens are laid out once and shared by all layers, so shadow, outline and letters line up.
    const std::vector<TextLayout::Pen> pens = TextLayout::Layout(atlas_, c);
    // Back to front: the shadow, the outline, then the letters themselves.
    if (c.shadow) {
        // Rounded to whole pixels so the shadow stays on the pixel grid: at size 48, 2.88 becomes
        // 3.
        float drop = std::max(1.0f, std::round(kTextShadowDrop * static_cast<float>(pixels)));
        AddGlyphs(pens, pixels, 0, {drop, -drop}, {0, 0, 0, kTextShadowAlpha * c.color.a});
    }
    // The atlas takes whole-pixel outlines, so a width under 0.5 draws none.
    const int outline = static_cast<int>(std::lround(c.outlineWidth));
    if (outline > 0) AddGlyphs(pens, pixels, outline, {0, 0}, c.outlineColor);
    AddGlyphs(pens, pixels, 0, {0, 0}, c.color);
}

void UiPass::AddGlyphs(const std::vector<TextLayout::Pen>& pens, int pixels, int outline, Vec2 offset,
                       Color color) {
    for (const TextLayout::Pen& pen : pens) {
        const GlyphAtlas::Glyph& g = atlas_.Get(pen.codepoint, pixels, outline);
        if (!g.ok || g.width == 0) continue;
        Quad q;
        q.extent = q.shapeHalf = {g.width * 0.5f, g.height * 0.5f};
        // The glyph's left and top lead from the pen to the bitmap's top-left corner, y up. Pen
        // (100, 50), left 2, top 20 and size 10 x 24 put the centre at (107, 58).
        q.centre = Vec2{static_cast<float>(pen.x + g.left), static_cast<float>(pen.y + g.top)} +
                   Vec2{q.extent.x, -q.extent.y} + offset;
        q.color = color;
        q.kind = shaders::kUiGlyph;
        q.uv0 = {g.u0, g.v0};
        q.uv1 = {g.u1, g.v1};
        AddQuad(q);
    }
}

// Appends two triangles to the last batch, so Select must have run first. Positions are rotated
// about the centre, but the local coordinates are not, which lets the shader measure the shape
// along its own axes.
void UiPass::AddQuad(const Quad& q) {
    const float a = q.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    auto corner = [&](float sx, float sy) {
        Vertex v{};
        Vec2 local{sx * q.extent.x, sy * q.extent.y};
        v.position[0] = q.centre.x + local.x * cs - local.y * sn;
        v.position[1] = q.centre.y + local.x * sn + local.y * cs;
        v.local[0] = local.x, v.local[1] = local.y;
        v.half[0] = q.shapeHalf.x, v.half[1] = q.shapeHalf.y;
        Copy(q.color, v.color);
        Copy(q.outline, v.outline);
        v.params[0] = static_cast<float>(q.kind), v.params[1] = q.radius, v.params[2] = q.outlineWidth,
        v.params[3] = q.softness;
        bool textured = q.kind == shaders::kUiGlyph || q.kind == shaders::kUiTexture;
        // Glyphs and textures spread uv0 to uv1 across the quad, with uv0 at the top left. Other
        // kinds give every corner uv0, so the icon number stays constant over the quad.
        v.uv[0] = textured ? (sx < 0 ? q.uv0.x : q.uv1.x) : q.uv0.x;
        v.uv[1] = textured ? (sy > 0 ? q.uv0.y : q.uv1.y) : q.uv0.y;
        return v;
    };
    const Vertex bl = corner(-1, -1), br = corner(1, -1), tr = corner(1, 1), tl = corner(-1, 1);
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    batches_.back().count += 6;
}

// ---------------------------------------------------------------- drawing

void UiPass::Draw(const std::vector<UiDrawCommand>& commands, int width, int height, int& drawCalls) {
    if (commands.empty()) return;
    Build(commands);
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha adds up as coverage: 0.5 over 0.5 leaves 0.75
    // instead of 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21.
            // Sorting the corners first avoids a negative size, which glScissor rejects.
            int x0 = static_cast<int>(std::floor(std::min(b.clipMin.x, b.clipMax.x)));
            int y0 = static_cast<int>(std::floor(std::min(b.clipMin.y, b.clipMax.y)));
            int x1 = static_cast<int>(std::ceil(std::max(b.clipMin.x, b.clipMax.x)));
            int y1 = static_cast<int>(std::ceil(std::max(b.clipMin.y, b.clipMax.y)));
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            // Otherwise the scissor of an earlier batch would still cut this one.
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls;
    }
    // Later texture binds would otherwise land on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace platform
