/*
 * Keeps the GLSL ES 3.00 sources as strings and joins them into named vertex and fragment pairs.
 * Surfaces come in a full version, lit and shadowed per pixel, and a simple one, lit per vertex;
 * both share one block of inputs and can be built with an alpha test. Depth, particle and stretch
 * programs complete the set that all() returns. Attribute locations and uniform names are the
 * contract with the code that feeds these programs, so a change to either has to be made on both
 * sides.
 */
#include "platform/render/Shaders.h"

namespace eng::shaders {

namespace {

// The instanced surface's inputs, the same for the full and the low-cost programs: a mesh's
// vertex, then its instance's model matrix and tint.
const char* kSurfaceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;

uniform mat4 uViewProj;
)";

// Colours are stored as display values; lighting is done on squares of them (a cheap gamma 2) so
// falloff and shadow edges look natural, then turned back with sqrt.
const char* kSurfaceVertex = R"(uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vShadow;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix is the inverse transpose times the determinant: the same normal direction
  // under any scale, for three cross products instead of a matrix inverse per vertex.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  vec3 n = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
  n *= sign(dot(c0, cross(c1, c2)));
  n = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
  vWorld = world.xyz;
  vNormal = n;
  vColor = aColor * aTint;
  vUv = aUv;
  // Sampling the shadow map a little off the surface keeps lit faces free of self-shadowing.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
  gl_Position = uViewProj * world;
}
)";

// Only light 0 looks at the shadow map, so the caster has to be first in the light arrays. Points
// outside the map count as lit. Strength scales the darkening: at 0.7 with a quarter of the
// samples lit, the light keeps 1 - 0.7 * 0.75 = 0.475. Light directions point the way the light
// travels, hence the minus sign. Fog is mixed in after the square root, so uFogColor is a display
// value and must not be squared, unlike the ambient and light colours.
const char* kSurfaceFragment = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vShadow;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform bool uLit;
uniform bool uBlended;
uniform bool uShadows;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 fragColor;

float shadowAt(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four bilinear comparisons (hardware PCF) in a 2x2 pattern: a soft 4x4 texel edge.
  vec2 o = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
  return s * 0.25;
}

void main() {
  vec4 base = texture(uTexture, vUv) * vColor * uColor;
#ifdef ALPHA_TEST
  if (base.a < 0.004) discard;
#endif
  vec3 albedo = base.rgb * base.rgb;
  vec3 color = albedo;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 direct = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
      if (i >= uLightCount) break;
      float ndl = max(dot(n, -uLightDir[i]), 0.0);
      float lit = 1.0;
      if (i == 0 && uShadows && ndl > 0.0) lit = 1.0 - uShadowStrength * (1.0 - shadowAt(vShadow));
      direct += uLightColor[i] * ndl * lit;
    }
    color = albedo * (ambient + direct);
  }
  vec3 outColor = sqrt(max(color, vec3(0.0)));
  float fog = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  outColor = mix(outColor, uFogColor, fog);
  fragColor = vec4(outColor, uBlended ? base.a : 1.0);
}
)";

// The low-cost surface: the same light and fog worked out per vertex (the meshes are low-poly with
// flat faces, so it looks nearly the same), no shadow lookups; the fragment only multiplies.
const char* kSimpleVertex = R"(uniform bool uLit;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPos;
uniform vec2 uFogRange;

out vec4 vColor;
out vec2 vUv;
out vec3 vLight;
out float vFog;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 light = vec3(1.0);
  if (uLit) {
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
    n *= sign(dot(c0, cross(c1, c2)));
    n = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    // A face seen from behind (double-sided leaves, planes) is lit as its front.
    if (dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
    light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < 4; ++i) {
      if (i >= uLightCount) break;
      light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
    }
    // Lighting is on squares of colours (see the full surface): sqrt(albedo * light) is
    // colour * sqrt(light), so the root is taken here, once a vertex.
    light = sqrt(light);
  }
  vColor = aColor * aTint;
  vUv = aUv;
  vLight = light;
  vFog = clamp((distance(world.xyz, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProj * world;
}
)";

// vLight already holds the square root of the light, so it multiplies display colours directly.
// With a colour of 0.5 and light 0.25, vLight is 0.5 and the result 0.25, the same as sqrt(0.5 *
// 0.5 * 0.25) in the full surface. Squaring the colour here as well would darken everything.
const char* kSimpleFragment = R"(
precision mediump float;

in vec4 vColor;
in vec2 vUv;
in vec3 vLight;
in float vFog;

uniform sampler2D uTexture;
uniform bool uTextured;  // false: the plain white texture, not sampled
uniform vec4 uColor;
uniform bool uBlended;
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
  vec4 base = vColor * uColor;
  if (uTextured) base *= texture(uTexture, vUv);
#ifdef ALPHA_TEST
  if (base.a < 0.004) discard;
#endif
  fragColor = vec4(mix(base.rgb * vLight, uFogColor, vFog), uBlended ? base.a : 1.0);
}
)";

