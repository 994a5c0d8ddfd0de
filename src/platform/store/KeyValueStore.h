#pragma once
// The persistent key-value store: what the game remembers between runs (progress, stars, settings, a
// cached app list). Backed by one SQLite file. A write is committed to the file before the call returns,
// so a value written just before the process is killed is there at the next start.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// Maps a text key to a 32-bit signed integer or to a text. Each key holds one value of one type; a
/// write replaces the value and its type. A read of a key that is absent, or that holds the other type,
/// gives the default the caller passes. Keys are never deleted and are compared byte for byte (case
/// matters; any bytes, quotes and NULs included, are stored literally).
///
/// Failures: a file that cannot be opened, is not a database or fails its integrity check is left exactly
/// as it is (never written, never deleted); one error line naming the file and the reason is logged and
/// the store keeps its values in memory for the run (IsPersistent() is false). A write that fails later
/// (disk full, file removed) is logged and the value is lost; reads then give what the file still holds.
/// No operation throws.
///
/// Thread: main thread only. A write blocks until the file is synced (WAL journal, synchronous FULL):
/// a few milliseconds on a phone's flash, so write on events (a stage cleared), never every frame. If
/// another process holds the file's write lock, a write waits up to kBusyTimeoutMs before failing.
class KeyValueStore {
public:
    static constexpr std::string_view kFileName = "progress.db";  ///< The store's file inside its folder.
    static constexpr int kBusyTimeoutMs = 1000;

    /// Opens `file`, creating it and its folders when absent. Never fails: see the class comment.
    static KeyValueStore Open(const std::filesystem::path& file);
    /// A store that lives only as long as this object (tests, and the fallback of Open).
    static KeyValueStore InMemory();
    /// The per-user data folder (SDL's preference path for "Boarding"), created if needed; when SDL
    /// cannot give one, $HOME/.local/share/Boarding (not created here: Open creates it).
    static std::filesystem::path DefaultFolder();

    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    ~KeyValueStore();

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetString(const std::string& key, const std::string& value);
    /// True when the key holds a value of either type.
    bool HasKey(const std::string& key) const;

    /// False when the values are kept in memory only: made by InMemory(), or Open() fell back.
    bool IsPersistent() const { return persistent; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    KeyValueStore(Database db, std::string name, bool persistent);
    static KeyValueStore OpenFile(const std::filesystem::path& file, std::string& problem);
    static KeyValueStore FallBack(const std::filesystem::path& file, const std::string& problem);
    std::string PrepareStatements();
    /// Steps the read statement for `key` (bound, and reset by the caller's guard); false when absent.
    bool Find(const std::string& key) const;
    /// Steps the write statement, whose value the caller has bound, and logs a failure.
    void Commit(const std::string& key);

    // The statements are declared after the database so that they are finalized before it closes.
    Database db;
    Statement readStatement;
    Statement writeStatement;
    std::string name;  ///< The file, for log lines.
    bool persistent = false;
};

}  // namespace platform
