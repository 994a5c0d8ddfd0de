#pragma once
// The persistent key-value store: what the game remembers between runs (progress, stars, settings, a
// cached app list). Backed by one SQLite file. A write is committed to the file before the call returns,
// so a value written just before the process is killed is there at the next start; the one exception is
// a file locked by another program, whose writes wait in memory (see the class comment).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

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
/// the store keeps its values in memory for the run (IsPersistent() is false). So is a table of another
/// program's making whose value column turns integers into text or reals (declared TEXT or REAL): its
/// values are read into memory first, numbers stored as text or as whole reals as the integers they
/// are, so the run starts from the progress it holds. A write that fails later (disk full, file removed)
/// is logged and the value is lost; reads then give what the file still holds. No operation throws.
///
/// Locked file: if another process holds the file's write lock (a second instance, a backup tool), a
/// write gives up after kBusyTimeoutMs and waits in memory, where reads see it; RetryWaiting, called
/// once a frame, makes every waiting write as soon as the lock is free, and the destructor tries a last
/// time for up to kExitWaitMs, then names on stderr each value it could not keep.
///
/// Thread: main thread only. A write blocks until the file is synced (WAL journal, synchronous FULL):
/// a few milliseconds on a phone's flash, so write on events (a stage cleared), never every frame.
class KeyValueStore {
public:
    static constexpr std::string_view kFileName = "progress.db";  ///< The store's file inside its folder.
    static constexpr int kBusyTimeoutMs = 3;  ///< The longest a write waits for another's lock.
    static constexpr int kOpenWaitMs = 1000;  ///< Opening (at boot, not in a frame) waits longer.
    static constexpr int kRetryEveryMs = 50;  ///< How often RetryWaiting tries a locked file again.
    static constexpr int kExitWaitMs = 500;   ///< The destructor's last wait for the lock.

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
    /// Writes every pair in one transaction: after a kill the file holds all of them or none.
    void SetInts(std::initializer_list<std::pair<std::string, int>> values);
    /// True when the key holds a value of either type.
    bool HasKey(const std::string& key) const;

    /// False when the values are kept in memory only: made by InMemory(), or Open() fell back.
    bool IsPersistent() const { return persistent; }
    /// Makes the writes that wait for another program's lock, once it is free. Cheap while none wait;
    /// tries the file at most every kRetryEveryMs.
    void RetryWaiting();
    /// How many values are written but wait for the file's lock. [>= 0]
    std::size_t WaitingCount() const { return waiting.size(); }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using Value = std::variant<int, std::string>;

    KeyValueStore(Database db, std::string name, bool persistent);
    /// `foreign`: the file is a store of another program's making, whose rows Open reads into memory.
    static KeyValueStore OpenFile(const std::filesystem::path& file, std::string& problem, bool& foreign);
    static KeyValueStore FallBack(const std::filesystem::path& file, const std::string& problem,
                                  sqlite3* foreign = nullptr);
    std::string PrepareStatements();
    /// Copies the rows of another program's table into this store, numbers as integers.
    void Import(sqlite3* foreign);
    /// Steps the read statement for `key` (bound, and reset by the caller's guard); false when absent.
    bool Find(const std::string& key) const;
    /// The value that waits for the lock under `key`, or null.
    const Value* Waiting(const std::string& key) const;
    /// Writes every waiting value in one transaction; they keep waiting while the file is locked.
    void Flush();
    /// Steps the write statement for one value; false (and the reason in `problem`) when it failed.
    bool WriteOne(const std::string& key, const Value& value, std::string& problem);
    /// The destructor's last try, then the stderr line naming what is lost.
    void FlushAtExit();

    // The statements are declared after the database so that they are finalized before it closes.
    Database db;
    Statement readStatement;
    Statement writeStatement;
    std::string name;  ///< The file, for log lines.
    bool persistent = false;
    std::map<std::string, Value> waiting;  ///< Written, not yet in the file: it was locked.
    std::chrono::steady_clock::time_point lastTry;
    bool lockReported = false;  ///< The "locked" line is written once per lock, not once per write.
};

}  // namespace platform
