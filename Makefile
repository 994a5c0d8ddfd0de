# The two commands of the README, and the build they share.
BUILD ?= build
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DBOARDING_WERROR=ON
endif

.PHONY: setup build play test bench format-check clean pictures sanitize fuzz

setup:
	scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The game in a window, with our promotion server on loopback so the main menu's video panel has apps.
play: build
	services/promo/play-local.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $$(nproc) --timeout 900

bench: build
	$(BUILD)/boarding_bench

# Every C++ source, tracked or new, against .clang-format; changes nothing and fails on any difference.
format-check:
	git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.hpp' | \
		xargs -0 clang-format --dry-run --Werror
# Draws docs/screens/*.png again from the game as built.
pictures: build
	scripts/pictures $(BUILD)

# clang builds of their own (build-asan, build-tsan): the suite and a 20-stage autoplay under ASan, UBSan
# and LSan; the threaded tests under TSan. See scripts/sanitize/run.
sanitize:
	scripts/setup sanitize
	scripts/sanitize/run

# The libFuzzer targets of fuzz/, FUZZ_SECONDS (600) each, in parallel, in build-fuzz.
fuzz:
	scripts/setup sanitize
	scripts/sanitize/fuzz

clean:
	rm -rf $(BUILD)
