#include "platform/store/KeyValueStore.h"

#include <SDL.h>
#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include "platform/window/WebPage_web.h"
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr const char* kTableName = "kv";
// The value column has no declared type, so SQLite keeps each value's own type (integer or text):
// that is what lets a read of the other type give the caller's default.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kRead = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kWrite =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

/// Resets a statement and drops its bound parameters when a read or write is done with it, so that the
/// next call starts clean and no bound key outlives the call.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement(statement) {}
    ~ResetOnExit() {
        if (statement == nullptr) return;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement;
};

std::string ErrorText(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return statement;
}

/// Runs a statement of ours (no outside input) that returns at most one text row of interest: the first
/// column of its first row goes to `firstRow`. Returns an error text, empty on success.
std::string RunForFirstRow(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* statement = Prepare(db, sql);
    if (statement == nullptr) return ErrorText(db);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && firstRow != nullptr) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        *firstRow = text != nullptr ? text : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? "" : ErrorText(db);
    sqlite3_finalize(statement);
    return error;
}

/// Reads the whole schema. A file that is not a database, or whose first page is damaged, fails here.
std::string ReadSchema(sqlite3* db, bool& hasTable) {
    sqlite3_stmt* statement = Prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    if (statement == nullptr) return ErrorText(db);
    hasTable = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (name != nullptr && std::string_view(name) == kTableName) hasTable = true;
    }
    std::string error = rc == SQLITE_DONE ? "" : ErrorText(db);
    sqlite3_finalize(statement);
    return error;
}

/// Walks every page of the file. A database damaged past its first page fails here.
std::string QuickCheck(sqlite3* db) {
    std::string verdict;
    const std::string error = RunForFirstRow(db, "PRAGMA quick_check", &verdict);
    if (verdict.empty() || verdict == "ok") return error;
    // The verdict is the more precise reason ("Page 5: ..."), but it spans lines and the log wants one.
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return "integrity check failed: " + verdict;
}

/// Every commit is synced to the device before the write returns. WAL keeps a commit to one append and
/// one sync, and a kill mid-write leaves the last committed state readable.
void ChooseJournal(sqlite3* db, const std::string& name) {
    std::string mode;
    if (RunForFirstRow(db, "PRAGMA journal_mode = WAL", &mode).empty() && mode != "wal") {
        // Some file systems cannot share memory between processes; the rollback journal with
        // synchronous FULL is just as durable, only slower.
        Log::Warn("Progress store {}: journal mode stays {}", name, mode);
    }
}

std::string CreateFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return "";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create its folder: " + error.message();
    return "";
}

/// SQLite's rule for the affinity a declared column type gives (in this order: INT, CHAR/CLOB/TEXT,
/// BLOB or none, REAL/FLOA/DOUB, else NUMERIC), by name only, so nothing is written to find it out.
/// True when an integer written to such a column reads back as an integer.
bool KeepsIntegers(std::string declared) {
    for (char& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&](const char* part) { return declared.find(part) != std::string::npos; };
    if (has("INT")) return true;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return false;
    if (declared.empty() || has("BLOB")) return true;
    return !(has("REAL") || has("FLOA") || has("DOUB"));
}

/// The declared type of the table's value column; empty when it has none. Reads only.
std::string ValueColumnType(sqlite3* db, std::string& problem) {
    sqlite3_stmt* statement = Prepare(db, "SELECT type FROM pragma_table_info('kv') WHERE name = 'value'");
    if (statement == nullptr) {
        problem = ErrorText(db);
        return "";
    }
    std::string type;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        type = text != nullptr ? text : "";
    }
    sqlite3_finalize(statement);
    return type;
}

