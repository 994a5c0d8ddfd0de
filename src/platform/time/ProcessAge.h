#pragma once
// How long ago the process started, from the kernel's record of its start, so the time the loader
// spends mapping libraries before main counts too (start-up timelines). Any thread.

namespace platform {

/// Seconds since the process was started (its exec); 0 where the system does not say.
double ProcessAge();

}  // namespace platform
