#pragma once
// Reads one stage file into its records and reports what is wrong with it, record by record, so that one
// broken record costs only the stages that use it. A file that reads cleanly is read in one go; only a
// file that fails is taken apart entry by entry, each entry read on its own: a broken entry becomes a
// record with the defaults (which the checks then refuse) and one problem naming its place, and the
// other records keep their positions. Nothing here throws.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonCodec.h"
#include "stages/JsonParser.h"
#include "stages/StageDataCheck.h"

namespace game {

class StageFileReader {
public:
    /// The records of `wrapped` (the file's text as JsonParser::Wrap gives it); every fault goes to
    /// `check` as a problem of file `file`.
    template <typename T>
    static std::vector<T> Read(StageFileId file, std::string_view wrapped, StageDataCheck& check);

private:
    /// The top-level entries of a JSON array text, found by bracket depth outside strings.
    struct ArrayScan {
        std::vector<std::string_view> entries;
        std::vector<std::size_t> starts;  ///< offset of each entry in the text
        bool complete = false;            ///< '[' ... ']' closed, with only blanks around it
    };
    static ArrayScan ScanArray(std::string_view text);
    /// Index of the entry that holds `offset`; 0 before the first entry.
    static int EntryAt(const ArrayScan& scan, std::size_t offset);

    /// For a syntax error ("at byte N: ..."), the offset of byte N in the text; npos for other errors.
    static std::size_t ErrorOffset(std::string_view error);
    /// The key of the record a type error names ("at /piece/0: ..." gives "piece").
    static std::string ErrorField(std::string_view error);
    /// The error said in terms of the file: a syntax error gets its line and column in the file text.
    static std::string Explain(std::string_view fileText, std::size_t entryStart, std::string_view error);
    /// "malformed JSON at line L, column C: <reason>" for the byte at `offset` of the file text.
    static std::string AtPlace(std::string_view fileText, std::size_t offset, std::string_view error);

    /// A fault that loses the whole file, placed in the record it was found in when it has a place.
    static void ReportWholeFile(StageFileId file, std::string_view fileText, std::string_view error,
                                StageDataCheck& check);
};

template <typename T>
std::vector<T> StageFileReader::Read(StageFileId file, std::string_view wrapped, StageDataCheck& check) {
    const platform::JsonResult<std::vector<T>> whole = JsonParser::Read<T>(wrapped);
    if (whole.ok()) return whole.value();

    const std::string_view text = JsonParser::Unwrap(wrapped);
    const ArrayScan scan = ScanArray(text);
    if (!scan.complete) {
        ReportWholeFile(file, text, whole.error(), check);
        return {};
    }
    std::vector<T> records;
    bool entryFailed = false;
    for (std::size_t k = 0; k < scan.entries.size(); ++k) {
        const platform::JsonResult<T> entry = platform::JsonCodec::Read<T>(scan.entries[k]);
        records.push_back(entry.value());
        if (entry.ok()) continue;
        entryFailed = true;
        check.Add(file, static_cast<int>(k), ErrorField(entry.error()),
                  Explain(text, scan.starts[k], entry.error()));
    }
    if (entryFailed) return records;
    // Every entry reads on its own yet the whole does not: nothing to point at, so trust none of it.
    ReportWholeFile(file, text, whole.error(), check);
    return {};
}

}  // namespace game
