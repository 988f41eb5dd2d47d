#include "engine/render/ShaderLibrary.h"

namespace Engine
{
namespace
{
// Mesh vertices: attribute 4..7 is the instance's model matrix, so one draw call places many copies.
const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(a_model))) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

// Lambert from one sun plus ambient: flat, soft lighting that reads well on a phone. CROSS_SECTION
// discards everything above the plane; what shows of the inside (back faces below it) is painted as a
// cut face would be lit, in one flat colour, so the cut reads as solid. The inside sits a hair nearer
// than its true depth so it wins over geometry that touches it (a slice stacked on the next one).
const char* LIT_FRAGMENT = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
#ifdef CROSS_SECTION
uniform vec4 _PlanePosition;
uniform vec4 _CrossColor;
#endif
out vec4 o_color;
void main()
{
#ifdef CROSS_SECTION
    if (v_world.y > _PlanePosition.y)
        discard;
    if (!gl_FrontFacing)
    {
        gl_FragDepth = max(gl_FragCoord.z - 0.00002, 0.0);
        float capLight = max(u_lightDirection.y, 0.0);
        o_color = vec4(_CrossColor.rgb * (u_ambient + u_lightColor * capLight), _Color.a);
        return;
    }
    gl_FragDepth = gl_FragCoord.z;
#endif
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_lightDirection), 0.0);
    o_color = vec4(base.rgb * (u_ambient + u_lightColor * diffuse), base.a);
}
)";

const char* UNLIT_FRAGMENT = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main()
{
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef SOFT_DOT
    // A round, soft-edged dot on a square: the middle of the uv square is opaque.
    float d = length(v_uv - vec2(0.5));
    c.a *= 1.0 - smoothstep(0.3, 0.5, d);
#endif
    o_color = c;
}
)";

const char* UI_VERTEX = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* UI_FRAGMENT = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main()
{
    o_color = texture(_MainTex, v_uv) * v_color;
}
)";
} // namespace

bool ShaderLibrary::Has(std::string_view shader)
{
    return shader == "Lit" || shader == "Unlit" || shader == "CrossSection" || shader == "Particles" ||
           shader == "Transparent" || shader == "UI";
}

ShaderLibrary::Source ShaderLibrary::Get(std::string_view shader)
{
    if (shader == "Unlit")
        return {MESH_VERTEX, UNLIT_FRAGMENT, ""};
    if (shader == "Particles")
        return {MESH_VERTEX, UNLIT_FRAGMENT, "SOFT_DOT"};
    if (shader == "CrossSection")
        return {MESH_VERTEX, LIT_FRAGMENT, "CROSS_SECTION"};
    if (shader == "UI")
        return {UI_VERTEX, UI_FRAGMENT, ""};
    return {MESH_VERTEX, LIT_FRAGMENT, ""};
}

std::vector<ShaderLibrary::Default> ShaderLibrary::Defaults(std::string_view shader)
{
    std::vector<Default> out = {{"_Color", Vec4(1.0f)}};
    if (shader == "CrossSection")
    {
        // Nothing is cut until the plane is placed; the inside is light wood.
        out.push_back({"_PlanePosition", Vec4(0.0f, 1e9f, 0.0f, 1.0f)});
        out.push_back({"_CrossColor", Vec4(0.87f, 0.68f, 0.45f, 1.0f)});
    }
    return out;
}

bool ShaderLibrary::DoubleSided(std::string_view shader)
{
    return shader == "CrossSection" || shader == "Particles";
}

std::string ShaderLibrary::Compose(const char* body, const std::vector<std::string>& defines, bool desktopGL)
{
    std::string text = desktopGL ? "#version 330 core\n" : "#version 300 es\n";
    for (const std::string& d : defines)
        text += "#define " + d + " 1\n";
    text += body;
    return text;
}
} // namespace Engine
