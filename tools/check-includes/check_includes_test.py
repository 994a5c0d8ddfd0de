"""The layer check fails on each kind of include that crosses the layers, and passes on a tree without."""

import io
import json
import os
import tempfile
import unittest
from contextlib import redirect_stdout

import check_includes

# The tree's own list of layers and folders, so the test's tree is laid out by the same list as the game.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "layers.txt"), encoding="utf-8") as f:
    LAYERS_TEXT = f.read()

# A small tree that keeps the layers: platform modules log <- math <- ui <- render, a game header on
# the platform, content on the game, the app on the content, and platform's source on its library.
CLEAN_TREE = {
    "layers.txt": LAYERS_TEXT,
    "src/platform/log/Log.h": "#pragma once\n#include <string>\n",
    # Calls of library functions, with a result taken or given back, are not declarations of them.
    "src/platform/log/Log.cpp": '#include "platform/log/Log.h"\n#include <spdlog/spdlog.h>\n'
                                "int Start() { return SDL_Init(0); }\n"
                                "void Draw() { int drawn = glGetError(); glDrawArrays(4, 0, drawn); }\n",
    "src/platform/math/Color.h": "#pragma once\n",
    "src/platform/ui/Graphic.h": '#pragma once\n#include "platform/math/Color.h"\n',
    "src/platform/render/Renderer.h": '#pragma once\n#include "platform/ui/Graphic.h"\n',
    # The codec's header names only its own tree; the parser it wraps stays in its source.
    "src/platform/json/JsonValue.h": "#pragma once\n#include <variant>\n",
    "src/platform/json/JsonCodec.h": '#pragma once\n#include <string>\n#include "platform/json/JsonValue.h"\n',
    "src/platform/json/JsonCodec.cpp": '#include "platform/json/JsonCodec.h"\n#include <nlohmann/json.hpp>\n',
    "src/stages/StageMain.h": '#pragma once\n#include "platform/json/JsonCodec.h"\n',
    # A header only its own module's sources include is that module's private business.
    "src/platform/video/MpvTable.h": "#pragma once\n#include <mpv/client.h>\n",
    "src/platform/video/Video.cpp": '#include "platform/video/MpvTable.h"\n',
    "src/core/GameManager.h": '#pragma once\n#include <vector>\n#include "platform/log/Log.h"\n',
    "src/core/Singleton.h": "#pragma once\n#include <cxxabi.h>\n",
    "src/screens/UIManager.h": '#pragma once\n#include "core/GameManager.h"\n',
    "resources/screens/UiKit.h": '#pragma once\n#include "screens/UIManager.h"\n',
    "src/app/App.cpp": '#include "screens/UiKit.h"\n#include "platform/render/Renderer.h"\n',
    "tests/platform/LogTest.cpp": "#include <spdlog/spdlog.h>\n#include <SDL.h>\n",
}

# (what is planted, file, line added to it, what the report must say)
PLANTED = [
    ("platform on a game header", "src/platform/log/Log.h", '#include "core/GameManager.h"',
     'platform includes game header "core/GameManager.h"'),
    ("game on a library", "src/core/GameManager.h", "#include <DetourCrowd.h>",
     "game includes library header <DetourCrowd.h>"),
    ("game on a library, quoted", "src/screens/UIManager.h", '#include "SDL.h"',
     "game includes library header <SDL.h>"),
    ("content on a library", "resources/screens/UiKit.h", "#include <btBulletCollisionCommon.h>",
     "content includes library header"),
    ("app on a library", "src/app/App.cpp", "#include <sqlite3.h>", "app includes library header <sqlite3.h>"),
    ("game on content", "src/core/GameManager.h", '#include "screens/UiKit.h"',
     'game includes content header "screens/UiKit.h"'),
    ("game on the app", "src/core/GameManager.h", '#include "app/App.cpp"', "game includes app header"),
    ("platform header on a library", "src/platform/ui/Graphic.h", "#include <SDL_events.h>",
     "platform header includes library header <SDL_events.h>"),
    ("the codec's header on its parser, reaching the game's records", "src/platform/json/JsonCodec.h",
     "#include <nlohmann/json.hpp>", "platform header includes library header <nlohmann/json.hpp>"),
    ("a private platform header reaching the game", "src/core/GameManager.h",
     '#include "platform/video/MpvTable.h"', "only its own module's sources may include such a header"),
    ("platform module cycle", "src/platform/ui/Graphic.h", '#include "platform/render/Renderer.h"',
     "platform modules include each other in a cycle"),
    ("a source in a folder no layer lists", "src/physics/World.cpp", "int world;",
     "is in no layer: its folder is not listed in layers.txt"),
    ("a source at the root of src", "src/Main.cpp", "int main() { return 0; }", "is in no layer"),
    ("an include through a macro", "src/core/GameManager.h", "#define WINDOWING <SDL.h>\n#include WINDOWING",
     "includes through a macro (WINDOWING)"),
    ("a library function declared by hand", "src/pieces/Drags.cpp", 'extern "C" int SDL_Init(unsigned flags);',
     "declares the library function SDL_Init by hand"),
    ("a library function declared by hand in a header", "resources/screens/UiKit.h",
     "int sqlite3_open(const char* name, struct sqlite3** db);",
     "declares the library function sqlite3_open by hand"),
    ("a library function declared by hand in the platform", "src/platform/ui/Graphic.h",
     "void glDrawArrays(unsigned mode, int first, int count);", "declares the library function glDrawArrays"),
]


class IncludeCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for rel, text in CLEAN_TREE.items():
            self.write(rel, text)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *extra):
        out = io.StringIO()
        with redirect_stdout(out):
            code = check_includes.main([self.root, *extra])
        return code, out.getvalue()

    def test_a_tree_that_keeps_the_layers_passes(self):
        self.assertEqual(self.run_check(), (0, "includes keep to the layers\n"))

    def test_each_planted_include_fails_naming_the_file(self):
        for what, rel, line, message in PLANTED:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                path = os.path.join(self.root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "a", encoding="utf-8") as f:
                    f.write(line + "\n")
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)
                self.assertIn(rel.split("/")[-1], out)

    def test_a_folder_is_a_layer_once_the_list_names_it(self):
        self.write("src/physics/World.cpp", '#include "core/GameManager.h"\n')
        self.assertEqual(self.run_check()[0], 1)
        self.write("layers.txt", LAYERS_TEXT.replace("src/ads", "src/ads src/physics"))
        self.assertEqual(self.run_check(), (0, "includes keep to the layers\n"))
        # and it keeps that layer's rules: the game may not reach the content
        self.write("src/physics/World.cpp", '#include "screens/UiKit.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn('src/physics/World.cpp: game includes content header "screens/UiKit.h"', out)

    def test_includes_in_comments_do_not_count(self):
        self.write("src/platform/log/Log.h", '#pragma once\n// #include "core/GameManager.h"\n'
                   '/* #include <SDL.h>\n   #include "screens/UIManager.h" */\n')
        self.assertEqual(self.run_check()[0], 0)

    def test_library_flags_on_a_game_compile_line_fail(self):
        src = os.path.join(self.root, "src")
        entries = [
            {"directory": self.root, "file": "src/platform/log/Log.cpp",
             "command": f"c++ -I{src} -isystem /usr/include/SDL2 -DSPDLOG_COMPILED_LIB -c src/platform/log/Log.cpp"},
            {"directory": self.root, "file": "src/core/GameManager.cpp",
             "command": f'c++ -I {src} -DBOARDING_SOURCE_RESOURCES="x" -DNDEBUG -c src/core/GameManager.cpp'},
        ]
        commands = os.path.join(self.root, "compile_commands.json")
        cases = [
            ("platform's own flags and the tree's folders", [], 0, None),
            ("a library's include folder", ["-isystem", "/usr/include/SDL2"], 1, "include folder -isystem /usr/include/SDL2"),
            ("a joined include folder", ["-I/usr/include/recastnavigation"], 1, "/usr/include/recastnavigation"),
            ("a library's definition", ["-D_REENTRANT"], 1, "definition -D_REENTRANT"),
            ("the browser build's standard library shims", ["-isystem", os.path.join(self.root, "web", "std")], 0,
             None),
            ("the browser build's library shims", ["-isystem", os.path.join(self.root, "web", "include")], 1,
             "include folder -isystem " + os.path.join(self.root, "web", "include")),
        ]
        for what, flags, expected, message in cases:
            with self.subTest(what):
                game = dict(entries[1], command=entries[1]["command"].replace(" -c ", " " + " ".join(flags) + " -c "))
                with open(commands, "w", encoding="utf-8") as f:
                    json.dump([entries[0], game], f)
                code, out = self.run_check("--compile-commands", commands)
                self.assertEqual(code, expected, out)
                if message:
                    self.assertIn(message, out)
                    self.assertIn("src/core/GameManager.cpp", out)


if __name__ == "__main__":
    unittest.main()
