/*
 * Supplies the GLSL text for three programs: lit meshes, blob shadows and interface quads. The two
 * instanced vertex stages are joined at start-up from one shared attribute block and their own
 * bodies, while the other four sources are plain literals. Each vertex stage hands its fragment
 * stage values by name, so an `out` and its matching `in` must change together, in type and in
 * `flat` alike. Attribute locations are a contract with the code that fills the vertex buffers.
 * The exported pointers to the joined texts are set during dynamic initialization, so another
 * file's static initializer may still find them null.
 */
#include "platform/render/ShaderSources.h"

#include <string>
#include <string_view>

namespace platform::shaders {

namespace {

// The instance layout the lit meshes and the blob shadows share (the vertex position, the model matrix
// and the colour), said once so that the two vertex stages cannot drift apart from what the world pass
// uploads.
constexpr std::string_view kInstanceLayout = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
mat4 Model() { return mat4(iModel0, iModel1, iModel2, iModel3); }
)";

// Adds the normal, the normal matrix and the emission at locations 1, 6 to 8 and 10, which the
// shared block leaves free; a location used twice would make two inputs clash. Normals have a
// matrix of their own because uneven scale tilts them the wrong way under the model matrix: a
// slope with normal (1, 1, 0) stretched by 2 along x needs a normal along (1, 2, 0), but the model
// matrix would give (2, 1, 0). The result is not unit length here; the fragment stage normalizes
// it, which interpolation between vertices would require anyway.
const std::string worldVertex = std::string(kInstanceLayout) + R"(
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 10) in vec4 iEmission;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
    vec4 world = Model() * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

const std::string shadowVertex = std::string(kInstanceLayout) + R"(
out vec2 vDisc;
out float vDarkness;
void main() {
    vDisc = aPosition.xz * 2.0;
    vDarkness = iColor.a;
    gl_Position = uViewProjection * (Model() * vec4(aPosition, 1.0));
}
)";

}  // namespace

// Borrows the buffer of `worldVertex` and owns nothing. That holds because the string is const, so
// its buffer never moves, and has static storage, so it lasts until the program's static objects
// are destroyed. A temporary string in its place would leave this pointer dangling as soon as the
// line had run.
const char* const kWorldVertex = worldVertex.c_str();

// Lighting runs on linear values and goes back to the display's curve at the end, so that the lit and
// shaded sides of a bright colour keep its hue. Ambient blends from ground to sky with the normal's
// height, which is what makes shapes read from above; a faint highlight shows their roundness.
const char* const kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform float uOrthographic;
out vec4 fragColor;
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(clamp(c, vec3(0.0), vec3(1.0)), vec3(1.0 / 2.2)); }
void main() {
    vec3 albedo = ToLinear(vColor.rgb);
    vec3 glow = ToLinear(vEmission.rgb);
    if (vEmission.a > 0.5) {
        fragColor = vec4(ToDisplay(albedo + glow), vColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uOrthographic > 0.5 ? -uViewForward : normalize(uEye - vWorld);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(ToLinear(uAmbientGround), ToLinear(uAmbientSky), n.y * 0.5 + 0.5);
    float highlight = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 32.0) * 0.15 * diffuse;
    vec3 light = ToLinear(uLightColor);
    vec3 c = albedo * (ambient + light * diffuse) + light * highlight + glow;
    fragColor = vec4(ToDisplay(c), vColor.a);
}
)";

// Has to stay below `shadowVertex`: globals in one file are initialized from top to bottom, and
// calling c_str() on a string that is not constructed yet is undefined behaviour. The same order
// binds `kWorldVertex` to its own string.
const char* const kShadowVertex = shadowVertex.c_str();

