/*
 * Draws frames with OpenGL ES 3 calls into an offscreen framebuffer, then copies the result to the
 * window. A frame runs BeginFrame, then BeginView and DrawScene per camera, DrawCanvas for UI, and
 * EndFrame; ReadFrame reads the same framebuffer back. Impl caches what the GPU holds: programs by
 * shader name and keywords, meshes and textures by a handle written into the object, uploaded
 * again when the object's version differs. When a frame redraws just a part, the scissor rectangle
 * carries that limit through clears and draws. The GL context has to be current for these calls.
 */
#include "engine/render/GLDevice.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIMesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Engine
{
namespace
{
// A mat4 attribute takes four consecutive locations, one per column, so the model matrix fills 4
// to 7 and no other attribute may use those.
constexpr GLuint ATTR_POSITION = 0, ATTR_NORMAL = 1, ATTR_UV = 2, ATTR_COLOR = 3, ATTR_MODEL = 4;
// 12 floats of 4 bytes make 48 bytes per vertex; the offsets 12, 24 and 32 in MeshFor and the
// packing loop there follow this order and must change with it.
constexpr GLsizei MESH_STRIDE = 12 * sizeof(float); // position 3, normal 3, uv 2, colour 4

// Handles are unique across devices, so a mesh uploaded by an earlier device is uploaded again.
uint32_t s_nextHandle = 0;

struct Uniform
{
    GLint location;
    GLenum type;
};

// One shader property found by reflection. The fallback is sent when the material does not set the
// property, so a value left by the previous material never shows through.
struct MaterialUniform
{
    std::string name;
    GLint location;
    GLenum type;
    Vec4 fallback;
};

// A linked program with its uniform locations and a record of what was last sent to it. GL keeps
// uniform values per program, so the record stays true while other programs are in use. A location
// of -1 means the shader has no such active uniform.
struct Program
{
    GLuint id = 0;
    bool doubleSided = false;
    GLint viewProjection = -1, cameraPosition = -1, towardsLight = -1, lightColor = -1, ambient = -1,
          screenSize = -1, mainTex = -1;
    std::vector<MaterialUniform> materialUniforms;
    uint64_t frameStamp = 0;  // the frame whose view uniforms are set
    int32_t lastMaterial = 0; // instance id and version of the material whose values are set
    uint32_t lastMaterialVersion = 0;
};

// The GL objects of one mesh. A vao of 0 marks an entry that has just been made in the map and
// still needs its buffers; version is the mesh version last uploaded.
struct GpuMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
};

struct GpuTexture
{
    GLuint id = 0;
    uint32_t version = 0;
};

// Remembers which program a material resolved to, valid while the material's ShaderVersion equals
// the stored one. The pointer refers to an element of Impl::programs.
struct ProgramChoice
{
    uint32_t version;
    Program* program;
};

// Returns a shader object the caller must delete. On failure it deletes the shader and throws with
// the driver's log, so no handle is left behind.
GLuint Compile(GLenum stage, const std::string& text, const std::string& name)
{
    const GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // Zero-filled and read with one byte less than its size, so the text is terminated even
        // when the log is empty or cut short.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        glDeleteShader(shader);
        // Line breaks become spaces so that the exception's message stays on one line.
        for (char* c = log; *c; ++c)
            if (*c == '\n')
                *c = ' ';
        throw std::runtime_error("shader \"" + name + "\" does not compile: " + log);
    }
    return shader;
}
} // namespace

// State behind the device. Programs are added but not erased while the device lives, and
// unordered_map keeps its elements in place when it grows; programByMaterial and current rely on
// this to hold plain pointers. Erasing a program would require clearing both.
struct GLDevice::Impl
{
    bool desktopGL = false;
    std::unordered_map<std::string, Program> programs;
    std::unordered_map<int32_t, ProgramChoice> programByMaterial;
    std::unordered_map<uint32_t, GpuMesh> meshes;
    std::unordered_map<uint32_t, GpuTexture> textures;
    std::unordered_set<std::string> warnedShaders;
    GLuint white = 0;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int32_t fboWidth = 0, fboHeight = 0;
    uint64_t frame = 0;
    const Program* current = nullptr;
    // Made at the first program; none when the driver keeps no binaries or there is no data folder.
    std::optional<std::unique_ptr<ProgramBinaryCache>> binaryCache;

