#include "stages/StageFileReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace game {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

/// The codec's syntax errors say "parse error at line 1, column 12: <reason>"; the reader wants only the
/// reason, because the line and column are recomputed for the whole file.
std::string_view Reason(std::string_view message) {
    const std::size_t column = message.find("column ");
    if (column == std::string_view::npos) return message;
    const std::size_t colon = message.find(": ", column);
    return colon == std::string_view::npos ? message : message.substr(colon + 2);
}

}  // namespace

StageFileReader::ArrayScan StageFileReader::ScanArray(std::string_view text) {
    ArrayScan scan;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size() || text[i] != '[') return scan;
    int depth = 0;
    std::size_t entryStart = i + 1;
    auto endEntry = [&](std::size_t end) {
        std::size_t first = entryStart;
        std::size_t last = end;
        while (first < last && IsBlank(text[first])) ++first;
        while (last > first && IsBlank(text[last - 1])) --last;
        // "[]" has no entry; an empty place between commas is an entry, and a broken one.
        const bool emptyArray =
            first == last && scan.entries.empty() && end < text.size() && text[end] == ']';
        if (!emptyArray) {
            scan.entries.push_back(text.substr(first, last - first));
            scan.starts.push_back(first);
        }
        entryStart = end + 1;
    };
    i = WalkJsonText(text, i, [&](std::size_t at, char c, bool quoted) {
        if (quoted) return true;
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0) {
                endEntry(at);
                return false;
            }
        } else if (c == ',' && depth == 1) {
            endEntry(at);
        }
        return true;
    });
    if (i == text.size()) {
        // Cut short: the entry in progress still counts, so a fault inside it is placed in it.
        if (!Trim(text.substr(std::min(entryStart, text.size()))).empty()) endEntry(text.size());
        return scan;
    }
    scan.complete = Trim(text.substr(i + 1)).empty();
    return scan;
}

int StageFileReader::EntryAt(const ArrayScan& scan, std::size_t offset) {
    const auto after = std::upper_bound(scan.starts.begin(), scan.starts.end(), offset);
    return after == scan.starts.begin() ? 0 : static_cast<int>(after - scan.starts.begin() - 1);
}

std::size_t StageFileReader::ErrorOffset(std::string_view error) {
    constexpr std::string_view kAtByte = "at byte ";
    if (!error.starts_with(kAtByte)) return std::string_view::npos;
    std::size_t byte = 0;
    const char* first = error.data() + kAtByte.size();
    const auto [end, code] = std::from_chars(first, error.data() + error.size(), byte);
    if (code != std::errc() || end == first) return std::string_view::npos;
    return byte == 0 ? 0 : byte - 1;  // the library counts bytes read, so the byte at fault is one back
}

std::string StageFileReader::ErrorField(std::string_view error) {
    constexpr std::string_view kAtPath = "at /";
    if (!error.starts_with(kAtPath)) return {};
    const std::string_view path = error.substr(kAtPath.size());
    return std::string(path.substr(0, path.find_first_of("/:")));
}

std::string StageFileReader::Explain(std::string_view fileText, std::size_t entryStart,
                                     std::string_view error) {
    const std::size_t offset = ErrorOffset(error);
    if (offset == std::string_view::npos) return std::string(error);
    return AtPlace(fileText, entryStart + offset, error);
}

std::string StageFileReader::AtPlace(std::string_view fileText, std::size_t offset, std::string_view error) {
    const std::string_view before = fileText.substr(0, std::min(offset, fileText.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? before.size() + 1 : before.size() - lineStart;
    return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           std::string(Reason(error));
}

void StageFileReader::ReportWholeFile(StageFileId file, std::string_view fileText, std::string_view error,
                                      StageDataCheck& check) {
    const std::size_t wrappedOffset = ErrorOffset(error);
    if (wrappedOffset == std::string_view::npos) {
        const bool isArray = Trim(fileText).starts_with('[');
        check.FileLost(file, StageProblem::kWholeFile,
                       isArray ? std::string(error) : "the file is not a JSON array");
        return;
    }
    // Places in the error count from the start of the wrapped text; the file text starts after the prefix.
    const std::size_t offset =
        wrappedOffset >= JsonParser::kPrefixLength ? wrappedOffset - JsonParser::kPrefixLength : 0;
    const ArrayScan scan = ScanArray(fileText);
    const int record = scan.starts.empty() ? StageProblem::kWholeFile : EntryAt(scan, offset);
    // A fault past the file's last byte is the wrapper's closing brace: the file stopped early.
    const bool cutShort = offset >= fileText.size();
    check.FileLost(file, record,
                   cutShort ? "malformed JSON: the file ends inside its array, at line " +
                                  std::to_string(1 + std::count(fileText.begin(), fileText.end(), '\n'))
                            : AtPlace(fileText, offset, error));
}

}  // namespace game
