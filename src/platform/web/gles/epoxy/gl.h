// In the browser the renderer's GL is WebGL 2, which is GLES 3.0: its headers stand in for
// libepoxy's, and the context is never desktop GL.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
