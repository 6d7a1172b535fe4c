#pragma once
// The OpenGL calls past 1.1 that the batch renderer needs. Windows' opengl32
// exports only 1.1; the rest come from the driver through wglGetProcAddress
// once a context is current. Only files in src/platform/win32/ include this.
#include <windows.h>
#undef DrawState

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::win32::gl {

// Every loaded call once: its type and our name for it.
#define HERON_GL_CALLS(X)                                          \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                        \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                  \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                        \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)   \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                              \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                              \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                  \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                  \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)      \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)

#define HERON_GL_DECLARE(type, name, symbol) extern type name;
HERON_GL_CALLS(HERON_GL_DECLARE)
#undef HERON_GL_DECLARE

// Loads every call above from the current context. On failure names the
// first one missing in `missing` and returns false.
bool LoadCalls(const char*& missing);

}  // namespace platform::win32::gl
