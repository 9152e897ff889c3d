// Lit in linear light: albedo x (hemispheric ambient x ambient occlusion + sun x N.L x sun visibility
// + point lights) + a Blinn-Phong highlight of the sun + emission, then linear fog, then back to sRGB.
// The driver builds one program for each set of the features below a material uses (a software
// renderer pays for every branch it does not take): TEXTURED, NORMAL_MAP, SPECULAR, LIT, and
// POINT_LIGHTS, the number of point lights the pass has (rounded up to 1, 2 or 4; unused ones black).
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec2 vLight;  // x ambient occlusion, y sun visibility
#ifdef TEXTURED
uniform sampler2D uMainTex;  // sRGB: sampled as linear
#endif
#ifdef NORMAL_MAP
uniform sampler2D uBumpMap;  // tangent-space normals
#endif
uniform vec4 uColor;     // linear
uniform vec3 uEmission;  // linear
uniform vec2 uSpecular;  // strength, exponent
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec4 uFog;  // start, end, on, 1 for additive surfaces (they fade to black)
uniform vec3 uFogColor;
#ifdef POINT_LIGHTS
uniform vec4 uPointPlace[POINT_LIGHTS];  // position, 1 / range squared
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
out vec4 fragColor;

// Back from linear light with the 2.2 power, to within 1.5 in 255: a square root and three multiply-adds
// rather than a logarithm and an exponential for each channel.
vec3 Encoded(vec3 linear) {
    vec3 x = max(linear, vec3(0.0));
    return sqrt(x) * (1.22 + 0.136 * x) - 0.356 * x;
}

#ifdef LIT
vec3 SurfaceNormal() {
    vec3 n = normalize(vNormal);
#ifdef NORMAL_MAP
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 bump = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
    n = normalize(t * bump.x + b * bump.y + n * bump.z);
#endif
    return n;
}

vec3 Lit(vec3 albedo) {
    vec3 n = SurfaceNormal();
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * vLight.x;
    float sun = max(dot(n, uToSun), 0.0) * vLight.y;
    light += uSunColor * sun;
#ifdef POINT_LIGHTS
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPlace[i].xyz - vWorld;
        float squared = dot(toLight, toLight);
        float near = max(1.0 - squared * uPointPlace[i].w, 0.0);
        light += uPointColor[i] * (near * near * max(dot(n, toLight), 0.0) * inversesqrt(max(squared, 1e-4)));
    }
#endif
    vec3 rgb = albedo * light;
#ifdef SPECULAR
    vec3 halfway = normalize(uToSun + normalize(uEye - vWorld));
    rgb += uSunColor * (uSpecular.x * sun * pow(max(dot(n, halfway), 0.0), uSpecular.y));
#endif
    return rgb;
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = texture(uMainTex, vUv) * uColor;
#else
    vec4 base = uColor;
#endif
#ifdef LIT
    vec3 rgb = Lit(base.rgb) + uEmission;
#else
    vec3 rgb = base.rgb + uEmission;
#endif
    float fog = uFog.z * clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor * (1.0 - uFog.w), fog);
    fragColor = vec4(Encoded(rgb), base.a);
}
