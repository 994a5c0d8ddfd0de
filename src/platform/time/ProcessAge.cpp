#include "platform/time/ProcessAge.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {

double ProcessAge() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The start is field 22 of /proc/self/stat, in clock ticks since boot, counted after the command
    // name, which is in parentheses and may hold spaces.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size()) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int k = 3; k < 22 && fields >> field; ++k) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0;
    timespec boot{};
    if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return 0;
    const double age = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                       static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return age > 0 ? age : 0;
#else
    return 0;
#endif
}

}  // namespace platform
