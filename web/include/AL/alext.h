// emscripten's OpenAL has no alext.h; the audio device needs only the pause-device extension's types
// (the extension itself is asked for at run time, as on the desktop).
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