    // Decides once, at the first call, whether binaries can be cached, and keeps that answer for
    // the device's life. The outer optional says whether the decision was made; a null pointer
    // inside it is the answer "no cache", so the queries below are not repeated.
    ProgramBinaryCache* BinaryCache()
    {
        if (!binaryCache)
        {
            GLint formats = 0;
            glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
            const std::filesystem::path data =
                Application::IsInitialised() ? Application::DataFolder() : std::filesystem::path();
            if (formats > 0 && !data.empty())
            {
                auto text = [](GLenum name)
                {
                    // glGetString can return null, and building a std::string from null is
                    // undefined, so a missing value becomes empty text.
                    const auto* value = reinterpret_cast<const char*>(glGetString(name));
                    return std::string(value ? value : "");
                };
                // A program binary is usable just by the driver that made it, so the cache is
                // given vendor, renderer and version joined into one identity.
                binaryCache = std::make_unique<ProgramBinaryCache>(data / "shader-cache",
                                                                   text(GL_VENDOR) + "|" + text(GL_RENDERER) +
                                                                       "|" + text(GL_VERSION));
            }
            else
                binaryCache = nullptr;
        }
        return binaryCache->get();
    }

    // Links from the cached binary; false (and no program) when there is none or the driver refuses it.
    bool LinkFromCache(ProgramBinaryCache& cache, const std::string& vertex, const std::string& fragment,
                       GLuint& id)
    {
        const std::optional<ProgramBinaryCache::Binary> binary = cache.Find(vertex, fragment);
        if (!binary)
            return false;
        id = glCreateProgram();
        // The driver may reject a binary, for example after an update. That shows up as a failed
        // link status, not as an exception, so the status decides whether the program can be used.
        glProgramBinary(id, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok)
            return true;
        // Clearing the id lets ProgramFor fall through to compiling from source as though nothing
        // had been cached.
        glDeleteProgram(id);
        id = 0;
        return false;
    }

    // Saves a freshly linked program under its two composed sources. A driver that reports length
    // 0 has no binary to give, and then nothing is stored.
    void StoreInCache(ProgramBinaryCache& cache, const std::string& vertex, const std::string& fragment,
                      GLuint id)
    {
        GLint length = 0;
        glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
        if (length <= 0)
            return;
        ProgramBinaryCache::Binary binary;
        binary.bytes.resize(static_cast<size_t>(length));
        GLenum format = 0;
        glGetProgramBinary(id, length, nullptr, &format, binary.bytes.data());
        binary.format = format;
        cache.Store(vertex, fragment, binary);
    }

    // The device that the release hooks talk to. It is set at the end of the constructor and is
    // null when no device has taken the role.
    static Impl*& Current()
    {
        static Impl* current = nullptr;
        return current;
    }

