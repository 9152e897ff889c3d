precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec4 base = texture(uMainTex, vUv) * uColor;
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    vec3 rgb = mix(base.rgb, base.rgb * (uAmbient + uLightColor * diffuse), uLit);
    float distanceToCamera = distance(vWorld, uCameraPos);
    float fog = uFog.z * clamp((distanceToCamera - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
}