/// A whole number in 32 bits held as text ("12", "-3") or as a real (12.0); false for anything else.
bool AsInteger(sqlite3_stmt* row, int column, int& value) {
    if (sqlite3_column_type(row, column) == SQLITE_FLOAT) {
        const double real = sqlite3_column_double(row, column);
        if (std::trunc(real) != real || real < std::numeric_limits<int>::min() ||
            real > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(real);
        return true;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const int bytes = sqlite3_column_bytes(row, column);
    if (text == nullptr || bytes == 0) return false;
    const char* end = text + bytes;
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(Database db, std::string name, bool persistent)
    : db(std::move(db)), name(std::move(name)), persistent(persistent) {}

KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;

KeyValueStore& KeyValueStore::operator=(KeyValueStore&& other) noexcept {
    if (this == &other) return *this;
    FlushAtExit();
    // Our statements go before our database, as in the destructor.
    readStatement = std::move(other.readStatement);
    writeStatement = std::move(other.writeStatement);
    db = std::move(other.db);
    name = std::move(other.name);
    persistent = other.persistent;
    waiting = std::move(other.waiting);
    other.waiting.clear();
    lastTry = other.lastTry;
    lockReported = other.lockReported;
    return *this;
}

KeyValueStore::~KeyValueStore() { FlushAtExit(); }

KeyValueStore KeyValueStore::Open(const std::filesystem::path& file) {
    std::string problem;
    bool foreign = false;
    KeyValueStore store = OpenFile(file, problem, foreign);
    if (!problem.empty()) return FallBack(file, problem, foreign ? store.db.get() : nullptr);
    return store;
}

// Everything up to the journal switch only reads, so a file that turns out not to be ours, or to be
// damaged, is closed exactly as it was found.
KeyValueStore KeyValueStore::OpenFile(const std::filesystem::path& file, std::string& problem,
                                      bool& foreign) {
    KeyValueStore store(Database{}, file.string(), true);
    std::error_code pathError;
    // An absolute path can never be taken for an SQLite "file:" address.
    const std::filesystem::path absolute = std::filesystem::absolute(file, pathError);
    if (pathError) {
        problem = "cannot resolve the path: " + pathError.message();
        return store;
    }
    if (problem = CreateFolder(absolute.parent_path()); !problem.empty()) return store;

    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(absolute.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    store.db.reset(raw);
    if (rc != SQLITE_OK) {
        problem = ErrorText(raw);
        return store;
    }
    sqlite3_busy_timeout(raw, kOpenWaitMs);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        problem = "the file cannot be written";
        return store;
    }

    bool hasTable = false;
    if (problem = ReadSchema(raw, hasTable); !problem.empty()) return store;
    if (problem = QuickCheck(raw); !problem.empty()) return store;
    if (hasTable) {
        // Such a column would turn every later write into text or a real, which reads back as no value
        // at all: the progress would be lost at each start, so the file is not ours to write.
        const std::string type = ValueColumnType(raw, problem);
        if (!problem.empty()) return store;
        if (!KeepsIntegers(type)) {
            problem = "its value column is declared " + type +
                      ", which would keep no number as a number: a store of another program, read for this "
                      "run and never written";
            foreign = true;
            return store;
        }
    }
    // A table of ours from an earlier run must take our statements before anything is written.
    if (hasTable && !(problem = store.PrepareStatements()).empty()) return store;

    ChooseJournal(raw, store.name);
    if (problem = RunForFirstRow(raw, "PRAGMA synchronous = FULL"); !problem.empty()) return store;
    if (!hasTable) {
        if (problem = RunForFirstRow(raw, kCreateTable); !problem.empty()) return store;
        problem = store.PrepareStatements();
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return store;
}

KeyValueStore KeyValueStore::FallBack(const std::filesystem::path& file, const std::string& problem,
                                      sqlite3* foreign) {
    Log::Error("Progress store {}: {}; progress is kept in memory for this run and not saved", file.string(),
               problem);
    KeyValueStore store = InMemory();
    store.name = file.string();
    if (foreign != nullptr) store.Import(foreign);
    return store;
}

void KeyValueStore::Import(sqlite3* foreign) {
    sqlite3_stmt* rows = Prepare(foreign, "SELECT key, value FROM kv");
    if (rows == nullptr) return;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (key == nullptr) continue;
        const std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
        int number = 0;
        std::string problem;
        if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 wide = sqlite3_column_int64(rows, 1);
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) continue;
            WriteOne(keyText, static_cast<int>(wide), problem);
        } else if (AsInteger(rows, 1, number)) {
            WriteOne(keyText, number, problem);
        } else if (sqlite3_column_type(rows, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            WriteOne(keyText, std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(rows, 1))),
                     problem);
        }
    }
    sqlite3_finalize(rows);
}

KeyValueStore KeyValueStore::InMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    KeyValueStore store(Database(raw), ":memory:", false);
    std::string problem = raw != nullptr ? RunForFirstRow(raw, kCreateTable) : ErrorText(raw);
    if (problem.empty()) problem = store.PrepareStatements();
    if (!problem.empty()) Log::Error("Progress store in memory: {}; nothing is kept", problem);
    return store;
}

