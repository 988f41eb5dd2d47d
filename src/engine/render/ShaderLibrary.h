#pragma once
#include "engine/math/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
// The GLSL ES 3.00 sources of the built-in shaders and the defaults of their material properties.
// Shader names: "Lit", "Unlit", "CrossSection", "Particles", "Transparent" (lit, blended) and the
// internal "UI". An unknown name falls back to "Lit".
class ShaderLibrary
{
public:
    struct Source
    {
        const char* vertex;
        const char* fragment;
        const char* defines; // added before the keywords' defines
    };
    struct Default
    {
        const char* name;
        Vec4 value;
    };

    static bool Has(std::string_view shader);
    static Source Get(std::string_view shader);
    // Values a material property of the shader takes when the material does not set it.
    static std::vector<Default> Defaults(std::string_view shader);
    // Cross-section and camera-facing shaders draw both faces.
    static bool DoubleSided(std::string_view shader);
    // The full text for one stage: version line (GLSL ES 3.00, or GLSL 3.30 on a desktop core context,
    // which runs the same code), then the defines, then the body.
    static std::string Compose(const char* body, const std::vector<std::string>& defines, bool desktopGL);
};
} // namespace Engine
