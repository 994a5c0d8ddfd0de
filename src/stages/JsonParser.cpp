#include "stages/JsonParser.h"

namespace game {
namespace {

void NewLine(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

}  // namespace

std::string_view JsonParser::Unwrap(std::string_view wrapped) {
    if (!wrapped.starts_with(kPrefix) || !wrapped.ends_with('}')) return wrapped;
    return wrapped.substr(kPrefix.size(), wrapped.size() - kPrefix.size() - 1);
}

std::string JsonParser::Indent(std::string_view compact) {
    std::string out;
    int depth = 0;
    bool openedEmpty = false;  // the bracket just written closes at once: "[]" and "{}" stay on one line
    WalkJsonText(compact, 0, [&](std::size_t i, char c, bool quoted) {
        if (quoted) {
            out += c;
            return true;
        }
        if (openedEmpty) {
            openedEmpty = false;
            out += c;
            return true;
        }
        switch (c) {
            case '{':
            case '[':
                out += c;
                if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']'))
                    openedEmpty = true;
                else
                    NewLine(out, ++depth);
                break;
            case '}':
            case ']':
                // Text with more closing than opening brackets is not ours to judge: it stays at the margin.
                depth = depth > 0 ? depth - 1 : 0;
                NewLine(out, depth);
                out += c;
                break;
            case ',':
                out += c;
                NewLine(out, depth);
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
        return true;
    });
    return out;
}

}  // namespace game
