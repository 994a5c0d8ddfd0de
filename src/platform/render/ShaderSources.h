#pragma once
// The renderer's GLSL bodies (no #version line: GlProgram::Header adds the one the context needs).
// They stay inside what GLSL ES 3.00 offers, so a phone build runs the same shaders.

namespace platform::shaders {

/// Instanced lit meshes. Attributes: 0 position, 1 normal, 2-5 model matrix, 6-8 normal matrix,
/// 9 colour, 10 emission (rgb) and unlit flag (a).
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
/// Instanced blob shadows on the unit plane: same instance layout, colour alpha is the darkness.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Interface quads: 0 position (pixels), 1 local position from the shape's centre (pixels, before
/// rotation), 2 half size, 3 colour, 4 outline colour, 5 params (kind, corner radius, outline width,
/// edge softness), 6 texture coordinates (the icon number for icons).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Interface shape kinds as the shader reads them from params.x.
constexpr int kUiRoundedRect = 0, kUiEllipse = 1, kUiStar = 2, kUiIcon = 3, kUiGlyph = 4, kUiTexture = 5;

}  // namespace platform::shaders
