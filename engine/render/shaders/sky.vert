// The sky: a dome of unit directions around the eye whose colour is worked out per vertex (the
// gradient, the haze, the sun's glow and the clouds), so that each pixel of it costs no more than a
// flat colour; and with SUN, a square towards the sun that carries its disc. Both are drawn at the far
// plane, so the sky shows wherever nothing else was drawn.
layout(location = 0) in vec3 aPosition;  // the dome's direction; the sun square's corner in -1..1
uniform mat4 uViewProjection;            // without the eye's position
uniform vec3 uToSun;
uniform vec3 uSunColor;
#ifdef SUN
uniform float uSunSize;  // half the square's size, as a tangent
out vec2 vCorner;
#else
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uGlow;
uniform vec4 uClouds;  // cover, drift x, drift z, on
uniform vec3 uCloudColor;
uniform vec4 uFog;  // on, how far up the horizon it reaches
uniform vec3 uFogColor;
uniform sampler2D uCloudTex;  // noise in alpha
out vec3 vColor;
#endif

#ifndef SUN
// How much cloud there is along `d`: a tiling noise on a plane high above, thinned to the cover and
// gone near the horizon.
float Cloud(vec3 d) {
    vec2 plane = d.xz / (max(d.y, 0.0) + 0.1) * 0.22 + uClouds.yz;
    float n = textureLod(uCloudTex, plane, 0.0).a;
    return smoothstep(1.0 - uClouds.x, 1.25 - uClouds.x, n) * smoothstep(0.0, 0.15, d.y) * uClouds.w;
}
#endif

void main() {
#ifdef SUN
    vec3 side = normalize(cross(abs(uToSun.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), uToSun));
    vec3 up = cross(uToSun, side);
    vCorner = aPosition.xy;
    vec3 d = uToSun + (side * aPosition.x + up * aPosition.y) * uSunSize;
#else
    vec3 d = aPosition;
    float up = d.y;
    vec3 sky = up > 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uGround, min(-up * 6.0, 1.0));
    float toSun = max(dot(d, uToSun), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    sky += uSunColor * (uGlow * glow * glow * glow);  // toSun to the 48th
    float cloud = Cloud(d);
    vec3 lit = min(uCloudColor * (0.8 + 0.2 * cloud) + uSunColor * (0.12 * toSun), vec3(1.0));
    sky = mix(sky, lit, cloud * 0.92);
    if (uFog.x > 0.5) sky = mix(sky, uFogColor, (1.0 - smoothstep(0.0, uFog.y, abs(up))) * 0.85);
    vColor = sky;
#endif
    gl_Position = (uViewProjection * vec4(d, 1.0)).xyww;
}