    // Finds or builds the program for a shader and its keywords. On a miss it composes the
    // sources, links from the binary cache or compiles, then reads the active uniforms. It throws
    // when compiling or linking fails, and then nothing is added to the map.
    Program& ProgramFor(const std::string& shader, const std::vector<std::string>& keywords)
    {
        std::string key = shader;
        // Sorting makes keyword order irrelevant: {"B", "A"} and {"A", "B"} on "Lit" both give the
        // key "Lit|A|B" and share one program.
        std::vector<std::string> sorted = keywords;
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& k : sorted)
            key += "|" + k;
        auto it = programs.find(key);
        if (it != programs.end())
            return it->second;
        const ShaderLibrary::Source source = ShaderLibrary::Get(shader);
        std::vector<std::string> defines;
        if (*source.defines)
            defines.emplace_back(source.defines);
        // Keywords that do not start with a letter or underscore are not passed on as defines,
        // though they still count in the key.
        for (const std::string& k : sorted)
            if (!k.empty() && (std::isalpha(static_cast<unsigned char>(k[0])) || k[0] == '_'))
                defines.push_back(k);
        // The composed text, defines included, is also what the binary cache is searched by, so a
        // change in source or keywords leads to a different entry.
        const std::string vertex = ShaderLibrary::Compose(source.vertex, defines, desktopGL);
        const std::string fragment = ShaderLibrary::Compose(source.fragment, defines, desktopGL);
        Program p;
        ProgramBinaryCache* cache = BinaryCache();
        if (!cache || !LinkFromCache(*cache, vertex, fragment, p.id))
        {
            const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, shader);
            const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, shader);
            p.id = glCreateProgram();
            // The hint takes effect at the next link, so it has to be set before glLinkProgram for
            // the binary to be retrievable afterwards.
            if (cache)
                glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
            glAttachShader(p.id, vs);
            glAttachShader(p.id, fs);
            glLinkProgram(p.id);
            // An attached shader is merely marked for deletion here; GL frees it when the program
            // is deleted, so the ids need not be kept.
            glDeleteShader(vs);
            glDeleteShader(fs);
            GLint ok = 0;
            glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
            if (!ok)
            {
                char log[1024] = {};
                glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
                throw std::runtime_error("shader \"" + shader + "\" does not link: " + log);
            }
            if (cache)
                StoreInCache(*cache, vertex, fragment, p.id);
        }
        p.doubleSided = ShaderLibrary::DoubleSided(shader);
        const auto defaults = ShaderLibrary::Defaults(shader);
        GLint count = 0;
        glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
        // Built-in uniforms are matched by exact name and get their own field. Other names
        // starting with an underscore become material properties if they are float or vec2 to
        // vec4; uniforms of other types are ignored.
        for (GLint i = 0; i < count; ++i)
        {
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(name) - 1, nullptr, &size, &type, name);
            const GLint location = glGetUniformLocation(p.id, name);
            const std::string n = name;
            if (n == "u_viewProjection")
                p.viewProjection = location;
            else if (n == "u_cameraPosition")
                p.cameraPosition = location;
            else if (n == "u_lightDirection")
                p.towardsLight = location;
            else if (n == "u_lightColor")
                p.lightColor = location;
            else if (n == "u_ambient")
                p.ambient = location;
            else if (n == "u_screenSize")
                p.screenSize = location;
            else if (n == "_MainTex")
                p.mainTex = location;
            else if (n[0] == '_' && (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 ||
                                     type == GL_FLOAT_VEC4))
            {
                // A property without a declared default falls back to zero.
                Vec4 fallback(0.0f);
                for (const auto& d : defaults)
                    if (n == d.name)
                        fallback = d.value;
                p.materialUniforms.push_back({n, location, type, fallback});
            }
        }
        // glUniform calls write to the program in use, so it must be bound before the sampler is
        // set. Texture unit 0 is the one both draw methods make active.
        glUseProgram(p.id);
        if (p.mainTex >= 0)
            glUniform1i(p.mainTex, 0);
        // The glUseProgram above went around Use(), so the record of the bound program is dropped;
        // otherwise Use() could skip a bind that is needed.
        current = nullptr;
        return programs.emplace(key, std::move(p)).first->second;
    }

    // Resolves a material to its program through a per-material cache, so sorting keywords and
    // building the key string is done again only when ShaderVersion changes.
    Program& ProgramFor(const Material& material)
    {
        auto it = programByMaterial.find(material.GetInstanceID());
        if (it != programByMaterial.end() && it->second.version == material.ShaderVersion())
            return *it->second.program;
        std::string shader = material.ShaderName();
        // "UI" is refused for materials because its program is fed UIVertex data and a screen size
        // by DrawCanvas, which DrawScene does not supply. Such materials draw with "Lit".
        if (!ShaderLibrary::Has(shader) || shader == "UI")
        {
            // insert() reports whether the name is new, so each missing shader is logged once per
            // device and not on every lookup.
            if (warnedShaders.insert(shader).second)
                Log::Warning("Render: material \"" + material.Name() + "\" asks for shader \"" + shader +
                             "\", which does not exist; it draws lit");
            shader = "Lit";
        }
        Program& p = ProgramFor(shader, material.Keywords());
        programByMaterial[material.GetInstanceID()] = {material.ShaderVersion(), &p};
        return p;
    }

    // Skips the bind when the program is already in use. This holds as long as other glUseProgram
    // calls reset current, as ProgramFor does.
    void Use(const Program& p)
    {
        if (current != &p)
        {
            glUseProgram(p.id);
            current = &p;
        }
    }

    // Sends the material's values to the program, which must already be in use. Drawing the same
    // material at the same version again sends nothing; two materials taking turns on one program
    // resend at each switch.
    void SetMaterialUniforms(Program& p, const Material& material)
    {
        if (p.lastMaterial == material.GetInstanceID() && p.lastMaterialVersion == material.Version())
            return;
        p.lastMaterial = material.GetInstanceID();
        p.lastMaterialVersion = material.Version();
        for (const MaterialUniform& u : p.materialUniforms)
        {
            // Values travel as a Vec4 whatever their type, and the switch sends the leading
            // components: a float uniform takes x, a vec2 takes x and y.
            const Vec4 v = material.HasProperty(u.name) ? material.GetVector(u.name) : u.fallback;
            switch (u.type)
            {
            case GL_FLOAT:
                glUniform1f(u.location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            default:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
        }
    }

    // Returns the GL texture for a texture object, uploading it when new or changed. It does not
    // promise to leave it bound, since a cache hit returns early, so callers bind the result
    // themselves.
    GLuint TextureFor(const Texture2D* texture)
    {
        // No texture or an empty one gives the 1x1 white texture, so the sampler reads opaque
        // white instead of needing a separate shader.
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
            return white;
        // Constness is cast away to write the handle and uploaded version; the pixels are left
        // alone. Handle 0 means never uploaded.
        Texture2D& t = const_cast<Texture2D&>(*texture);
        if (t.m_gpuHandle == 0)
            t.m_gpuHandle = ++s_nextHandle;
        // operator[] creates an empty entry for an unknown handle, and its id of 0 leads to the
        // creation branch below.
        GpuTexture& g = textures[t.m_gpuHandle];
        if (g.id != 0 && g.version == t.Version())
            return g.id;
        if (g.id == 0)
        {
            glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_2D, g.id);
            // GL's default minification filter expects mipmaps. None are uploaded here, and
            // without this setting the texture would be incomplete and not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        else
            glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.Pixels().data());
        g.version = t.Version();
        t.m_gpuVersion = t.Version();
        return g.id;
    }

    // Returns the mesh's GL objects, with the data uploaded if it is new or its version changed.
    // An upload leaves this mesh's vertex array and vertex buffer bound, so the caller must bind
    // what it needs afterwards.
    GpuMesh& MeshFor(const Mesh& constMesh)
    {
        Mesh& mesh = const_cast<Mesh&>(constMesh);
        if (mesh.m_gpuHandle == 0)
            mesh.m_gpuHandle = ++s_nextHandle;
        GpuMesh& g = meshes[mesh.m_gpuHandle];
        if (g.vao != 0 && g.version == mesh.Version())
            return g;
        if (g.vao == 0)
        {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glEnableVertexAttribArray(ATTR_POSITION);
            glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, MESH_STRIDE,
                                  reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(ATTR_NORMAL);
            glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, MESH_STRIDE,
                                  reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(ATTR_UV);
            glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, MESH_STRIDE, reinterpret_cast<void*>(24));
            glEnableVertexAttribArray(ATTR_COLOR);
            glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, MESH_STRIDE,
                                  reinterpret_cast<void*>(32));
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // The divisor of 1 advances the matrix once per instance instead of once per vertex.
            // The pointers are left unset here because they depend on the batch; DrawScene sets
            // them before each draw.
            for (GLuint c = 0; c < 4; ++c)
            {
                glEnableVertexAttribArray(ATTR_MODEL + c);
                glVertexAttribDivisor(ATTR_MODEL + c, 1);
            }
            // The index buffer binding is stored in the vertex array, so it must happen while
            // g.vao is bound. Later uploads through GL_ELEMENT_ARRAY_BUFFER then reach this mesh's
            // buffer.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        else
            glBindVertexArray(g.vao);
        const auto& positions = mesh.Vertices();
        const auto& normals = mesh.Normals();
        const auto& uvs = mesh.Uvs();
        const auto& colors = mesh.Colors();
        std::vector<float> data(positions.size() * 12);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            float* v = &data[i * 12];
            // Streams shorter than the positions are filled in: normal straight up, uv zero,
            // colour white. A mesh with positions and triangles alone therefore still draws.
            const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0.0f);
            const Color c = i < colors.size() ? colors[i] : Color::White();
            const float values[12] = {positions[i].x,
                                      positions[i].y,
                                      positions[i].z,
                                      n.x,
                                      n.y,
                                      n.z,
                                      uv.x,
                                      uv.y,
                                      c.r,
                                      c.g,
                                      c.b,
                                      c.a};
            std::memcpy(v, values, sizeof(values));
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(uint32_t)),
                     mesh.Triangles().data(), GL_DYNAMIC_DRAW);
        // An empty triangle list gives 0, which DrawScene uses to skip the draw.
        g.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
        g.version = mesh.Version();
        mesh.m_gpuVersion = mesh.Version();
        return g;
    }

    // Frees a mesh's GL objects. A handle this device does not know, such as one issued by an
    // earlier device, is ignored.
    void ReleaseMesh(uint32_t handle)
    {
        auto it = meshes.find(handle);
        if (it == meshes.end())
            return;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
    }

    void ReleaseTexture(uint32_t handle)
    {
        auto it = textures.find(handle);
        if (it == textures.end())
            return;
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
    }

    // Gives the offscreen framebuffer the requested size and does nothing when it already has it.
    // New storage has undefined contents, so whatever was drawn before is lost. Throws if the
    // driver finds the framebuffer incomplete.
    void ResizeFramebuffer(int32_t width, int32_t height)
    {
        if (fbo != 0 && width == fboWidth && height == fboHeight)
            return;
        if (fbo == 0)
        {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the frame buffer of " + std::to_string(width) + "x" +
                                     std::to_string(height) + " is incomplete");
        fboWidth = width;
        fboHeight = height;
    }
};