std::filesystem::path KeyValueStore::DefaultFolder() {
    if (char* pref = SDL_GetPrefPath("Boarding", "Boarding")) {
        std::string folder(pref);
        SDL_free(pref);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    Log::Warn("No per-user data folder from SDL ({}); using ~/.local/share/Boarding", SDL_GetError());
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "Boarding";
}

std::string KeyValueStore::PrepareStatements() {
    readStatement.reset(Prepare(db.get(), kRead));
    writeStatement.reset(Prepare(db.get(), kWrite));
    if (readStatement && writeStatement) return "";
    std::string problem =
        "its table " + std::string(kTableName) + " is not a store of ours: " + ErrorText(db.get());
    readStatement.reset();
    writeStatement.reset();
    return problem;
}

bool KeyValueStore::Find(const std::string& key) const {
    sqlite3_stmt* read = readStatement.get();
    if (read == nullptr) return false;
    // SQLITE_STATIC: the key outlives the step, and the caller's ResetOnExit unbinds it before returning.
    sqlite3_bind_text(read, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(read) == SQLITE_ROW;
}

const KeyValueStore::Value* KeyValueStore::Waiting(const std::string& key) const {
    const auto found = waiting.find(key);
    return found != waiting.end() ? &found->second : nullptr;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    if (const Value* value = Waiting(key)) {
        const int* number = std::get_if<int>(value);
        return number != nullptr ? *number : defaultValue;
    }
    const ResetOnExit reset(readStatement.get());
    if (!Find(key) || sqlite3_column_type(readStatement.get(), 0) != SQLITE_INTEGER) return defaultValue;
    // Only 32-bit values are ever written; a wider one came from elsewhere and is not ours to narrow.
    const sqlite3_int64 value = sqlite3_column_int64(readStatement.get(), 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    if (const Value* value = Waiting(key)) {
        const std::string* text = std::get_if<std::string>(value);
        return text != nullptr ? *text : defaultValue;
    }
    const ResetOnExit reset(readStatement.get());
    if (!Find(key) || sqlite3_column_type(readStatement.get(), 0) != SQLITE_TEXT) return defaultValue;
    // Text first, then its length in bytes: the text may hold NULs.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(readStatement.get(), 0));
    const int bytes = sqlite3_column_bytes(readStatement.get(), 0);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

bool KeyValueStore::HasKey(const std::string& key) const {
    if (Waiting(key) != nullptr) return true;
    const ResetOnExit reset(readStatement.get());
    return Find(key);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    if (!writeStatement) return;
    waiting[key] = value;
    Flush();
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    if (!writeStatement) return;
    waiting[key] = value;
    Flush();
}

void KeyValueStore::SetInts(std::initializer_list<std::pair<std::string, int>> values) {
    if (!writeStatement) return;
    for (const auto& [key, value] : values) waiting[key] = value;
    Flush();
}

void KeyValueStore::RetryWaiting() {
    if (waiting.empty()) return;
    if (std::chrono::steady_clock::now() - lastTry < std::chrono::milliseconds(kRetryEveryMs)) return;
    Flush();
}

bool KeyValueStore::WriteOne(const std::string& key, const Value& value, std::string& problem) {
    sqlite3_stmt* write = writeStatement.get();
    const ResetOnExit reset(write);
    // SQLITE_STATIC: key and value outlive the step, and ResetOnExit unbinds them before returning.
    sqlite3_bind_text(write, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(write, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(write, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(write) == SQLITE_DONE) return true;
    problem = "could not save \"" + key + "\": " + ErrorText(db.get());
    return false;
}

// One transaction for everything that waits, so a kill leaves all of it or none. BEGIN IMMEDIATE takes
// the write lock first: a file locked by another program fails here, after the short busy timeout,
// before anything is half written, and the values keep waiting.
void KeyValueStore::Flush() {
    if (waiting.empty() || !writeStatement) return;
    lastTry = std::chrono::steady_clock::now();
    sqlite3* raw = db.get();
    const int begin = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (begin == SQLITE_BUSY) {
        if (!lockReported) {
            Log::Warn(
                "Progress store {}: locked by another program; {} value(s) wait and are saved once it is "
                "free",
                name, waiting.size());
        }
        lockReported = true;
        return;
    }
    std::string problem;
    if (begin != SQLITE_OK) problem = "could not save: " + ErrorText(raw);
    for (auto it = waiting.begin(); problem.empty() && it != waiting.end(); ++it) {
        WriteOne(it->first, it->second, problem);
    }
    if (problem.empty()) {
        const int commit = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        if (commit == SQLITE_BUSY) {
            // The rollback journal's commit also waits for readers; try again on a later frame.
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            lockReported = true;
            return;
        }
        if (commit != SQLITE_OK) problem = "could not save: " + ErrorText(raw);
    }
    if (!problem.empty()) {
        if (sqlite3_get_autocommit(raw) == 0) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Progress store {}: {}", name, problem);
    } else if (lockReported) {
        Log::Info("Progress store {}: free again; {} waiting value(s) saved", name, waiting.size());
    }
    waiting.clear();
    lockReported = false;
#ifdef __EMSCRIPTEN__
    web::StoreChanged();  // a browser keeps the file only once it is synced to IndexedDB
#endif
}

// Not Log: the player is told even in a release build, whose log is off, that progress is lost.
void KeyValueStore::FlushAtExit() {
    if (waiting.empty() || !db) return;
    sqlite3_busy_timeout(db.get(), kExitWaitMs);
    Flush();
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (waiting.empty()) return;
    std::string lost;
    for (const auto& [key, value] : waiting) {
        if (!lost.empty()) lost += ", ";
        if (const int* number = std::get_if<int>(&value))
            lost += "\"" + key + "\" = " + std::to_string(*number);
        else
            lost += "\"" + key + "\" (a text of " + std::to_string(std::get<std::string>(value).size()) +
                    " bytes)";
    }
    std::fprintf(stderr, "Progress store %s is still locked by another program; not saved: %s\n",
                 name.c_str(), lost.c_str());
    std::fflush(stderr);
    waiting.clear();
}

}  // namespace platform
