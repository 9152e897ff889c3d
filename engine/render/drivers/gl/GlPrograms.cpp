/*
 * Compiles and links the driver's shader programs on demand, or takes them all at once from a file
 * of program binaries. The constructor tries the file first and keeps only a complete set that the
 * driver accepts; otherwise every program starts at 0. Get then links a program on its first use,
 * and tried_ remembers the attempt, so a failed one is neither compiled nor logged again. Once the
 * last has been tried, Finished stores the binaries for the next start and releases the compiler.
 */
#include "engine/render/drivers/gl/GlPrograms.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/render/ProgramCache.h"

namespace engine {

namespace {

// The shader or program when `status` says it built; else 0, after a log line with the driver's reason.
template <typename GetValue, typename GetInfo, typename Delete>
GLuint Built(GLuint object, GLenum status, GetValue getValue, GetInfo getInfo, Delete del,
             const char* failure, Logbook& log) {
    // Shaders and programs share this by passing their own query, log and delete functions. A
    // failed object is deleted here, so the caller has nothing to free.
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
    // A string_view need not end in a zero, so the lengths go along. The version line is the first
    // string because GLSL wants #version before everything else.
    const GLint lengths[] = {static_cast<GLint>(versionLine.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, sources, lengths);
    glCompileShader(shader);
    return Built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                 "Shader does not compile: ", log);
}

GLuint CompileAndLink(const GlProgramSource& source, std::string_view versionLine, Logbook& log,
                      bool retrievable) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, versionLine, log);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, versionLine, log);
    // Checked only after both have compiled, so that errors in either get logged. glDeleteShader
    // ignores 0, so there is no need to ask which one failed.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at the next link, so it must come before glLinkProgram.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return Built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                 "Shader program does not link: ", log);
}

bool ProgramBinariesSupported() {
    if (!GlHasCoreOrExtension(41, "GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver can have the calls and still offer no format, and then nothing could be stored.
    return formats > 0;
}

// What a stored program depends on: the driver and the sources.
std::string ProgramKey(const std::vector<GlProgramSource>& sources, std::string_view versionLine) {
    std::string key;
    // A binary is only good for the driver that made it, so another GPU or driver version must
    // give another key.
    for (GLenum name : std::initializer_list<GLenum>{GL_VENDOR, GL_RENDERER, GL_VERSION}) {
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
    // Cut to what was really written, which is 0 bytes if the driver gave nothing.
    binary.bytes.resize(static_cast<size_t>(std::max(written, 0)));
    binary.format = format;
    return binary;
}

// 0 when the driver does not take the binary back.
GLuint FromBinary(const ProgramBinary& binary) {
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    GLint ok = 0;
    // A refused binary shows up as a failed link, not as a missing program object.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    return 0;
}

}  // namespace

GlPrograms::GlPrograms(std::vector<GlProgramSource> sources, const GlDialect& dialect,
                       std::filesystem::path cache, Logbook& log)
    : sources_(std::move(sources)),
      versionLine_(dialect.versionLine),
      cache_(std::move(cache)),
      log_(log),
      programs_(sources_.size(), 0),
      tried_(sources_.size(), false) {
    // The GL is asked last, only when the dialect allows binaries and a file is named.
    binaries_ = dialect.programBinaries && !cache_.empty() && ProgramBinariesSupported();
    if (!binaries_) return;
    key_ = ProgramKey(sources_, versionLine_);
    auto stored = ReadProgramCache(cache_, key_, log_);
    if (!stored) return;
    if (stored->size() == sources_.size()) {
        for (size_t i = 0; i < stored->size(); ++i) programs_[i] = FromBinary((*stored)[i]);
        // One refused binary is enough to give up the whole stored set.
        if (std::find(programs_.begin(), programs_.end(), 0u) == programs_.end()) {
            tried_.assign(sources_.size(), true);
            finished_ = true;  // nothing to compile, nothing to write
            return;
        }
    }
    log_.Write("Shader cache " + cache_.string() + " is not taken by the driver; compiling the shaders");
    for (GLuint& program : programs_) {
        // glDeleteProgram ignores 0, so the refused ones need no check.
        glDeleteProgram(program);
        program = 0;
    }
}

GlPrograms::~GlPrograms() {
    for (GLuint program : programs_) glDeleteProgram(program);
}

GLuint GlPrograms::Get(std::size_t index) {
    // tried_ decides, not a 0 in programs_, which may also mean a failed build. The index is not
    // checked and must lie within the sources.
    if (!tried_[index]) Link(index);
    return programs_[index];
}

void GlPrograms::LinkAll() {
    if (finished_) return;
    for (size_t i = 0; i < sources_.size(); ++i)
        if (!tried_[i]) Link(i);
}

void GlPrograms::Link(std::size_t index) {
    // Set before the search below, which must count this program too: the link that fills the last
    // gap calls Finished, whether it came from Get or LinkAll.
    tried_[index] = true;
    programs_[index] = CompileAndLink(sources_[index], versionLine_, log_, binaries_);
    if (std::find(tried_.begin(), tried_.end(), false) == tried_.end()) Finished();
}

// Every program has been tried: the cache gets them all, and the compiler can go.
void GlPrograms::Finished() {
    finished_ = true;
    // With a failed program among them no file is written, so the next start compiles again.
    const bool allLinked = std::find(programs_.begin(), programs_.end(), 0u) == programs_.end();
    if (binaries_ && allLinked) {
        std::vector<ProgramBinary> stored;
        for (GLuint program : programs_) stored.push_back(ToBinary(program));
        WriteProgramCache(cache_, key_, stored, log_);
    }
    // Nothing compiles after this: Mesa then frees its GLSL compiler's built-in functions, some 6 MB.
    if (GlHasCoreOrExtension(41, "GL_ARB_ES2_compatibility")) glReleaseShaderCompiler();
}

}  // namespace engine
