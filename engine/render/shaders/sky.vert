// The sky dome: unit directions around the eye, drawn at the far plane so that the sky shows wherever
// nothing else was drawn. Its gradient, its haze and where its clouds are go per vertex.
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;  // without the eye's position
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uClouds;  // cover, drift x, drift z, on
uniform vec4 uFog;     // on, how far up the horizon it reaches
uniform vec3 uFogColor;
out vec3 vDirection;
out vec3 vColor;
out vec3 vClouds;  // plane coordinates, how much of the cover shows (none near the horizon)
void main() {
    vec3 d = aDirection;
    float up = d.y;
    vec3 sky = up > 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uGround, min(-up * 6.0, 1.0));
    if (uFog.x > 0.5) sky = mix(sky, uFogColor, (1.0 - smoothstep(0.0, uFog.y, abs(up))) * 0.85);
    vColor = sky;
    vDirection = d;
    vClouds = vec3(d.xz / (max(up, 0.0) + 0.08) * 0.35 + uClouds.yz, uClouds.w * smoothstep(0.0, 0.12, up));
    gl_Position = (uViewProjection * vec4(d, 1.0)).xyww;
}