// Needs a current GL context and throws without one. It sets up the shared objects first, then
// compiles the built-in shaders, and registers itself for the release hooks last.
GLDevice::GLDevice() : m_impl(std::make_unique<Impl>())
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        throw std::runtime_error("no current GL context");
    m_version = version;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_renderer = renderer ? renderer : "unknown";
    // An ES context's version text starts with "OpenGL ES", so rfind gives 0 and the flag is
    // false; a text such as "4.6.0" gives npos and the flag is true. The flag must reach Impl
    // before the first ProgramFor, which composes shaders with it.
    m_desktopGL = m_version.rfind("OpenGL ES", 0) != 0;
    m_impl->desktopGL = m_desktopGL;
    Impl& d = *m_impl;

    glGenTextures(1, &d.white);
    glBindTexture(GL_TEXTURE_2D, d.white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Just a name so far. instanceCapacity is 0, so the first DrawScene that has matrices
    // allocates the storage.
    glGenBuffers(1, &d.instanceBuffer);

    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiVbo);
    glGenBuffers(1, &d.uiIbo);
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    // The attribute setup and the shader expect tightly packed floats; a field added to UIVertex
    // stops the build here instead of garbling the UI.
    static_assert(sizeof(UIVertex) == 8 * sizeof(float), "UIVertex is position 2, uv 2, colour 4 floats");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
    // Unbinding keeps later index buffer binds from changing the UI vertex array by accident.
    glBindVertexArray(0);

    // Built-in shaders compile now, so a driver that cannot run them fails at start-up, not mid-game.
    for (const char* shader : {"Lit", "Unlit", "CrossSection", "Particles", "UI"})
        d.ProgramFor(shader, {});

    // Done after the shaders compiled: if one throws, the destructor does not run, and Current()
    // would be left pointing at a destroyed Impl.
    Impl::Current() = &d;
    // The hooks capture nothing and look up Current() at each call, so they follow whichever
    // device is registered at that moment.
    Detail::GpuHooks().releaseMesh = [](uint32_t h)
    {
        if (Impl::Current())
            Impl::Current()->ReleaseMesh(h);
    };
    Detail::GpuHooks().releaseTexture = [](uint32_t h)
    {
        if (Impl::Current())
            Impl::Current()->ReleaseTexture(h);
    };
}

