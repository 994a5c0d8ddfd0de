# The two commands of the README, and the build they share.
BUILD ?= build
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DBOARDING_WERROR=ON
endif

.PHONY: setup build play test bench format-check clean pictures sanitize fuzz web web-deps serve-web \
	promo-site promo-load

setup:
	scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The game in a window, with our promotion server on loopback so the main menu's video panel has apps.
play: build
	services/promo/play-local.sh $(BUILD)

# The browser test plays the page in headless Chromium (tests/web); pictures land in $(WEB_BUILD)/pictures.
test: build web
	python3 tests/web/browser_test.py $(WEB_BUILD) --out $(WEB_BUILD)/pictures --desktop $(BUILD)/boarding
	cd $(BUILD) && ctest --output-on-failure -j $$(nproc) --timeout 900

bench: build
	$(BUILD)/boarding_bench

# The promotion as a static folder for nginx or a CDN (README: how the promotion is deployed): the app
# list this game asks for and the clips, for the site's address PROMO_ORIGIN.
PROMO_SITE ?= $(BUILD)/promo-site
PROMO_ORIGIN ?= https://127.0.0.1:8443
PROMO_CATALOG ?= services/promo/sample-catalog.json
PROMO_VIDEOS ?= $${XDG_DATA_HOME:-$$HOME/.local/share}/Boarding/promo/videos
promo-site: build
	videos="$(PROMO_VIDEOS)"; \
	$(BUILD)/promo-server --catalog $(PROMO_CATALOG) --write-site $(PROMO_SITE) --origin $(PROMO_ORIGIN) \
	  --package "$$(python3 -c 'import json; print(json.load(open("resources/settings.json"))["promotion"]["package"])')" \
	  $$([ -d "$$videos" ] && echo --videos "$$videos")

# promo-server and nginx under load on loopback, side by side (services/promo/load.sh).
promo-load: build
	services/promo/load.sh $(BUILD)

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
	rm -rf $(BUILD) $(WEB_BUILD)

# The browser build: build-web/ is the whole site (scripts/web/build-deps caches the libraries).
WEB_BUILD ?= build-web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs

web-deps: setup
	scripts/web/build-deps

$(WEB_BUILD)/build.ninja:
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja $(CMAKE_FLAGS)

web: web-deps $(WEB_BUILD)/build.ninja
	cmake --build $(WEB_BUILD)

# WEB_HOST=0.0.0.0 lets a phone on the same network open it (see README).
serve-web: web
	python3 tests/web/siteserver.py $(WEB_BUILD) --host $(WEB_HOST) --port $(WEB_PORT)
