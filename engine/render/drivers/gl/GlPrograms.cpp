#include "engine/render/drivers/gl/GlPrograms.h"

#include <algorithm>
#include <string>

#include "engine/render/ProgramCache.h"

namespace engine {

namespace {

// The shader or program when `status` says it built; else 0, after a log line with the driver's reason.
template <typename GetValue, typename GetInfo, typename Delete>
GLuint Built(GLuint object, GLenum status, GetValue getValue, GetInfo getInfo, Delete del,
             const char* failure, Logbook& log) {
    GLint ok = 0;
    getValue(object, status, &ok);
    if (ok) return object;
    char info[1024] = {};
    getInfo(object, sizeof info, nullptr, info);
    log.Write(failure + std::string(info));
    del(object);
    return 0;
}

GLuint Compile(GLenum type, std::string_view body, std::string_view versionLine, Logbook& log) {
    const GLuint shader = glCreateShader(type);
    const char* sources[] = {versionLine.data(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(versionLine.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, sources, lengths);
    glCompileShader(shader);
    return Built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                 "Shader does not compile: ", log);
}

GLuint Link(const GlProgramSource& source, std::string_view versionLine, Logbook& log, bool retrievable) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, versionLine, log);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, versionLine, log);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return Built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                 "Shader program does not link: ", log);
}

bool ProgramBinariesSupported() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// What a stored program depends on: the driver and the sources.
std::string ProgramKey(const std::vector<GlProgramSource>& sources, std::string_view versionLine) {
    std::string key;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        key += text ? text : "";
        key += '\n';
    }
    key += versionLine;
    for (const GlProgramSource& source : sources) {
        key += source.vertex;
        key += source.fragment;
    }
    return key;
}

ProgramBinary ToBinary(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    ProgramBinary binary;
    binary.bytes.resize(static_cast<size_t>(std::max(length, 0)));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    binary.bytes.resize(static_cast<size_t>(std::max(written, 0)));
    binary.format = format;
    return binary;
}

// 0 when the driver does not take the binary back.
GLuint FromBinary(const ProgramBinary& binary) {
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    return 0;
}

bool AllBuilt(const std::vector<GLuint>& programs) {
    return std::find(programs.begin(), programs.end(), 0u) == programs.end();
}

void DeleteAll(std::vector<GLuint>& programs) {
    for (GLuint program : programs) glDeleteProgram(program);
    programs.clear();
}

}  // namespace

std::vector<GLuint> BuildPrograms(const std::vector<GlProgramSource>& sources, const GlDialect& dialect,
                                  const std::filesystem::path& cache, Logbook& log) {
    const bool binaries = dialect.programBinaries && !cache.empty() && ProgramBinariesSupported();
    const std::string key = binaries ? ProgramKey(sources, dialect.versionLine) : std::string();
    std::vector<GLuint> programs;
    if (binaries)
        if (auto stored = ReadProgramCache(cache, key, log)) {
            if (stored->size() == sources.size()) {
                for (const ProgramBinary& binary : *stored) programs.push_back(FromBinary(binary));
                if (AllBuilt(programs)) return programs;
            }
            log.Write("Shader cache " + cache.string() +
                      " is not taken by the driver; compiling the shaders");
            DeleteAll(programs);
        }
    for (const GlProgramSource& source : sources)
        programs.push_back(Link(source, dialect.versionLine, log, binaries));
    if (!AllBuilt(programs)) {
        DeleteAll(programs);
        return programs;
    }
    if (binaries) {
        std::vector<ProgramBinary> stored;
        for (GLuint program : programs) stored.push_back(ToBinary(program));
        WriteProgramCache(cache, key, stored, log);
    }
    // Nothing compiles after this: Mesa then frees its GLSL compiler's built-in functions, some 6 MB.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
    return programs;
}

}  // namespace engine
