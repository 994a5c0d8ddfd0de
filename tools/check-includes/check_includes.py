#!/usr/bin/env python3
"""Fails when an include crosses the game's layers, so the boundary is kept by the build, not by habit.

The layers, lowest first, and their folders are read from layers.txt at the source root (platform:
src/platform; game: src/core, stages, pieces, input, screens, ads; content: resources; app: src/app), the
list the desktop and browser builds make their libraries from. A file may include headers of its own
layer and of the layers below. On top of that:
  - every source under src/ and resources/ lies in a layer's folder: a file in a folder the list does
    not name (or at src/'s root) would be built by no layer, or checked by no rule;
  - an include names its header: one through a macro (#include SOME_HEADER) hides what it includes;
  - a library function is reached through its header, never declared by hand, which would reach the
    library past every rule here;
  - only platform's sources (.cpp) include library headers; platform's headers, the game, the content and
    the app include the standard library and the tree's own headers, nothing else;
  - platform's modules (src/platform/<module>) include each other without cycles;
  - given the build's compile_commands.json, no game, content or app source is compiled with a library's
    include folder or compile definition, which is what a library linked PUBLIC to platform would add.
Tests, benchmarks, tools and services test or serve the platform and may use libraries; they are not checked.

Usage: check_includes.py SOURCE_ROOT [--compile-commands FILE]. Prints one line per fault; exit 1 on any.
"""

import argparse
import json
import os
import re
import shlex
import sys

LAYERS_FILE = "layers.txt"
STANDARD_SHIMS = "web/std"  # what the browser's libc++ lacks, on every layer's compile line there

