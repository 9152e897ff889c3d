// The world's meshes. The model matrix and the probe light are attributes: per instance from a
// buffer when drawn instanced, else one constant value for the whole draw.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
layout(location = 4) in vec2 aLight;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;
layout(location = 9) in vec2 aProbe;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
uniform float uBaked;  // 1: the vertices' baked light counts
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
out vec2 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactors of the model's linear part are its inverse transpose times its determinant: they
    // carry normals through any scale; the determinant's sign undoes a mirror.
    vec3 c0 = cross(m[1], m[2]);
    float mirror = dot(m[0], c0) < 0.0 ? -1.0 : 1.0;
    mat3 cofactors = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1]));
    vWorld = world.xyz;
    vNormal = cofactors * aNormal * mirror;
    vTangent = vec4(m * aTangent.xyz, aTangent.w * mirror);
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vLight = mix(vec2(1.0), aLight, uBaked) * aProbe;
    gl_Position = uViewProjection * world;
}
