// The dome's colour as it comes; with SUN, the sun's round disc, dimmed by the clouds before it.
precision highp float;
#ifdef SUN
in vec2 vCorner;
uniform vec3 uSunColor;
uniform float uSunShows;  // 0..1: how much of it the clouds let through
#else
in vec3 vColor;
#endif
out vec4 fragColor;
void main() {
#ifdef SUN
    float disc = 1.0 - smoothstep(0.72, 0.8, length(vCorner));
    fragColor = vec4(min(uSunColor * 0.4 + vec3(0.75), vec3(1.0)), disc * uSunShows);
#else
    fragColor = vec4(vColor, 1.0);
#endif
}
