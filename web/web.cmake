# The browser build (emcmake cmake -S . -B build-web; `make web` runs it): the same game, content and
# platform code compiled to WebAssembly, with the platform's web backends in place of the desktop-only
# ones, linked against the libraries that scripts/web/build-deps built from Debian's sources.
#
# build-web/ then holds the whole site: index.html, boarding.js, boarding.wasm, boarding.data (the
# packed resources, sounds and font), the navigation module, the manifest, the service worker, icons.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
option(BOARDING_WERROR "Treat warnings as errors (on in CI)" OFF)

set(BOARDING_WEB_DEPS "$ENV{HOME}/.cache/boarding-web/bookworm" CACHE PATH "scripts/web/build-deps output")
set(DEPS_PREFIX ${BOARDING_WEB_DEPS}/prefix)
if(NOT EXISTS ${DEPS_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "no web libraries in ${DEPS_PREFIX}: run scripts/web/build-deps")
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers -fexceptions
  # clang 14 on the coroutine shim, EM_ASM's $0, and desktop members that the web backends leave unused.
  -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension -Wno-unused-private-field
  -Wno-overloaded-virtual)
if(BOARDING_WERROR)
  add_compile_options(-Werror)
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_C_FLAGS_RELEASE "-O2")

# emcc's JavaScript optimiser at -O2 needs Debian's node modules (acorn) on its path.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# One library per layer, as on the desktop, from the same list (layers.txt): the libraries and our shims
# of them are platform's PRIVATE business, so a game, content or app source that includes a library
# header fails to compile here too.
include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)
# Every platform source is compiled: a backend twin (X.cpp on the desktop, X_web.cpp here) compiles
# to nothing on the other side.
set(PLATFORM_SOURCES ${BOARDING_LAYER_platform_SOURCES})
set(APP_SOURCES ${BOARDING_LAYER_app_SOURCES})
list(FILTER APP_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")

# The header-only libraries would be compiled again in every file: once per layer, ahead, instead.
set(WEB_PRECOMPILED <algorithm> <functional> <map> <memory> <optional> <string> <vector>
  <platform/json/JsonCodec.h> <platform/log/Log.h>)

add_library(platform STATIC ${PLATFORM_SOURCES})
target_include_directories(platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The standard library's shims (web/std: what the browser's libc++ 14 lacks) serve every layer, as the
# standard library does.
target_include_directories(platform SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/std)
# Our shims first (see web/include), then the libraries built from Debian's sources.
target_include_directories(platform SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/web/include)
target_include_directories(platform SYSTEM PRIVATE
  ${DEPS_PREFIX}/include ${DEPS_PREFIX}/include/SDL2 ${DEPS_PREFIX}/include/bullet ${DEPS_PREFIX}/include/stb)
target_precompile_headers(platform PRIVATE ${WEB_PRECOMPILED})
target_compile_definitions(platform PRIVATE
  SPDLOG_HEADER_ONLY FMT_HEADER_ONLY
  BOARDING_SOURCE_RESOURCES="/resources" BOARDING_GENERATED_DIR="/generated")

add_library(game STATIC ${BOARDING_LAYER_game_SOURCES})
target_link_libraries(game PUBLIC platform)
add_library(content STATIC ${BOARDING_LAYER_content_SOURCES})
target_include_directories(content PUBLIC ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(content PUBLIC game)
add_library(app STATIC ${APP_SOURCES})
target_link_libraries(app PUBLIC content)
foreach(layer game content app)
  target_precompile_headers(${layer} PRIVATE ${WEB_PRECOMPILED})
endforeach()

add_executable(boarding ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
set_target_properties(boarding PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
target_link_libraries(boarding PRIVATE app)
# The navigation bridge's functions are JavaScript (EM_JS), which no wasm symbol asks the linker for: the
# whole platform library is linked, as its objects were when the page was one target.
target_link_options(boarding PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:platform> -Wl,--no-whole-archive")

# The sounds are synthesised by the same tool as the desktop's, built for this machine.
set(SOUND_NAMES
  sfx00_click sfx01_pop sfx02_arrival sfx03_whistle sfx04_pause sfx05_soft_tick sfx06_thud
  sfx07_fanfare sfx08_one_star sfx09_soft_chime sfx10_locked sfx11_soft_blip sfx12_soft_rise
  sfx13_two_stars sfx14_three_stars sfx15_bump bgm00_music bgm01_rush)
list(TRANSFORM SOUND_NAMES APPEND .ogg OUTPUT_VARIABLE SOUND_ARGUMENTS)
set(SOUNDS_DIR ${CMAKE_BINARY_DIR}/pack/generated/Sounds)
file(GLOB SOUNDGEN_SOURCES ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/soundgen-host
  COMMAND c++ -std=c++20 -O2 ${SOUNDGEN_SOURCES} -o ${CMAKE_BINARY_DIR}/soundgen-host -lvorbisenc -lvorbis -logg
  DEPENDS ${SOUNDGEN_SOURCES}
  COMMENT "Building the sound tool for this machine"
  VERBATIM)
add_custom_command(
  OUTPUT ${SOUNDS_DIR}/bgm00_music.ogg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUNDS_DIR}
  COMMAND ${CMAKE_BINARY_DIR}/soundgen-host ${SOUNDS_DIR} ${SOUND_ARGUMENTS}
  DEPENDS ${CMAKE_BINARY_DIR}/soundgen-host
  COMMENT "Synthesising the game's sounds"
  VERBATIM)

# The packed file system: stage files and settings at /resources, sounds at /generated, the font at
# the path the glyph atlas looks for it.
set(FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
file(GLOB_RECURSE PACKED_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/TextAsset/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/pack/resources/settings.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pack/resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/TextAsset
          ${CMAKE_BINARY_DIR}/pack/resources/TextAsset
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web/web-settings.py ${CMAKE_SOURCE_DIR}/resources/settings.json
          ${CMAKE_BINARY_DIR}/pack/resources/settings.json
  DEPENDS ${PACKED_RESOURCES} ${CMAKE_SOURCE_DIR}/resources/settings.json ${CMAKE_SOURCE_DIR}/scripts/web/web-settings.py
  COMMENT "Laying out the packed resources"
  VERBATIM)
add_custom_target(web_pack DEPENDS ${CMAKE_BINARY_DIR}/pack/resources/settings.json ${SOUNDS_DIR}/bgm00_music.ogg)
add_dependencies(boarding web_pack)

target_link_libraries(boarding PRIVATE
  ${DEPS_PREFIX}/lib/libSDL2_ttf.a ${DEPS_PREFIX}/lib/libfreetype.a ${DEPS_PREFIX}/lib/libSDL2.a
  ${DEPS_PREFIX}/lib/libBulletCollision.a ${DEPS_PREFIX}/lib/libLinearMath.a ${DEPS_PREFIX}/lib/libsqlite3.a)
target_link_options(boarding PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','callMain']"
  "-sEXPORTED_FUNCTIONS=['_main','_boarding_back','_boarding_visibility','_boarding_touch_cancel']"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/pack/resources@/resources"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/pack/generated@/generated"
  "SHELL:--preload-file ${FONT}@${FONT}")
set_property(TARGET boarding APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/pack/resources/settings.json)

# The page and what it loads besides the game: the navigation module from npm, the manifest, the
# service worker (with this build's file list), the icons.
set(RECAST_NPM ${BOARDING_WEB_DEPS}/npm/node_modules/@recast-navigation)
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
  ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web/lay-out-site.py ${CMAKE_SOURCE_DIR}/web ${RECAST_NPM}
          ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/scripts/web/lay-out-site.py boarding
  COMMENT "Laying out the page"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
