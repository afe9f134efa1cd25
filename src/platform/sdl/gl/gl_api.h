/*
 * Keeps one list of OpenGL functions and expands it in two places, so that the pointers and the
 * code that fills them cannot drift apart. Here GlApi turns each row into a member pointer; load()
 * turns the same row into a lookup by name. Callers first make a context current, then call
 * load(), and use the members only if it returned true. Before that the pointers are null, and
 * calling through one is undefined behaviour.
 */
#pragma once
// The GL entry points we use, all fetched through SDL_GL_GetProcAddress so one
// table serves desktop GL 2.1 and GLES 2.0 alike (their common subset).
#include <SDL_opengl.h>

namespace rt {

// Each row gives X a return type, a name and the parameter types. The name has no prefix because
// it serves twice: Viewport is the member, and with "gl" in front it becomes the lookup string
// "glViewport". A new function needs just one row here, but that row also becomes a requirement,
// since load() fails if the lookup returns null. The types must match the real signature exactly:
// load() uses reinterpret_cast, so the compiler cannot notice a mistake.
#define ZV_GL_FUNCTIONS(X)                                                                \
    X(void, Viewport, GLint, GLint, GLsizei, GLsizei)                                     \
    X(void, ClearColor, GLfloat, GLfloat, GLfloat, GLfloat)                               \
    X(void, Clear, GLbitfield)                                                            \
    X(void, Enable, GLenum)                                                               \
    X(void, Disable, GLenum)                                                              \
    X(void, BlendFuncSeparate, GLenum, GLenum, GLenum, GLenum)                            \
    X(GLenum, GetError)                                                                   \
    X(const GLubyte*, GetString, GLenum)                                                  \
    X(void, GenTextures, GLsizei, GLuint*)                                                \
    X(void, DeleteTextures, GLsizei, const GLuint*)                                       \
    X(void, BindTexture, GLenum, GLuint)                                                  \
    X(void, ActiveTexture, GLenum)                                                        \
    X(void, TexParameteri, GLenum, GLenum, GLint)                                         \
    X(void, TexImage2D, GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,    \
      const void*)                                                                        \
    X(void, TexSubImage2D, GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, \
      const void*)                                                                        \
    X(void, PixelStorei, GLenum, GLint)                                                   \
    X(void, ReadPixels, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)            \
    X(void, GenFramebuffers, GLsizei, GLuint*)                                            \
    X(void, DeleteFramebuffers, GLsizei, const GLuint*)                                   \
    X(void, BindFramebuffer, GLenum, GLuint)                                              \
    X(void, FramebufferTexture2D, GLenum, GLenum, GLenum, GLuint, GLint)                  \
    X(GLenum, CheckFramebufferStatus, GLenum)                                             \
    X(GLuint, CreateShader, GLenum)                                                       \
    X(void, ShaderSource, GLuint, GLsizei, const GLchar* const*, const GLint*)            \
    X(void, CompileShader, GLuint)                                                        \
    X(void, GetShaderiv, GLuint, GLenum, GLint*)                                          \
    X(void, GetShaderInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                         \
    X(void, DeleteShader, GLuint)                                                         \
    X(GLuint, CreateProgram)                                                              \
    X(void, AttachShader, GLuint, GLuint)                                                 \
    X(void, BindAttribLocation, GLuint, GLuint, const GLchar*)                            \
    X(void, LinkProgram, GLuint)                                                          \
    X(void, GetProgramiv, GLuint, GLenum, GLint*)                                         \
    X(void, GetProgramInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                        \
    X(void, DeleteProgram, GLuint)                                                        \
    X(void, UseProgram, GLuint)                                                           \
    X(GLint, GetUniformLocation, GLuint, const GLchar*)                                   \
    X(void, Uniform1i, GLint, GLint)                                                      \
    X(void, Uniform1fv, GLint, GLsizei, const GLfloat*)                                   \
    X(void, Uniform2fv, GLint, GLsizei, const GLfloat*)                                   \
    X(void, Uniform3fv, GLint, GLsizei, const GLfloat*)                                   \
    X(void, Uniform4fv, GLint, GLsizei, const GLfloat*)                                   \
    X(void, GenBuffers, GLsizei, GLuint*)                                                 \
    X(void, DeleteBuffers, GLsizei, const GLuint*)                                        \
    X(void, BindBuffer, GLenum, GLuint)                                                   \
    X(void, BufferData, GLenum, GLsizeiptr, const void*, GLenum)                          \
    X(void, EnableVertexAttribArray, GLuint)                                              \
    X(void, VertexAttribPointer, GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)  \
    X(void, DrawArrays, GLenum, GLint, GLsizei)

// A plain table of pointers that owns nothing, so copying it is cheap. On Windows an address may
// be valid only for the context it was fetched under, so a new context calls for another load().
struct GlApi {
// The row for Enable becomes void(APIENTRY* Enable)(GLenum) = nullptr. APIENTRY carries the
// platform's calling convention; on 32-bit Windows, leaving it out would corrupt the stack. The
// parameters arrive as a variable part because their number differs from row to row, down to none
// for GetError.
#define ZV_GL_MEMBER(ret, name, ...) ret(APIENTRY* name)(__VA_ARGS__) = nullptr;
    ZV_GL_FUNCTIONS(ZV_GL_MEMBER)
#undef ZV_GL_MEMBER

    // Needs a current context; false when any entry point is missing.
    bool load();
};

}  // namespace rt
