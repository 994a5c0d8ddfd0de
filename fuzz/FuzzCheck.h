#pragma once
// What a fuzz target does when a property it checks does not hold: says which, and aborts, so the
// fuzzer keeps the input and the replay test fails on it.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
