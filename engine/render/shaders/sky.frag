// The dome's colour, the sun's disc and glow, and clouds: a tiling noise thinned to the cloud cover,
// lit a little on the sun's side. Mixed in sRGB, as authored.
precision highp float;
in vec3 vDirection;
in vec3 vColor;
in vec3 vClouds;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec2 uSun;  // cosine of the disc's half size (2 for none), glow strength
uniform vec4 uClouds;
uniform vec3 uCloudColor;
uniform sampler2D uCloudTex;  // noise in alpha
out vec4 fragColor;
void main() {
    float toSun = max(dot(normalize(vDirection), uToSun), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    vec3 sky = vColor + uSunColor * (uSun.y * glow * glow * glow);  // toSun to the 48th
    sky = mix(sky, min(uSunColor * 0.4 + vec3(0.75), vec3(1.0)), smoothstep(uSun.x - 0.00015, uSun.x + 0.00015, toSun));
    float n = texture(uCloudTex, vClouds.xy).a;
    float cover = smoothstep(1.0 - uClouds.x, 1.3 - uClouds.x, n) * vClouds.z;
    vec3 cloud = uCloudColor * (0.78 + 0.22 * n) + uSunColor * (0.12 * toSun);
    fragColor = vec4(mix(sky, min(cloud, vec3(1.0)), cover * 0.92), 1.0);
}
