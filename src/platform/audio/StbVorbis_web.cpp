// The desktop links Debian's compiled stb_vorbis; the browser build compiles the same header's code here.
#ifdef __EMSCRIPTEN__

#include <stb_vorbis.h>

#endif
