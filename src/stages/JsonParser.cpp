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
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (inString) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                out += c;
                break;
            case '{':
            case '[':
                out += c;
                if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                    out += compact[++i];
                } else {
                    NewLine(out, ++depth);
                }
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
    }
    return out;
}

}  // namespace game
