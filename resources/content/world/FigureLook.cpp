#include "content/world/FigureLook.h"

// The component carries data only; this file keeps the one-class-per-pair layout.