GLDevice::~GLDevice()
{
    Impl& d = *m_impl;
    // A newer device may have registered itself in the meantime; its hooks must then survive the
    // destruction of this one.
    if (Impl::Current() == &d)
    {
        Impl::Current() = nullptr;
        Detail::GpuHooks() = {};
    }
    // The context may already be gone at exit; deleting names of a dead context is harmless.
    for (auto& [handle, mesh] : d.meshes)
    {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [handle, texture] : d.textures)
        glDeleteTextures(1, &texture.id);
    for (auto& [key, program] : d.programs)
        glDeleteProgram(program.id);
    glDeleteTextures(1, &d.white);
    glDeleteBuffers(1, &d.instanceBuffer);
    glDeleteVertexArrays(1, &d.uiVao);
    glDeleteBuffers(1, &d.uiVbo);
    glDeleteBuffers(1, &d.uiIbo);
    // The framebuffer is first made by BeginFrame, so a device that never drew has none.
    if (d.fbo)
    {
        glDeleteFramebuffers(1, &d.fbo);
        glDeleteRenderbuffers(1, &d.colorBuffer);
        glDeleteRenderbuffers(1, &d.depthBuffer);
    }
}

// Starts a frame and clears it. Given a redraw rectangle, and a finished frame of the same size to
// draw over, it limits clearing and drawing to that part; otherwise the rectangle is ignored and
// the whole frame is drawn.
void GLDevice::BeginFrame(int32_t width, int32_t height, std::optional<Rect> redraw)
{
    Impl& d = *m_impl;
    // A minimised window can report size 0, and a framebuffer with a zero side would be
    // incomplete.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    // A part can only be redrawn over a whole frame of the same size.
    const bool sameFrame = m_hasFrame && d.fbo != 0 && d.fboWidth == m_width && d.fboHeight == m_height;
    // sameFrame had to be worked out before this call, which overwrites the recorded size and may
    // discard the old picture.
    d.ResizeFramebuffer(m_width, m_height);
    // The first frame gets number 1, so a frameStamp of 0 always means that the view uniforms
    // still have to be sent.
    ++d.frame;
    m_drawCalls = 0;
    m_clipped = false;
    if (redraw && sameFrame)
    {
        // The part grows outward to whole pixels so that no touched pixel is missed: x 10.4 with
        // width 5.2 ends at 15.6 and becomes 10 to 16. A part wholly off screen is clamped to an
        // edge and ends up with size 0.
        const GLint x0 = std::clamp(static_cast<GLint>(std::floor(redraw->x)), 0, m_width);
        const GLint y0 = std::clamp(static_cast<GLint>(std::floor(redraw->y)), 0, m_height);
        const GLint x1 = std::clamp(static_cast<GLint>(std::ceil(redraw->x + redraw->width)), 0, m_width);
        const GLint y1 = std::clamp(static_cast<GLint>(std::ceil(redraw->y + redraw->height)), 0, m_height);
        m_clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        m_clipped = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    // glClear obeys the scissor rectangle, so this must come before it; otherwise a partial redraw
    // would wipe the part to be kept. The write masks below are restored because they limit
    // glClear too.
    RestoreScissor();
    glViewport(0, 0, m_width, m_height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW); // meshes are clockwise seen from the front
}

// Sets a scissor rectangle cut down to the part being redrawn. With a clip from 100 to 300, a
// request for x 50 and width 100 ends at 150 and becomes x 100, width 50.
void GLDevice::Scissor(GLint x, GLint y, GLint width, GLint height)
{
    if (m_clipped)
    {
        // The far edges are taken before x and y move, as they depend on the original values.
        const GLint x1 = std::min(x + width, m_clip[0] + m_clip[2]);
        const GLint y1 = std::min(y + height, m_clip[1] + m_clip[3]);
        x = std::max(x, m_clip[0]);
        y = std::max(y, m_clip[1]);
        // Rectangles that do not overlap would give a negative size, which glScissor rejects; 0
        // draws nothing instead.
        width = std::max(0, x1 - x);
        height = std::max(0, y1 - y);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

// Returns to the frame's own limit: the redrawn part if there is one, else no scissor at all.
void GLDevice::RestoreScissor()
{
    if (m_clipped)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
    }
    else
        glDisable(GL_SCISSOR_TEST);
}

// Points drawing at one camera's rectangle, given in pixels and rounded to the nearest whole one,
// and clears it as asked. It comes before that camera's DrawScene, which does not set the
// viewport.
void GLDevice::BeginView(Rect r, bool clearColor, Color color, bool clearDepth)
{
    const GLint x = static_cast<GLint>(r.x + 0.5f), y = static_cast<GLint>(r.y + 0.5f);
    const GLsizei w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
    glViewport(x, y, w, h);
    if (!clearColor && !clearDepth)
        return;
    // The viewport does not limit glClear, so without the scissor a small view would clear the
    // whole frame.
    Scissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // The colour's own alpha is ignored and the frame stays opaque; a camera's default background
    // has alpha 0.
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear((clearColor ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
    RestoreScissor();
}

// Draws one camera's finished list. The matrices go up in a single upload, then each batch picks
// its program, material, texture and state and draws its slice of matrices as instances. Blend,
// cull and depth-write state is changed just where neighbouring batches differ.
void GLDevice::DrawScene(const DrawList& list, const Mat4& viewProjection, const LightingState& lighting)
{
    Impl& d = *m_impl;
    const auto& batches = list.Batches();
    if (batches.empty())
        return;
    const auto& matrices = list.Matrices();
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
    const size_t bytes = matrices.size() * sizeof(Mat4);
    if (bytes > d.instanceCapacity)
    {
        // Growing to at least double keeps a slowly growing scene from reallocating each frame:
        // with a capacity of 1000 bytes, a need of 1100 gives 2000, and a need of 5000 gives 5000.
        d.instanceCapacity = std::max(bytes, d.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    // These three mirror the GL state set right below, and the comparisons in the loop depend on
    // the two agreeing at the start.
    bool blending = false, culling = false, depthWrite = true;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    for (const DrawBatch& batch : batches)
    {
        Program& p = d.ProgramFor(*batch.material);
        d.Use(p);
        // The first batch to use a program in this view sends camera and light; later batches with
        // that program find the stamp current and skip it.
        if (p.frameStamp != d.frame)
        {
            // The view and light uniforms change per frame (and per camera: see the stamp reset below).
            p.frameStamp = d.frame;
            // Sent without checking the location, since GL ignores a uniform call with location
            // -1. The matrix is already column by column, so it is not transposed.
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
            if (p.cameraPosition >= 0)
            {
                const Vec3 eye = list.CameraPosition();
                glUniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
            }
            if (p.towardsLight >= 0)
                glUniform3f(p.towardsLight, lighting.towardsLight.x, lighting.towardsLight.y,
                            lighting.towardsLight.z);
            if (p.lightColor >= 0)
                glUniform3f(p.lightColor, lighting.lightColor.r, lighting.lightColor.g,
                            lighting.lightColor.b);
            if (p.ambient >= 0)
                glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
        }
        d.SetMaterialUniforms(p, *batch.material);
        glBindTexture(GL_TEXTURE_2D, d.TextureFor(batch.material->MainTexture().Get()));

        const bool wantBlend = batch.material->IsTransparent();
        if (wantBlend != blending)
        {
            blending = wantBlend;
            if (blending)
            {
                glEnable(GL_BLEND);
                // Colour is blended by source alpha, while alpha itself uses factor ONE so that
                // drawing something half transparent over an opaque pixel leaves the pixel's alpha
                // at 1.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            else
                glDisable(GL_BLEND);
        }
        // depthWrite should be the opposite of wantBlend, so finding them equal means it must
        // change. Transparent surfaces test depth but do not write it, so they cannot hide one
        // another.
        if (wantBlend == depthWrite)
        {
            depthWrite = !wantBlend;
            glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        }
        const bool wantCull = !(batch.doubleSided || p.doubleSided);
        if (wantCull != culling)
        {
            culling = wantCull;
            if (culling)
            {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            else
                glDisable(GL_CULL_FACE);
        }

        // Called before the binds below because an upload changes both the vertex array and the
        // array buffer binding.
        GpuMesh& mesh = d.MeshFor(*batch.mesh);
        if (mesh.indexCount == 0)
            continue;
        glBindVertexArray(mesh.vao);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // must be bound again here for the matrix columns to read from it.
        glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
        // ES 3.0 has no draw call with a first instance, so the pointers move instead. With
        // firstMatrix 3 and 64 bytes per matrix the columns start at 192, 208, 224 and 240.
        const size_t offset = static_cast<size_t>(batch.firstMatrix) * sizeof(Mat4);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(ATTR_MODEL + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<void*>(offset + c * sizeof(Vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++m_drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // A second camera this frame sets its own view uniforms.
    for (auto& [key, program] : d.programs)
        program.frameStamp = 0;
}

// Draws a UI canvas over what is already in the frame. Batches are drawn in their given order
// without a depth test, so later ones cover earlier ones.
void GLDevice::DrawCanvas(const UICanvasMesh& canvas)
{
    Impl& d = *m_impl;
    if (canvas.batches.empty() || canvas.vertices.empty())
        return;
    Program& p = d.ProgramFor("UI", {});
    d.Use(p);
    // BeginView may have left a camera's smaller viewport, while the UI is laid out over the full
    // frame.
    glViewport(0, 0, m_width, m_height);
    glUniform2f(p.screenSize, static_cast<float>(m_width), static_cast<float>(m_height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Bound before the uploads because the index buffer binding belongs to the vertex array; the
    // index data below would otherwise go to a different one.
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices.size() * sizeof(UIVertex)),
                 canvas.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.indices.size() * sizeof(uint32_t)),
                 canvas.indices.data(), GL_STREAM_DRAW);
    for (const UIBatch& batch : canvas.batches)
    {
        if (batch.indexCount == 0)
            continue;
        if (batch.hasClip)
        {
            // Edges are rounded, not widths, so adjoining clips meet without gap or overlap: x
            // 10.4 with width 5.2 gives 10 to 16, and a neighbour starting at 15.6 starts at 16.
            const GLint x = static_cast<GLint>(std::floor(batch.clip.x + 0.5f));
            const GLint y = static_cast<GLint>(std::floor(batch.clip.y + 0.5f));
            const GLint x1 = static_cast<GLint>(std::floor(batch.clip.x + batch.clip.width + 0.5f));
            const GLint y1 = static_cast<GLint>(std::floor(batch.clip.y + batch.clip.height + 0.5f));
            if (x1 <= x || y1 <= y)
                continue;
            Scissor(x, y, x1 - x, y1 - y);
        }
        else
            RestoreScissor();
        glBindTexture(GL_TEXTURE_2D, d.TextureFor(batch.texture));
        // The start is a byte offset into the index buffer: firstIndex 6 gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++m_drawCalls;
    }
    RestoreScissor();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Ends the frame and, with toWindow, copies it to the window. Without it the picture stays in the
// offscreen framebuffer, where ReadFrame and a later partial redraw can still use it.
void GLDevice::EndFrame(bool onlyRedrawn, bool toWindow)
{
    Impl& d = *m_impl;
    m_hasFrame = true;
    // Left empty unless a partial copy is made below, so an empty value covers both a full copy
    // and no copy.
    m_copiedPart.reset();
    const bool clipped = m_clipped;
    m_clipped = false;
    // glBlitFramebuffer obeys the scissor test, so a leftover rectangle would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    if (!toWindow)
        return;
    // The window gets the whole frame, the part kept from before included, unless it shows only the
    // part drawn anew.
    std::array<int32_t, 4> copied = {0, 0, m_width, m_height};
    // If BeginFrame ignored the redraw rectangle, clipped is false and the whole frame is copied
    // even though onlyRedrawn was asked for.
    if (onlyRedrawn && clipped)
    {
        copied = m_clip;
        m_copiedPart = Rect{static_cast<float>(copied[0]), static_cast<float>(copied[1]),
                            static_cast<float>(copied[2]), static_cast<float>(copied[3])};
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The copied part is stored as x, y, width and height, but the blit wants the far corner.
    // Source and destination match, so pixels are copied one to one.
    const GLint x1 = copied[0] + copied[2], y1 = copied[1] + copied[3];
    glBlitFramebuffer(copied[0], copied[1], x1, y1, copied[0], copied[1], x1, y1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Binds the offscreen framebuffer for both reading and drawing again, so later GL calls do not
    // land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
}

// Copies the frame into a texture object, resizing it if needed. Returns false and leaves it
// untouched until a first frame has ended. Rows arrive bottom row first, as GL orders them.
bool GLDevice::ReadFrame(Texture2D& out)
{
    if (!m_hasFrame)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_impl->fbo);
    if (out.Width() != m_width || out.Height() != m_height)
        out.Resize(m_width, m_height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, out.MutablePixels().data());
    return true;
}
} // namespace Engine
