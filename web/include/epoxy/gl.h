// The browser build draws with WebGL 2, which is OpenGL ES 3.0: the renderer's calls are the ES 3.0
// subset already, so the desktop's function loader is replaced by the ES 3.0 header itself.
#pragma once
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