// Full darkness holds out to a quarter of the radius, then fades smoothly to nothing at the rim.
// With a darkness of 0.4, a point at r = 0.625 is halfway through the fade, so its alpha is 0.4 *
// 0.5 = 0.2. Past r = 1 smoothstep stays at 1 and alpha is 0, which keeps the square's corners
// from showing. The output is black with the strength in alpha only, so it needs alpha blending;
// without it the whole square would come out black.
const char* const kShadowFragment = R"(
in vec2 vDisc;
in float vDarkness;
out vec4 fragColor;
void main() {
    float r = length(vDisc);
    fragColor = vec4(0.0, 0.0, 0.0, vDarkness * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

// Maps pixels to clip space with y up, so the origin is the bottom left: on a 1280 x 720 screen
// the point (320, 540) becomes (-0.5, 0.5). Position arrives already rotated while `aLocal` does
// not, so the fragment stage measures distances in the shape's upright frame. The `flat` outputs
// come from one vertex of each triangle, so all corners of a quad must carry equal values. `vUv`
// is interpolated; for icons its x must therefore be the same at every corner, or the icon number
// would change across the quad. Depth is constant, so it cannot order overlapping quads.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vParams;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vHalf = aHalf;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every shape is a signed distance in pixels (negative inside), so edges are antialiased by exactly
// one pixel at any size, outlines are a second threshold and soft shadows a wider one. Icons are drawn
// in a unit square (-1 .. 1, y up) and scaled to the rectangle's smaller side.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uTexture;
out vec4 fragColor;

mat2 Rotation(float degrees) {
    float a = radians(degrees);
    return mat2(cos(a), sin(a), -sin(a), cos(a));
}
float RoundBox(vec2 p, vec2 b, float r) {
    r = min(r, min(b.x, b.y));
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ellipse(vec2 p, vec2 b) {
    float k0 = length(p / b);
    float k1 = length(p / (b * b));
    return k0 < 1e-4 ? -min(b.x, b.y) : k0 * (k0 - 1.0) / k1;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
// A ring piece of radius ra and half thickness rb, open by `sc` = (sin, cos) of half its angle about +y.
float Arc(vec2 p, vec2 sc, float ra, float rb) {
    p.x = abs(p.x);
    return ((sc.y * p.x > sc.x * p.y) ? length(p - sc * ra) : abs(length(p) - ra)) - rb;
}
float Polygon(vec2 p, vec2 v[4], int n) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0;
    for (int i = 0; i < 4; i++) {
        if (i >= n) break;
        int j = i == 0 ? n - 1 : i - 1;
        vec2 e = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) s = -s;
    }
    return s * sqrt(d);
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 v[4] = vec2[4](a, b, c, c);
    return Polygon(p, v, 3);
}
float Quad(vec2 p, vec2 a, vec2 b, vec2 c, vec2 d) {
    vec2 v[4] = vec2[4](a, b, c, d);
    return Polygon(p, v, 4);
}
float Star(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Speaker(vec2 p) {
    float box = RoundBox(p - vec2(-0.6, 0.0), vec2(0.16, 0.24), 0.04);
    float cone = Quad(p, vec2(-0.5, 0.24), vec2(-0.08, 0.62), vec2(-0.08, -0.62), vec2(-0.5, -0.24)) - 0.02;
    return min(box, cone);
}
float Cross(vec2 p, float size, float thickness) {
    return min(Segment(p, vec2(-size), vec2(size)), Segment(p, vec2(-size, size), vec2(size, -size))) - thickness;
}
float Icon(int icon, vec2 p) {
    if (icon == 1) {  // pause
        return min(RoundBox(p - vec2(-0.36, 0.0), vec2(0.16, 0.72), 0.07),
                   RoundBox(p - vec2(0.36, 0.0), vec2(0.16, 0.72), 0.07));
    }
    if (icon == 2) return Triangle(p, vec2(-0.45, 0.75), vec2(-0.45, -0.75), vec2(0.85, 0.0)) - 0.06;  // play
    if (icon == 3) {  // undo: a ring turning back to the left, with its head at the top
        vec2 c = vec2(0.08, -0.12);
        float ring = Arc(Rotation(120.0) * (p - c), vec2(0.866, -0.5), 0.55, 0.13);
        float head = Triangle(p, vec2(-0.5, 0.43), vec2(0.1, 0.82), vec2(0.1, 0.04)) - 0.02;
        return min(ring, head);
    }
    if (icon == 4 || icon == 5) {  // arrows
        if (icon == 5) p.x = -p.x;
        float shaft = RoundBox(p - vec2(0.22, 0.0), vec2(0.55, 0.14), 0.06);
        float head = Triangle(p, vec2(-0.8, 0.0), vec2(-0.12, 0.62), vec2(-0.12, -0.62)) - 0.04;
        return min(shaft, head);
    }
    if (icon == 6) {  // sound on
        vec2 q = p - vec2(-0.02, 0.0);
        q = vec2(-q.y, q.x);
        float waves = min(Arc(q, vec2(0.766, 0.643), 0.4, 0.075), Arc(q, vec2(0.766, 0.643), 0.7, 0.075));
        return min(Speaker(p), waves);
    }
    if (icon == 7) return min(Speaker(p), Cross(p - vec2(0.48, 0.0), 0.26, 0.08));  // sound off
    if (icon == 8) {  // lock
        float body = RoundBox(p - vec2(0.0, -0.3), vec2(0.62, 0.46), 0.12);
        vec2 q = p - vec2(0.0, 0.2);
        float shackle = min(Arc(q, vec2(1.0, 0.0), 0.36, 0.11),
                            Segment(vec2(abs(q.x), q.y), vec2(0.36, 0.0), vec2(0.36, -0.3)) - 0.11);
        float hole = min(length(p - vec2(0.0, -0.2)) - 0.12, RoundBox(p - vec2(0.0, -0.4), vec2(0.05, 0.16), 0.03));
        return min(max(body, -hole), shackle);
    }
    if (icon == 9) {  // home
        float roof = Triangle(p, vec2(-0.9, 0.05), vec2(0.9, 0.05), vec2(0.0, 0.85)) - 0.04;
        float body = RoundBox(p - vec2(0.0, -0.38), vec2(0.58, 0.46), 0.04);
        float door = RoundBox(p - vec2(0.0, -0.55), vec2(0.17, 0.32), 0.03);
        return max(min(roof, body), -door);
    }
    if (icon == 10) return Cross(p, 0.6, 0.15);  // close
    if (icon == 11) {  // check
        return min(Segment(p, vec2(-0.65, 0.02), vec2(-0.2, -0.45)), Segment(p, vec2(-0.2, -0.45), vec2(0.7, 0.52))) - 0.14;
    }
    if (icon == 12) {  // hand, pointing up
        float finger = Segment(p, vec2(-0.14, 0.0), vec2(-0.14, 0.76)) - 0.15;
        float palm = RoundBox(p - vec2(0.08, -0.4), vec2(0.42, 0.4), 0.2);
        float knuckles = min(length(p - vec2(0.13, -0.04)) - 0.14, length(p - vec2(0.37, -0.08)) - 0.13);
        float thumb = Segment(p, vec2(-0.3, -0.32), vec2(-0.6, -0.02)) - 0.12;
        return min(min(finger, palm), min(knuckles, thumb));
    }
    return 1e9;
}
float Distance(int kind, vec2 p, vec2 halfSize) {
    if (kind == 1) return Ellipse(p, halfSize);
    float s = min(halfSize.x, halfSize.y);
    if (kind == 2) return Star(p / s + vec2(0.0, 0.095), 1.0, 0.45) * s;
    if (kind == 3) return Icon(int(vUv.x + 0.5), p / s) * s;
    return RoundBox(p, halfSize, vParams.y);
}
void main() {
    int kind = int(vParams.x + 0.5);
    if (kind == 4) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
        return;
    }
    if (kind == 5) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    float d = Distance(kind, vLocal, vHalf);
    float soft = max(vParams.w, 0.5);
    vec4 fill = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(-soft, soft, d)));
    if (vParams.z > 0.0) {
        // The outline is a band around the shape, never under it: a see-through fill shows what lies
        // behind the shape, not the outline's colour.
        float band = (1.0 - smoothstep(-soft, soft, d - vParams.z)) * smoothstep(-soft, soft, d);
        vec4 edge = vec4(vOutline.rgb, vOutline.a * band);
        float a = fill.a + edge.a * (1.0 - fill.a);
        vec3 rgb = a > 0.0 ? (fill.rgb * fill.a + edge.rgb * edge.a * (1.0 - fill.a)) / a : fill.rgb;
        fill = vec4(rgb, a);
    }
    if (fill.a <= 0.0) discard;
    fragColor = fill;
}
)";

}  // namespace platform::shaders