# The C++ standard library's headers (C++23, with the C compatibility headers), and the compiler's
# demangler, which is part of its runtime rather than a library the game links.
STANDARD_HEADERS = set(
    """algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
    cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
    csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
    execution expected filesystem flat_map flat_set format forward_list fstream functional future
    generator initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    mdspan memory memory_resource mutex new numbers numeric optional ostream print queue random ranges
    ratio regex scoped_allocator semaphore set shared_mutex source_location span spanstream sstream stack
    stacktrace stdexcept stdfloat stop_token streambuf string string_view strstream syncstream
    system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
    variant vector version cxxabi.h""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)
MACRO_INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s+([^\s<"][^\n]*)', re.MULTILINE)

# The functions of the libraries the platform links, by their names' prefixes: SDL_Init, sqlite3_open,
# curl_easy_init, mpv_create, alGenBuffers, glDrawArrays, dtAllocCrowd, btCollisionWorld, FT_Init_FreeType.
LIBRARY_FUNCTION = (r"(?:(?:SDL|TTF|IMG|Mix|sqlite3|curl|mpv|FT|stbi|emscripten)_\w+"
                    r"|(?:alc?|gl|dt|du|rc|bt)[A-Z]\w*)")
# A declaration, not a call: a return type before the name and nothing but the parameters after it.
HAND_DECLARATION = re.compile(
    r'^[ \t]*(?:extern\s+(?:"C"\s*)?)?(?:(?:const|unsigned|signed|struct|static|inline)\s+)*'
    r'([A-Za-z_][\w:]*)(?:\s*<[^;(){}]*>)?[\s*&]+(' + LIBRARY_FUNCTION + r')\s*\([^;{}]*\)\s*(?:noexcept\s*)?;',
    re.MULTILINE)
NOT_A_TYPE = {"return", "co_return", "co_await", "co_yield", "else", "case", "throw", "delete", "new", "goto",
              "do"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_layers(root):
    """[(layer, [folder, ...])] from layers.txt, lowest layer first."""
    layers = []
    with open(os.path.join(root, LAYERS_FILE), encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if fields:
                layers.append((fields[0], [folder.strip("/") for folder in fields[1:]]))
    return layers


def platform_module(rel):
    parts = rel.split("/")
    return parts[2] if len(parts) > 3 and parts[:2] == ["src", "platform"] else None


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


class Checker:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.layers = read_layers(self.root)
        self.layer_names = [name for name, _ in self.layers]
        self.faults = []
        self.module_edges = {}  # platform module -> {module: first file that makes the edge}
        self.includers = {}  # header -> files that include it
        self.pending_private = []  # (platform header, library header) waiting for every includer

    def layer_of(self, rel):
        """The layer of a path relative to the source root (the longest folder that holds it wins), or
        None for files outside the layers."""
        best, length = None, -1
        for name, folders in self.layers:
            for folder in folders:
                if rel.startswith(folder + "/") and len(folder) > length:
                    best, length = name, len(folder)
        return best

    def fault(self, rel, message):
        self.faults.append(f"{rel}: {message}")

    def resolve(self, rel, name, layer):
        """The tree file an include names, searched as the compiler would for that layer; a header
        found only under the other root still resolves, so a wrong-layer include is named as such."""
        here = os.path.dirname(rel)
        roots = ["resources", "src"] if layer in ("content", "app") else ["src", "resources"]
        for folder in [here] + roots:
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(os.path.join(self.root, candidate)):
                return candidate.replace(os.sep, "/")
        return None

    def check_file(self, rel):
        layer = self.layer_of(rel)
        if layer is None:
            self.fault(rel, f"is in no layer: its folder is not listed in {LAYERS_FILE}")
            return
        is_header = not rel.endswith((".cpp", ".cc"))
        with open(os.path.join(self.root, rel), encoding="utf-8") as f:
            text = strip_comments(f.read())
        for macro in MACRO_INCLUDE.findall(text):
            self.fault(rel, f"includes through a macro ({macro.strip()}); name the header")
        for match in HAND_DECLARATION.finditer(text):
            if match.group(1) not in NOT_A_TYPE:
                self.fault(rel, f"declares the library function {match.group(2)} by hand; include its header")
        for bracket, name in INCLUDE.findall(text):
            if bracket == "<" and name in STANDARD_HEADERS:
                continue
            target = self.resolve(rel, name, layer)
            if target is None:
                self.check_library(rel, name, layer, is_header)
                continue
            self.includers.setdefault(target, []).append(rel)
            target_layer = self.layer_of(target)
            if target_layer is None:
                self.fault(rel, f'includes "{name}" from outside the layers ({target})')
            elif self.layer_names.index(target_layer) > self.layer_names.index(layer):
                self.fault(rel, f'{layer} includes {target_layer} header "{name}"')
            elif layer == "platform":
                self.note_module_edge(rel, target)

    def check_library(self, rel, name, layer, is_header):
        if layer == "platform" and not is_header:
            return
        if layer == "platform":
            # Decided once every file is read: a header that only its own module's sources include is
            # private to that module (a library's function table, say) and may name the library.
            self.pending_private.append((rel, name))
            return
        where = "platform header" if layer == "platform" else layer
        self.fault(rel, f"{where} includes library header <{name}>; only platform's sources may")

    def note_module_edge(self, rel, target):
        source, dest = platform_module(rel), platform_module(target)
        if source and dest and source != dest:
            self.module_edges.setdefault(source, {}).setdefault(dest, rel)

    def check_module_cycles(self):
        """Reports each platform module that can reach itself, with the files that close the loop."""
        reported = set()
        for start in sorted(self.module_edges):
            path = self.find_cycle(start)
            if path and frozenset(path) not in reported:
                reported.add(frozenset(path))
                hops = ", ".join(f"{a} -> {b} ({self.module_edges[a][b]})" for a, b in zip(path, path[1:] + path[:1]))
                self.fault(f"src/platform/{start}", f"platform modules include each other in a cycle: {hops}")

    def find_cycle(self, start):
        stack, seen = [(start, [start])], set()
        while stack:
            node, path = stack.pop()
            for nxt in sorted(self.module_edges.get(node, {})):
                if nxt == start:
                    return path
                if nxt not in seen:
                    seen.add(nxt)
                    stack.append((nxt, path + [nxt]))
        return None

    def check_tree(self):
        for top in ("src", "resources"):
            for folder, _, files in os.walk(os.path.join(self.root, top)):
                for name in sorted(files):
                    if name.endswith(SOURCE_SUFFIXES):
                        rel = os.path.relpath(os.path.join(folder, name), self.root).replace(os.sep, "/")
                        self.check_file(rel)
        self.check_private_headers()
        self.check_module_cycles()

    def check_private_headers(self):
        for rel, name in self.pending_private:
            module = platform_module(rel)
            outsiders = [f for f in self.includers.get(rel, [])
                         if f.endswith((".h", ".hpp", ".inl")) or platform_module(f) != module]
            if outsiders:
                self.fault(rel, f"platform header includes library header <{name}> and is included by "
                                f"{outsiders[0]}; only its own module's sources may include such a header")

    def check_compile_commands(self, path):
        """Library include folders and definitions on a game-side compile line mean some target hands a
        library to the game: the game could then include it, whatever this script reads in the sources."""
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
        sources_by_fault = {}
        for entry in entries:
            source = os.path.abspath(os.path.join(entry.get("directory", ""), entry["file"]))
            rel = os.path.relpath(source, self.root).replace(os.sep, "/")
            layer = self.layer_of(rel)
            if layer is None or layer == "platform":
                continue
            args = entry.get("arguments") or shlex.split(entry["command"])
            for flag, value in flag_values(args):
                if flag == "-D":
                    macro = value.split("=", 1)[0]
                    if not (macro.startswith("BOARDING_") or macro == "NDEBUG"):
                        sources_by_fault.setdefault(f"compiled with a library's definition -D{macro}", []).append(rel)
                else:
                    folder = os.path.abspath(os.path.join(entry.get("directory", ""), value))
                    rel_folder = os.path.relpath(folder, self.root).replace(os.sep, "/")
                    # The tree's own folders, and the browser build's shims of the standard library.
                    if rel_folder.split("/")[0] not in ("src", "resources") and rel_folder != STANDARD_SHIMS:
                        message = f"compiled with a library's include folder {flag} {folder}"
                        sources_by_fault.setdefault(message, []).append(rel)
        # One line per flag: a PUBLIC library reaches every game source at once.
        for message, sources in sources_by_fault.items():
            more = f" and {len(sources) - 1} more game-side sources" if len(sources) > 1 else ""
            self.fault(sources[0] + more, message)


def flag_values(args):
    """(flag, value) for each -D and include-folder flag, joined or separate ("-Ifoo" or "-I foo")."""
    flags = ("-isystem", "-iquote", "-idirafter", "-I", "-D")
    i = 0
    while i < len(args):
        arg = args[i]
        for flag in flags:
            if arg == flag and i + 1 < len(args):
                yield flag, args[i + 1]
                i += 1
                break
            if arg.startswith(flag) and arg != flag:
                yield flag, arg[len(flag):]
                break
        i += 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the source tree (holds src/ and resources/)")
    parser.add_argument("--compile-commands", help="the build's compile_commands.json")
    options = parser.parse_args(argv)
    checker = Checker(options.root)
    checker.check_tree()
    if options.compile_commands:
        checker.check_compile_commands(options.compile_commands)
    for line in checker.faults:
        print(line)
    if checker.faults:
        print(f"{len(checker.faults)} include(s) cross the layers; see docs/ARCHITECTURE.md")
        return 1
    print("includes keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