// Position and model matrix sit at the same locations as in the surface inputs, so the same vertex
// and instance layout can feed both. Normals, colours, UVs and tint are not read.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uViewProj;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Nothing to output: the depth value is written by the fixed pipeline, but an ES program still
// needs a fragment stage to link.
const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Locations 4 and 5 mean something else here than in the surface programs: centre with size in w,
// then colour. A billboard is spread along the camera's right and up vectors and ignores the
// mesh's z; a cube keeps its world-aligned axes. Cube faces get a fixed shade instead of scene
// lighting: under a light pointing straight down the top gets 0.65 + 0.35 + 0.1 = 1.1 and the
// bottom 0.65 - 0.1 = 0.55.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aCenterSize;
layout(location = 5) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform bool uBillboard;
uniform vec3 uLightDir;

out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;

void main() {
  vec3 offset = uBillboard ? (uCameraRight * aPosition.x + uCameraUp * aPosition.y) : aPosition;
  vec3 world = aCenterSize.xyz + offset * aCenterSize.w;
  float shade = uBillboard ? 1.0 : 0.65 + 0.35 * max(dot(aNormal, -uLightDir), 0.0) + 0.1 * aNormal.y;
  vColor = vec4(aColor.rgb * shade, aColor.a);
  vUv = aUv;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The dot is cut from its quad by distance from the centre: full alpha up to 0.55 of the half
// width, half at 0.775, none from 1.0, so the corners are discarded. Fog changes only the colour
// and leaves alpha alone, so a faded particle stays faded in fog.
const char* kParticleFragment = R"(
precision highp float;

in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;

uniform bool uBillboard;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 fragColor;

void main() {
  float a = vColor.a;
  if (uBillboard) a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
  if (a < 0.004) discard;
  float fog = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), a);
}
)";

// The scene's target stretched over the screen: one triangle that covers it, filtered bilinearly.
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give vUv (0,0), (2,0) and (0,2), which are clip corners (-1,-1), (3,-1)
// and (-1,3). Clipping leaves the screen with vUv running 0..1, and no vertex buffer is needed.
// Alpha is forced to 1 whatever the target holds.
const char* kStretchFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";

// The version directive must be the very first thing in a shader, so defines go after it and the
// source, which may open with a line break, comes last.
std::string header(const char* defines = "") { return std::string("#version 300 es\n") + defines; }

}  // namespace

// Alpha testing is a compile-time variant because a discard in the shader can cost the GPU its
// early depth test; opaque surfaces are built without one.
Program surface(bool alphaTest, bool simple) {
  const char* def = alphaTest ? "#define ALPHA_TEST 1\n" : "";
  std::string name = std::string(simple ? "surface_simple" : "surface") + (alphaTest ? "_alpha_test" : "");
  // The shared inputs must come before the vertex body, which uses aModel0 and uViewProj without
  // declaring them.
  if (simple) return {std::move(name), header(def) + kSurfaceInputs + kSimpleVertex, header(def) + kSimpleFragment};
  return {std::move(name), header(def) + kSurfaceInputs + kSurfaceVertex, header(def) + kSurfaceFragment};
}

Program depth() { return {"depth", header() + kDepthVertex, header() + kDepthFragment}; }

Program particles() { return {"particles", header() + kParticleVertex, header() + kParticleFragment}; }

Program stretch() { return {"stretch", header() + kStretchVertex, header() + kStretchFragment}; }

// All four surface combinations, then the single-variant programs. A new program or variant has to
// be added here by hand.
std::vector<Program> all() {
  return {surface(false), surface(true), surface(false, true), surface(true, true), depth(), particles(), stretch()};
}

}  // namespace eng::shaders
