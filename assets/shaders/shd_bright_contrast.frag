// Brightness and contrast of whatever is drawn through it, with a faint
// vignette that breathes slowly.
//
// Inputs from the sprite batch (every fragment shader of the game sees these):
//   uniform sampler2D u_texture;  texture of the quad, unit 0
//   varying vec2 v_texcoord;      its coordinates, (0, 0) at the image's top-left
//   varying vec4 v_color;         tint in rgb, opacity in a
// The version line (110 or ES 100) is put in front by the renderer.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_color;

uniform float time;
uniform vec2 resolution;
uniform float brightness_amount;
uniform float contrast_amount;

void main() {
    vec4 c = texture2D(u_texture, v_texcoord) * v_color;
    vec3 rgb = c.rgb + brightness_amount;
    // Contrast pivots on mid-grey: below 1 it softens, above 1 it hardens.
    rgb = (rgb - 0.5) * contrast_amount + 0.5;
    // Softening lifts black to grey; the darkest tones keep their own value,
    // so a fade to black ends black.
    rgb = mix(c.rgb, rgb, smoothstep(0.0, 0.25, max(c.r, max(c.g, c.b))));

    // Only the far corners darken, by a few percent at most.
    vec2 uv = gl_FragCoord.xy / max(resolution, vec2(1.0));
    float d = distance(uv, vec2(0.5));
    float breathe = 0.5 + 0.5 * sin(time * 0.05);
    rgb *= 1.0 - smoothstep(0.45, 0.75, d) * (0.05 + 0.02 * breathe);

    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), c.a);
}
