/*
 * Holds the GLSL bodies and joins each to its header lines before compilation. A vertex body and
 * its fragment body are linked through outputs and inputs of the same name, so both must be
 * changed together. Attribute locations are likewise shared with the code that lays out the vertex
 * buffers, and settings packed into vectors rely on the caller filling the components in the
 * expected order.
 */
#include "platform/render/gl/GlShaderSources.h"

namespace cd {

std::string GlShaderSources::Prefixed(const char* body, Stage stage, bool es) {
    // GLSL allows only blanks and comments before the version line, so it goes first and the
    // bodies carry none.
    std::string source = es ? "#version 300 es\n" : "#version 330 core\n";
    // ES fragment shaders have no default precision for float or sampler2DShadow, and would not
    // compile without these lines. Vertex shaders already have one for float.
    if (es && stage == Stage::Fragment)
        source += "precision highp float;\nprecision highp sampler2DShadow;\n";
    return source + body;
}

// The UV transforms hold the scale in xy and the offset in zw: with (2, 2, 0.5, 0), the coordinate
// (0.25, 1) becomes (1, 2). Normals get their own matrix because uneven scaling in uModel would
// tilt them. The shadow position is passed on undivided; Lit divides by w.
const char* const GlShaderSources::kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform vec4 uDecalUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vDecalUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vDecalUv = aUv * uDecalUvTransform.xy + uDecalUvTransform.zw;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Lit returns 1 outside the shadow map, so distant ground stays sunlit. Its depth bias grows from
// 0.0008 facing the sun to 0.0033 edge-on, to stop surfaces shadowing themselves. Soft shadows
// average four lookups: if three report light, lit is 0.75, and strength 0.8 turns that into 0.8.
// Faces turned from the sun skip the lookup, as their diffuse and shine are zero anyway. Fog from
// 10 to 50 is half strength at distance 30; the 0.001 floor avoids dividing by zero when start
// equals end.
const char* const GlShaderSources::kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vDecalUv;
in vec4 vShadow;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uDecal;
uniform vec4 uColor;
uniform vec4 uPearlescent;  // colour, strength
uniform vec4 uDecalColor;   // colour, strength
uniform vec2 uPaint;        // pearlescent on; decal 0 none, 1 by its alpha, 2 by its brightness
uniform vec3 uEmission;
uniform float uUnlit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;     // start, end, on
uniform vec3 uShadow;  // kind (0 none, 1 hard, 2 soft), strength, texel size

float Lit(vec3 n) {
    if (uShadow.x < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, uSunDirection), 0.0);
    p.z -= 0.0008 + 0.0025 * slope;
    float lit;
    if (uShadow.x < 1.5) {
        lit = texture(uShadowMap, p);
    } else {
        float t = uShadow.z;
        lit = 0.25 * (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                      texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0)));
    }
    return mix(1.0, lit, uShadow.y);
}

void main() {
    vec4 albedo = uColor * texture(uMainTex, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uEye - vWorld);
    // Car paint, skipped by ordinary materials: the pearl shows where the body turns from the eye.
    if (uPaint.x > 0.5) {
        float edge = 1.0 - max(dot(n, toEye), 0.0);
        albedo.rgb = mix(albedo.rgb, uPearlescent.rgb, edge * edge * uPearlescent.a);
    }
    if (uPaint.y > 0.5) {
        vec4 decal = texture(uDecal, vDecalUv);
        float cover = uPaint.y < 1.5 ? decal.a : dot(decal.rgb, vec3(0.299, 0.587, 0.114));
        albedo.rgb = mix(albedo.rgb, uDecalColor.rgb, cover * uDecalColor.a);
    }
    vec3 color = albedo.rgb;
    if (uUnlit < 0.5) {
        float diffuse = max(dot(n, uSunDirection), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 halfway = normalize(toEye + uSunDirection);
        float shine = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * 0.2 : 0.0;
        float lit = diffuse > 0.0 ? Lit(n) : 1.0;
        color = albedo.rgb * (ambient + uSunColor * diffuse * lit) + uSunColor * shine * lit;
    }
    color += uEmission;
    float fog = uFog.z * clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), albedo.a);
}
)";

// The result has to match uShadowMatrix times uModel in the lit shader, or shadows drift away from
// their casters.
const char* const GlShaderSources::kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() {
    gl_Position = uLightModel * vec4(aPosition, 1.0);
}
)";

// GlShadowMap's framebuffer has no colour attachment, so there this output is dropped and only
// depth is kept.
const char* const GlShaderSources::kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// One triangle over the whole viewport; the view ray of each pixel picks the sky's colour.
const char* const GlShaderSources::kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojecting the pixel at the near and far planes gives the view direction without needing the
// eye position. The square root makes the horizon colour fade fast: at dir.y 0.25 the mix is
// already half sky. The ground colour is reached in full at dir.y -0.25. Both branches give the
// horizon colour at 0, so there is no seam.
const char* const GlShaderSources::kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 color;
    if (dir.y >= 0.0)
        color = mix(uHorizonColor, uSkyColor, pow(dir.y, 0.5));
    else
        color = mix(uHorizonColor, uGroundColor, pow(min(-dir.y * 4.0, 1.0), 0.6));
    float sun = max(dot(dir, uSunDirection), 0.0);
    color += uSunColor * (pow(sun, 900.0) * 3.0 + pow(sun, 10.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// Lines, particles and blob shadows: coloured vertices, optionally shaped into a soft disc.
const char* const GlShaderSources::kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The distance r is 0 at the quad's centre and 1 at the middle of its sides. A soft disc keeps
// full alpha out to 0.45 and is down to half at 0.725; a blob starts fading at 0.15. Mixing in the
// fog colour would make additive sprites and blob shadows show up as fog-coloured patches, so
// those fade out instead.
const char* const GlShaderSources::kColorFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
out vec4 fragColor;
uniform float uShape;     // 0 flat, 1 soft disc, 2 blob shadow
uniform float uAdditive;  // 1: fog fades it to nothing instead of to the fog colour
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
void main() {
    vec4 c = vColor;
    if (uShape > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(uShape > 1.5 ? 0.15 : 0.45, 1.0, r);
    }
    float fog = uFog.z * clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    if (uAdditive > 0.5 || uShape > 1.5)
        fragColor = vec4(c.rgb * (1.0 - fog), c.a * (1.0 - fog));
    else
        fragColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
}
)";

// The game's UI in screen pixels (y down). Text samples the font atlas's distance field, images
// their texture; both are read so that the derivatives stay defined for every fragment.
const char* const GlShaderSources::kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A field value of 0.5 is the glyph's outline, and fwidth fits the soft edge to the screen scale:
// a change of 0.1 per pixel gives an edge of 0.075, so coverage rises between 0.425 and 0.575. The
// floor keeps the two smoothstep limits apart where the field is flat.
const char* const GlShaderSources::kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vText;
out vec4 fragColor;
uniform sampler2D uImage;
uniform sampler2D uFont;
void main() {
    vec4 image = texture(uImage, vUv);
    float field = texture(uFont, vUv).r;
    float edge = max(fwidth(field) * 0.75, 0.001);
    float coverage = smoothstep(0.5 - edge, 0.5 + edge, field);
    fragColor = vText > 0.5 ? vec4(vColor.rgb, vColor.a * coverage) : image * vColor;
}
)";

}  // namespace cd
