/*
 * Runs the key-value store against real SQLite files in a temporary folder made afresh for each
 * test. To prove that a value reached the file, a test writes through one store, closes it by
 * ending its scope, and reads through a second store opened on the same path. Where the store has
 * to fall back to memory, tests check that it still serves reads and writes, and compare the
 * file's bytes from before and after. WriteLock plays a rival connection, so there the order of
 * locking, writing, releasing and retrying decides what is in the file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteLock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using store_testing::WriteLock;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and the caller can open the file straight away.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Counts newline characters, so a last line without one is not counted.
std::size_t CountLines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

/// Opens a file the store must not take as its own: it runs in memory, says so in one line naming the
/// file, and that line is returned.
std::string OpenRefused(const fs::path& file, std::optional<KeyValueStore>& store) {
    // The capture spans just the opening, so the line count below is not disturbed by what later
    // writes or the closing may print.
    testing::internal::CaptureStderr();
    store = KeyValueStore::Open(file);
    const std::string log = testing::internal::GetCapturedStderr();
    // These are EXPECTs because an ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(CountLines(log), 1u) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    return log;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in this very string, so it has to be a mutable
        // local, and the folder's name can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "boarding-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "data" / "Boarding" / KeyValueStore::kFileName;
    }
    void TearDown() override {
        std::error_code ignored;
        // The read-only test takes write permission from this folder, and without it the file
        // inside could not be removed. Errors are ignored because some tests never create the
        // folder.
        fs::permissions(file.parent_path(), fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    fs::path file;  // in folders that do not exist yet
};

TEST_F(KeyValueStoreTest, AbsentKeysReadAsTheCallersDefaultOnAFreshFile) {
    const KeyValueStore store = KeyValueStore::Open(file);

    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(fs::exists(file)) << "the folders and the file are created";
    EXPECT_EQ(store.GetInt("LevelClear", 0), 0);
    // A different default from the line above, so a store that answered a fixed 0 for absent keys
    // would fail.
    EXPECT_EQ(store.GetInt("IsSound", 1), 1);
    EXPECT_EQ(store.GetString("cpvideo", ""), "");
    EXPECT_EQ(store.GetString("cpvideo", "none"), "none");
    // Asked after the reads, to show that reading with a default does not create the key.
    EXPECT_FALSE(store.HasKey("LevelClear"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    const std::string appList = R"({"apps":[{"name":"Café ☕","url":"https://example.org/?a=1&b='2'"}]})";
    {
        // The block ends the first store's life before the file is opened again, so the values
        // below cannot come from its memory.
        KeyValueStore store = KeyValueStore::Open(file);
        store.SetInt("LevelClear", 1);
        store.SetInt("Level1", 2);
        store.SetInt("Level1", 3);  // a write replaces
        store.SetInt("Lowest", INT_MIN);
        store.SetInt("Highest", INT_MAX);
        store.SetString("cpvideo", appList);
        store.SetString("Empty", "");
        // The s suffix gives a string of three characters. A plain literal would be cut at the
        // NUL, and the test would store just "a".
        store.SetString("WithNul", "a\0b"s);
    }
    const KeyValueStore store = KeyValueStore::Open(file);

    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LevelClear", 0), 1);
    EXPECT_EQ(store.GetInt("Level1", 0), 3);
    EXPECT_EQ(store.GetInt("Lowest", 0), INT_MIN);
    EXPECT_EQ(store.GetInt("Highest", 0), INT_MAX);
    EXPECT_EQ(store.GetString("cpvideo", ""), appList);
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Empty", "default"), "") << "an empty text is a value, not an absent key";
    EXPECT_EQ(store.GetString("WithNul", ""), "a\0b"s);
}

TEST_F(KeyValueStoreTest, ValueWrittenJustBeforeAKillSurvives) {
    const fs::path& path = file;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must not return from here, or it would go on running the rest of the tests as a
    // second process. SIGKILL cannot be caught, so the store's destructor does not run and nothing
    // gets a chance to flush late.
    if (child == 0) {
        KeyValueStore store = KeyValueStore::Open(path);
        store.SetInt("LevelClear", 7);
        store.SetString("cpvideo", "{\"apps\":[]}");
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended kill from a child that crashed or exited on its own before it had written
    // both values.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The killed process never checkpointed, so the values are only in the write-ahead log.
    EXPECT_TRUE(fs::exists(path.string() + "-wal"));

    const KeyValueStore store = KeyValueStore::Open(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LevelClear", 0), 7);
    EXPECT_EQ(store.GetString("cpvideo", ""), "{\"apps\":[]}");
}

// A damaged file may still hold a player's progress that a tool can rescue, so the store must not touch it.
TEST_F(KeyValueStoreTest, DamagedFileIsLeftUntouchedAndTheStoreRunsInMemory) {
    const auto randomBytes = [](const fs::path& path) {
        // The fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
        std::mt19937 random(7);
        std::string bytes(8192, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        WriteBytes(path, bytes);
    };
    const auto truncatedDatabase = [](const fs::path& path) {
        {
            // Closed before the file is measured: until then pages may still be in the write-ahead
            // log and the main file may be short.
            KeyValueStore store = KeyValueStore::Open(path);
            for (int stage = 1; stage <= 200; ++stage) {
                store.SetString("Level" + std::to_string(stage), std::string(100, 'x'));
            }
        }
        // 200 values of 100 characters are at least 20,000 bytes, above the 16,384 asked for here.
        // An ASSERT in a lambda leaves just the lambda, and the calling test goes on.
        ASSERT_GT(fs::file_size(path), 4u * 4096u) << "the database spans several pages";
        // The first half stays, header included, so the file still begins like a proper database.
        fs::resize_file(path, fs::file_size(path) / 2);
    };
    // Made by another program, in the rollback journal mode, so that switching the journal would show.
    const auto damagedPage = [](const fs::path& path) {
        fs::create_directories(path.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                         "INSERT INTO kv SELECT 'Level' || i, printf('%.100c', 'x') FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        std::string bytes = ReadBytes(path);
        ASSERT_GT(bytes.size(), 6u * 4096u);
        // Overwrites bytes 16,384 to 20,479. The size check above guarantees more than 24,576
        // bytes, so the length, the header and the end of the file stay as they were, and the
        // damage shows only to a reader that looks past them.
        std::fill_n(bytes.begin() + 4 * 4096, 4096, '\x5a');  // a table page in the middle
        WriteBytes(path, bytes);
    };
    const auto textFile = [](const fs::path& path) { WriteBytes(path, "LevelClear=3\nIsSound=0\n"); };
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"random bytes", randomBytes},
        {"a database cut in half", truncatedDatabase},
        {"a database with a damaged page", damagedPage},
        {"a text file", textFile},
    };

    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Removes the whole folder, so that no side file of the previous case, such as a
        // write-ahead log, is taken up with the next one.
        fs::remove_all(folder / "data");
        make(file);
        const std::string before = ReadBytes(file);
        {
            // The store is closed at the end of this block, before the bytes are compared, so that
            // a write made on closing would be noticed too.
            std::optional<KeyValueStore> store;
            OpenRefused(file, store);
            store->SetInt("LevelClear", 4);
            store->SetString("cpvideo", "kept");
            EXPECT_EQ(store->GetInt("LevelClear", 0), 4);
            EXPECT_EQ(store->GetString("cpvideo", ""), "kept");
        }
        // Compared inside EXPECT_TRUE, so that a failure prints the short message instead of two
        // whole binary files.
        EXPECT_TRUE(ReadBytes(file) == before) << "the file's bytes changed";
    }
}

/// A store made by another program: the game's table, with `declared` as the value column's type.
void MakeStoreOfAnotherProgram(const fs::path& file, const std::string& declared) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite converts what is inserted to suit the declared type. In a TEXT column the number 6
    // becomes the text '6', in a REAL column it reads back as 6.0, and in an INTEGER column the
    // text '2' becomes the number 2 while 2.5 stays a real.
    const std::string sql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value " + declared +
                            ");"
                            "INSERT INTO kv VALUES ('LevelClear', 6), ('Level1', 3), ('Level2', '2'),"
                            " ('cpvideo', '{\"apps\":[]}'), ('Half', 2.5);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Such a column turns every later write into text or a real: taken as ours, the progress would read
// as a fresh install at every start and nothing would ever be kept.
TEST_F(KeyValueStoreTest, ValueColumnThatKeepsNoNumbersIsAnotherProgramsStoreReadAndNeverWritten) {
    // SQLite goes by parts of the type's name: varchar(40) counts as text because it contains
    // CHAR, and DOUBLE PRECISION as a real because it contains DOUB.
    for (const char* declared : {"TEXT", "REAL", "varchar(40)", "DOUBLE PRECISION"}) {
        SCOPED_TRACE(declared);
        fs::remove_all(folder / "data");
        MakeStoreOfAnotherProgram(file, declared);
        const std::string before = ReadBytes(file);
        {
            std::optional<KeyValueStore> opened;
            // The word looked for is part of the logged message itself, not the value of the
            // variable of that name.
            EXPECT_NE(OpenRefused(file, opened).find("declared"), std::string::npos);
            KeyValueStore& store = *opened;
            EXPECT_EQ(store.GetInt("LevelClear", 0), 6) << "its progress is what this run starts from";
            EXPECT_EQ(store.GetInt("Level1", 0), 3);
            // Number texts from such a file are read as numbers, since a TEXT column leaves no
            // other form. A text set through SetString is not, as
            // ReadingTheOtherTypeGivesTheDefault shows.
            EXPECT_EQ(store.GetInt("Level2", 0), 2) << "a number stored as text";
            EXPECT_EQ(store.GetString("cpvideo", ""), "{\"apps\":[]}");
            EXPECT_EQ(store.GetInt("Half", -1), -1) << "not a whole number";
            // The new value has to win over the one taken from the file, for this run alone.
            store.SetInt("LevelClear", 7);
            EXPECT_EQ(store.GetInt("LevelClear", 0), 7);
        }
        EXPECT_TRUE(ReadBytes(file) == before) << "the file's bytes changed";
    }
}

TEST_F(KeyValueStoreTest, ValueColumnThatKeepsIntegersIsOurs) {
    // The first two turn numeric text into numbers where they can, and BLOB converts nothing. In
    // all three a whole number comes back as a whole number.
    for (const char* declared : {"INTEGER", "NUMERIC", "BLOB"}) {
        SCOPED_TRACE(declared);
        fs::remove_all(folder / "data");
        MakeStoreOfAnotherProgram(file, declared);
        { KeyValueStore::Open(file).SetInt("LevelClear", 7); }
        const KeyValueStore store = KeyValueStore::Open(file);

        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("LevelClear", 0), 7);
        // Not written by the store, so it shows that the other program's rows are kept and used in
        // place.
        EXPECT_EQ(store.GetInt("Level1", 0), 3);
    }
}

// Reads through a separate connection, which sees committed values and not what another store
// still has waiting. An absent key gives -1, so it cannot be mistaken for a stored 0, as with
// "IsSound" below.
int StoredInFile(const fs::path& file, const std::string& key) {
    return KeyValueStore::Open(file).GetInt(key, -1);
}

TEST_F(KeyValueStoreTest, WritesToALockedFileWaitAndAreMadeOnceItIsFree) {
    { KeyValueStore::Open(file).SetInt("LevelClear", 5); }
    KeyValueStore store = KeyValueStore::Open(file);
    // Taken after the store is open, so that it is the writes that meet the lock and not the
    // opening.
    WriteLock lock(file);
    ASSERT_TRUE(lock.locked());

    testing::internal::CaptureStderr();
    store.SetInt("LevelClear", 6);
    store.SetInts({{"Level6", 3}, {"IsSound", 0}});
    store.SetString("cpvideo", "{}");
    store.RetryWaiting();
    const std::string log = testing::internal::GetCapturedStderr();

    // One from SetInt, two from SetInts and one from SetString. The retry made under the lock has
    // dropped none of them.
    EXPECT_EQ(store.WaitingCount(), 4u);
    EXPECT_EQ(store.GetInt("LevelClear", 0), 6) << "reads see what waits";
    EXPECT_EQ(store.GetInt("Level6", 0), 3);
    EXPECT_EQ(store.GetString("cpvideo", ""), "{}");
    EXPECT_TRUE(store.HasKey("IsSound"));
    EXPECT_LE(CountLines(log), 1u) << "one line for the lock, not one per write: " << log;
    EXPECT_EQ(StoredInFile(file, "LevelClear"), 5) << "not in the file yet";

    lock.Release();
    // Waits 10 ms longer than the retry interval, so that a retry is due when RetryWaiting is
    // called.
    std::this_thread::sleep_for(std::chrono::milliseconds(KeyValueStore::kRetryEveryMs + 10));
    store.RetryWaiting();

    EXPECT_EQ(store.WaitingCount(), 0u);
    EXPECT_EQ(StoredInFile(file, "LevelClear"), 6);
    EXPECT_EQ(StoredInFile(file, "Level6"), 3);
    EXPECT_EQ(StoredInFile(file, "IsSound"), 0);
    EXPECT_EQ(KeyValueStore::Open(file).GetString("cpvideo", ""), "{}");
}

TEST_F(KeyValueStoreTest, ClosingWhileStillLockedSaysWhatIsNotKept) {
    { KeyValueStore::Open(file).SetInt("LevelClear", 5); }
    WriteLock lock(file);
    // Opened while the lock is already held. The optional lets the test choose the moment of
    // closing with reset.
    std::optional<KeyValueStore> store = KeyValueStore::Open(file);
    testing::internal::CaptureStderr();
    store->SetInt("LevelClear", 6);
    store->SetString("cpvideo", "{\"apps\":[]}");
    // Must come before the lock is released and while stderr is captured: with the file free, the
    // waiting writes could still be made and there would be no loss to report.
    store.reset();
    const std::string said = testing::internal::GetCapturedStderr();
    lock.Release();

    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find("\"LevelClear\" = 6"), std::string::npos) << said;
    EXPECT_NE(said.find("\"cpvideo\""), std::string::npos) << said;
    // The value from before the lock, so the reported loss is a real one.
    EXPECT_EQ(StoredInFile(file, "LevelClear"), 5);
}

TEST_F(KeyValueStoreTest, FolderInTheFilesPlaceFallsBackToMemory) {
    // Creates a directory at the very path where the store expects its file.
    fs::create_directories(file);

    KeyValueStore store = KeyValueStore::Open(file);
    store.SetInt("Tutorial", 1);

    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Tutorial", 0), 1);
    EXPECT_TRUE(fs::is_directory(file));
    // Nothing was put inside the folder either, such as a database under another name.
    EXPECT_TRUE(fs::is_empty(file));
}

TEST_F(KeyValueStoreTest, ReadOnlyFileFallsBackToMemoryAndStaysAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write to any file";
    { KeyValueStore::Open(file).SetInt("LevelClear", 2); }
    fs::permissions(file, fs::perms::owner_read);
    // Without write permission on the folder SQLite cannot create its side files next to the
    // database. The execute bit stays, since without it the file could not be reached at all.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string before = ReadBytes(file);
    {
        KeyValueStore store = KeyValueStore::Open(file);
        store.SetInt("LevelClear", 3);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("LevelClear", 0), 3);
    }
    EXPECT_TRUE(ReadBytes(file) == before);
}

TEST_F(KeyValueStoreTest, ReadingTheOtherTypeGivesTheDefault) {
    // Needs no file, as the types of values are the same question in memory.
    KeyValueStore store = KeyValueStore::InMemory();
    store.SetInt("Number", 5);
    store.SetString("Text", "7");

    EXPECT_EQ(store.GetString("Number", "default"), "default");
    EXPECT_EQ(store.GetInt("Text", 3), 3);

    store.SetString("Number", "five");  // a write replaces the type too
    EXPECT_EQ(store.GetInt("Number", -1), -1);
    EXPECT_EQ(store.GetString("Number", ""), "five");
}

TEST_F(KeyValueStoreTest, KeysAreStoredLiterally) {
    // The keys differ in case, a trailing space, quotes, SQL text, LIKE wildcards, a parameter
    // mark, an embedded NUL, emptiness and non-ASCII letters.
    const std::vector<std::string> keys = {
        "Level1",  "level1",    "Level1 ",
        "Level'1", "Level\"1",  "'; DROP TABLE kv; --",
        "Level%",  "Level_",    "%",
        "?1",      "a\0b"s,     "a",
        "",        "Ступень 1", "Level1' OR '1'='1",
    };
    {
        KeyValueStore store = KeyValueStore::Open(file);
        // Each key gets its own number, so two keys taken for one would show. "a\0b" gets 110 and
        // "a" gets 111: if keys were cut at the NUL, the first would read back as 111.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(100 + i));
    }
    const KeyValueStore store = KeyValueStore::Open(file);

    ASSERT_TRUE(store.IsPersistent());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(100 + i)) << "key [" << keys[i] << "]";
    }
    EXPECT_FALSE(store.HasKey("Level2")) << "no pattern matching";
}

TEST_F(KeyValueStoreTest, DefaultFolderIsTheUsersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);

    const fs::path defaultFolder = KeyValueStore::DefaultFolder();

    // Restored before the checks, so that later tests in this process see the user's own setting.
    // A variable that was unset is removed again, not left as an empty one.
    if (old != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultFolder, folder / "Boarding" / "Boarding");
    // SetUp makes just the outer folder, so DefaultFolder must have created both levels itself.
    EXPECT_TRUE(fs::is_directory(defaultFolder));
}

}  // namespace
}  // namespace platform
