/*
 * The tests drive a key-value store backed by an SQLite file and check what survives closing,
 * killing, damage, locks and full disks. A typical test opens the store in a fresh temporary
 * folder, changes values, closes it by ending a scope or resetting the pointer, then reopens it or
 * reads the file through a separate SQLite connection. That second connection sees only committed
 * data, so it tells pending changes from written ones. Order matters throughout: log captures
 * start before the call they watch, and stores are closed before their files are compared or
 * replaced.
 */
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/DataFolderLock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Value = PersistentStore::Value;

// A file that cannot be opened gives an empty string rather than a failure, so callers that need
// the file to exist must check that themselves.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Truncation drops the old contents, so a shorter replacement leaves no tail behind. The
    // stream is flushed when it goes out of scope, and the bytes are there for the next reader.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on every run, which keeps the damaged files built from them
// repeatable.
std::string RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    // Appends to the name without a separator: "save.db" and "-wal" give "save.db-wal", where the
    // / operator would give "save.db/-wal".
    result += suffix;
    return result;
}

// A plain SQLite connection, to look at the file independently of the store.
class Sql {
public:
    // With the default flags a missing file is created. Checks that must not alter the store's
    // file pass SQLITE_OPEN_READONLY instead.
    explicit Sql(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, flags, nullptr), SQLITE_OK) << file;
    }
    // Closing rolls back a transaction still open on this connection. It needs all statements
    // finalized first, which Query does before returning.
    ~Sql() { sqlite3_close(db_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    sqlite3* Get() const { return db_; }
    // Runs one or more statements separated by semicolons and hands back SQLite's result code, so
    // a caller that depends on success has to check it.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // The first column of the first row as text, or "<none>" when there is no row.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        std::string result = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and dies with it, so it is copied into result
            // before the finalize. The copy stops at the first nul byte; values that may hold one
            // are queried through hex().
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
        }
        // Finalizing also ends the read, so this connection keeps no old snapshot and the next
        // query sees whatever has been committed since.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// The empty suffix stands for the database file itself. Removing a file that does not exist is not
// an error, so this works whether or not SQLite left its side files.
void RemoveStoreFiles(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(WithSuffix(file, suffix));
}

class PersistentStoreTest : public ::testing::Test {
protected:
    // The process id and a random number keep tests that run at the same time out of each other's
    // folders.
    void SetUp() override {
        std::random_device device;
        dir_ = fs::temp_directory_path() /
               ("paintcrew-store-" + std::to_string(getpid()) + "-" + std::to_string(device()));
        fs::create_directories(dir_);
        // The "saves" folder is not created here: opening a store has to make it. Tests that put a
        // file there by hand create the folder first.
        file_ = dir_ / "saves" / "save.db";
    }
    // Stores local to a test body are destroyed before this runs, so their last writes still find
    // the folder.
    void TearDown() override { fs::remove_all(dir_); }

    // A failed open is recorded with the store's error text and the null pointer is passed on,
    // because a fatal ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<PersistentStore> OpenStore(const fs::path& file) {
        std::string error;
        auto store = PersistentStore::Open(file, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    std::unique_ptr<PersistentStore> OpenStore() { return OpenStore(file_); }

    // Files in the save folder whose name holds "corrupt".
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        // Iterating over a missing folder would throw; before the first open there may be none,
        // which counts as no backups.
        if (!fs::exists(file_.parent_path()))
            return names;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            std::string name = entry.path().filename().string();
            if (name.find("corrupt") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    fs::path dir_;
    fs::path file_;
};

// Values compare by kind and, for doubles, by bits (so -0.0 and 0.0 differ).
bool SameValue(const Value& a, const Value& b) {
    // The kinds must match before b is read, since std::get<double> throws on another kind. This
    // also keeps the float 3.0 apart from the int 3.
    if (a.index() != b.index())
        return false;
    if (const auto* d = std::get_if<double>(&a)) {
        // With == the values -0.0 and 0.0 are equal, but their bits differ in the sign, so a lost
        // sign is caught.
        return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(b));
    }
    return a == b;
}

// A variant holds one kind at a time, so at most one of the setters runs.
void Set(PersistentStore& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        store.SetInt(key, *i);
    if (const auto* d = std::get_if<double>(&value))
        store.SetFloat(key, *d);
    if (const auto* s = std::get_if<std::string>(&value))
        store.SetString(key, *s);
}

TEST_F(PersistentStoreTest, ValuesKeepTheirKindAndBitsThroughReopen) {
    using Limits = std::numeric_limits<std::int64_t>;
    using Real = std::numeric_limits<double>;
    // Keys are tested as hard as values: empty, quoted, non-ASCII and with a nul inside. Strings
    // holding a nul are built with an explicit length, because the plain constructor would stop at
    // it and turn "a\0b" into "a".
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int.max", Limits::max()},
        {"int.min", Limits::min()},
        {"int.zero", std::int64_t{0}},
        {"int.negative", std::int64_t{-42}},
        {"float.negative", -2.5},
        {"float.negative-zero", -0.0},
        {"float.integral", 3.0},  // must stay a float, not turn into an int
        {"float.max", Real::max()},
        {"float.denormal", Real::denorm_min()},
        {"float.infinity", Real::infinity()},
        {"float.-infinity", -Real::infinity()},
        {"text.empty", std::string()},
        {"text.unicode", std::string("h\xc3\xa9llo \xe4\xb8\x96\xe7\x95\x8c \xf0\x9f\x8e\xa8")},
        {"text.number", std::string("12345678901234567890123")},  // must not become an int
        {"text.nul", std::string("a\0b", 3)},
        {"text.long", std::string(100000, 'x')},
        {"", std::string("empty key")},
        {"it's \"quoted\"", std::int64_t{7}},
        {"'); DROP TABLE store; --", std::string("x' OR '1'='1")},
        {std::string("key\0nul", 7), 1.5},
        {"\xe9\x92\xa5\xe5\x8c\x99", std::int64_t{9}},
    };
    {
        // The inner scope closes this store before the second one opens, so the values below come
        // from the file and not from memory.
        auto store = OpenStore();
        for (const auto& [key, value] : cases)
            Set(*store, key, value);
        EXPECT_TRUE(store->CommitPending());
        // Changed after the last explicit commit: the destructor must write these, kind changes included.
        store->SetString("int.zero", "now text");
        store->SetInt("float.negative", -3);
    }
    // The table as written, then patched with the two changes that were left to the destructor.
    std::map<std::string, Value> expected(cases.begin(), cases.end());
    expected["int.zero"] = std::string("now text");
    expected["float.negative"] = std::int64_t{-3};

    auto reopened = OpenStore();
    // Equal sizes together with every expected key being found mean that no extra key has appeared
    // either.
    ASSERT_EQ(reopened->All().size(), expected.size());
    for (const auto& [key, value] : expected) {
        auto it = reopened->All().find(key);
        ASSERT_NE(it, reopened->All().end()) << "missing key '" << key << "'";
        EXPECT_TRUE(SameValue(it->second, value)) << "key '" << key << "' changed";
    }
    // The fallback 1.0 has no sign bit, so a missing key fails here as well as a zero that lost
    // its sign.
    EXPECT_TRUE(std::signbit(reopened->GetFloat("float.negative-zero", 1.0)));
    // A value of another kind, or no value, gives the fallback: no conversions.
    EXPECT_EQ(reopened->GetInt("text.number", -1), -1);
    // 3.0 would fit an int exactly, yet it is still refused: the stored kind decides, not whether
    // the value could be converted.
    EXPECT_EQ(reopened->GetInt("float.integral", -1), -1);
    EXPECT_EQ(reopened->GetFloat("int.max", -1.0), -1.0);
    EXPECT_EQ(reopened->GetString("int.min", "fallback"), "fallback");
    EXPECT_EQ(reopened->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(reopened->HasKey("missing"));
    EXPECT_TRUE(Backups().empty());
}

TEST_F(PersistentStoreTest, DeletionsSurviveReopen) {
    {
        auto store = OpenStore();
        for (const char* key : {"a", "b", "c", "d"})
            store->SetInt(key, 1);
        ASSERT_TRUE(store->CommitPending());
        // None of these changes is committed explicitly; the end of the scope has to write them.
        // "b" must vanish, "c" must come back with its new value, and deleting an unknown key must
        // do no harm.
        store->DeleteKey("b");
        store->DeleteKey("c");
        store->SetInt("c", 2);  // deleted and set again in the same frame
        store->DeleteKey("never-there");
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->All(), (std::map<std::string, Value>{{"a", 1}, {"c", 2}, {"d", 1}}));
        store->SetInt("pending", 1);
        // This has to drop the uncommitted "pending" along with the rows already on disk. The
        // reopen below finds "after" alone, which proves both.
        store->DeleteAll();
        // An empty map is not the same as nothing to write: the deletion itself still has to reach
        // the file.
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_TRUE(store->All().empty());
        store->SetString("after", "kept");  // set after DeleteAll in the same frame
        ASSERT_TRUE(store->CommitPending());
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->All(), (std::map<std::string, Value>{{"after", std::string("kept")}}));
        // Left uncommitted on purpose, so that the destructor must carry out a deletion of
        // everything too.
        store->DeleteAll();
    }
    EXPECT_TRUE(OpenStore()->All().empty());
}

TEST_F(PersistentStoreTest, OnlyCommittedChangesAreOnDisk) {
    auto store = OpenStore();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->CommitPending());

    // A second connection sees what is in the file, never what the store still holds in memory.
    Sql reader(file_, SQLITE_OPEN_READONLY);
    const std::string coins = "SELECT value FROM store WHERE key = 'coins'";
    const std::string name = "SELECT value FROM store WHERE key = 'name'";
    EXPECT_EQ(reader.Query(coins), "1");
    // SQLite changes this number for a connection when another connection commits. If it stays the
    // same, the store has not written, even if the values would look alike.
    const std::string version = reader.Query("PRAGMA data_version");

    // Nothing changed, so a commit writes nothing.
    store->SetInt("coins", 1);
    // Setting a key to the value it already has does not count as a change.
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->CommitPending());
    EXPECT_EQ(reader.Query("PRAGMA data_version"), version);

    store->SetInt("coins", 2);
    store->SetString("name", "Ada");
    EXPECT_TRUE(store->HasPendingChanges());
    // Between the set and the commit the two views differ: the file still says 1 while the store
    // already answers 2.
    EXPECT_EQ(reader.Query(coins), "1");
    EXPECT_EQ(reader.Query(name), "<none>");
    EXPECT_EQ(store->GetInt("coins"), 2);  // the store itself reads its own writes at once

    EXPECT_TRUE(store->CommitPending());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(reader.Query(coins), "2");
    EXPECT_EQ(reader.Query(name), "Ada");
    EXPECT_NE(reader.Query("PRAGMA data_version"), version);

    store->SetInt("coins", 3);
    // Save writes pending changes by itself, with no CommitPending before it.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(reader.Query(coins), "3");
}

// Writes that belong together (money out of one key, into another) reach the file in one
// transaction even when a commit or a save is asked for between them.
TEST_F(PersistentStoreTest, AWriteGroupHoldsEveryCommitUntilItsLastWriteIsMade) {
    auto store = OpenStore();
    store->SetInt("wallet", 20);
    store->SetInt("zone", 12);
    ASSERT_TRUE(store->CommitPending());
    Sql reader(file_, SQLITE_OPEN_READONLY);
    // Reads both keys from the file as "wallet/zone". The amounts go from "20/12" to "15/7", and
    // "15/12" would be a torn write.
    const auto onDisk = [&] {
        return reader.Query("SELECT value FROM store WHERE key = 'wallet'") + "/" +
               reader.Query("SELECT value FROM store WHERE key = 'zone'");
    };
    {
        PersistentStore::WriteGroup outer(*store);
        store->SetInt("wallet", 15);
        // Inside a group a commit reports success without writing. The request is remembered and
        // carried out when the outermost group ends.
        EXPECT_TRUE(store->CommitPending());
        {
            // Groups nest. Asking for a save in the inner one must not write either, as the outer
            // group still has a write to make.
            PersistentStore::WriteGroup inner(*store);
            EXPECT_TRUE(store->InWriteGroup());
            EXPECT_TRUE(store->Save());
        }
        EXPECT_EQ(onDisk(), "20/12");  // the inner group's end is not the outer one's
        store->SetInt("zone", 7);
        EXPECT_EQ(onDisk(), "20/12");
        EXPECT_TRUE(store->HasPendingChanges());
    }
    EXPECT_FALSE(store->InWriteGroup());
    // Nobody calls commit after the block: the end of the outer group has done the write that was
    // held back.
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(onDisk(), "15/7");

    // A group in which nobody asked for a commit leaves its writes to the next one.
    {
        PersistentStore::WriteGroup group(*store);
        store->SetInt("wallet", 10);
        store->SetInt("zone", 2);
    }
    EXPECT_EQ(onDisk(), "15/7");
    ASSERT_TRUE(store->CommitPending());
    EXPECT_EQ(onDisk(), "10/2");
}

TEST_F(PersistentStoreTest, StoreWithoutFileKeepsValuesInMemory) {
    // A store made without a path has nothing to write to. Commits and saves still succeed and
    // clear the pending state, so callers need no special case.
    PersistentStore store;
    store.SetInt("coins", 5);
    store.DeleteAll();
    store.SetString("name", "Ada");
    EXPECT_TRUE(store.CommitPending());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.All(), (std::map<std::string, Value>{{"name", std::string("Ada")}}));
    EXPECT_TRUE(store.File().empty());
}

// Not in the fixture: the death test's child dies before it could remove a temporary folder.
TEST(PersistentStoreMisuseTest, NanIsRefused) {
    // This style starts the test binary afresh for the child instead of carrying on in a forked
    // copy, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PersistentStore store;
    // The text is matched against what the dying child prints on stderr, so a crash for another
    // reason does not pass.
    EXPECT_DEATH(store.SetFloat("speed", std::nan("")), "NaN");
}

// Kills a writer process at random moments: every reopen must show a whole frame ("a" == "b"),
// nothing that the writer reported as committed may be lost, and only the frame in flight may be.
TEST_F(PersistentStoreTest, KilledWriterLosesAtMostTheFrameInFlight) {
    // The seed is drawn anew for each run and shown with any failure. It fixes the chosen delays,
    // but not how far the writer gets within them.
    const std::uint32_t seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto testStart = std::chrono::steady_clock::now();
    // The frame found at the end of one round. It is carried into the next as the least that must
    // still be there, since all rounds share one file.
    std::int64_t onDisk = 0;
    constexpr int kRounds = 20;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer's standard output becomes the pipe. Both original descriptors are then
            // closed, so its death closes the last write end.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(PAINTCREW_STORE_CRASH_WRITER, PAINTCREW_STORE_CRASH_WRITER, file_.c_str(), nullptr);
            // Reached only if the program could not be started. _exit skips the exit handlers and
            // stream buffers copied from the test process.
            _exit(127);
        }
        // As long as the parent held this end open, a read would never report the end of the pipe
        // after the writer died.
        close(fds[1]);

        // Even rounds may kill during start-up (creating or checking the file), odd ones mid-play.
        const bool midPlay = round % 2 == 1;
        // An odd round starts with 5 s of patience for the first frame, which the first report
        // cuts to 0 to 25 ms. An even round kills after 0 to 15 ms whatever has happened.
        auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::milliseconds(midPlay ? 5000 : std::uniform_int_distribution<int>(0, 15)(random));
        std::int64_t reported = 0;
        bool sawFrame = false;
        std::string buffer;
        // Reads what the writer reported; false once the pipe is closed.
        auto readReports = [&] {
            char chunk[4096];
            ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
            // Reports are raw 8-byte frame numbers, and a read may end in the middle of one. After
            // 20 bytes, two numbers are taken and 4 bytes wait for the next read. The last whole
            // number wins.
            for (; buffer.size() >= sizeof reported; buffer.erase(0, sizeof reported)) {
                std::memcpy(&reported, buffer.data(), sizeof reported);
                if (!sawFrame && midPlay) {
                    deadline = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 25)(random));
                }
                sawFrame = true;
            }
            return true;
        };
        for (auto now = std::chrono::steady_clock::now(); now < deadline;
             now = std::chrono::steady_clock::now()) {
            pollfd p{fds[0], POLLIN, 0};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            // The time left is rounded down, so 0.4 ms would become a wait of 0 and the loop would
            // spin; adding 1 makes it sleep. A closed pipe ends the wait early.
            if (poll(&p, 1, static_cast<int>(left) + 1) > 0 && !readReports())
                break;
        }
        // SIGKILL cannot be caught, so no destructor or commit on exit gets to tidy up in the
        // writer.
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting comes before the last read: once the writer is gone nothing more can enter the
        // pipe, so the loop below can empty it without a timeout.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Picks up reports sent just before the kill. Without them the floor would be too low, and
        // frames that were properly committed would look like too many.
        for (pollfd p{fds[0], POLLIN, 0}; poll(&p, 1, 0) > 0 && readReports();) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << status;
        if (midPlay) {
            ASSERT_TRUE(sawFrame) << "the writer committed nothing within 5 s";
        }

        // A round killed before its first report has reported 0, so the previous round's frame
        // counts: with 40 on disk and 0 reported, the floor is 40.
        const std::int64_t floor = std::max(onDisk, reported);
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        const std::int64_t a = store->GetInt("a");
        // A missing key reads as a default value, so comparing the numbers alone could not tell a
        // missing "b" from a stored one.
        EXPECT_EQ(store->HasKey("b"), store->HasKey("a")) << "a half-written frame";
        EXPECT_EQ(store->GetInt("b"), a) << "a half-written frame";
        if (a > 0) {
            EXPECT_EQ(store->GetString("note"), "frame " + std::to_string(a));
        }
        EXPECT_GE(a, floor) << "a committed frame was lost";
        // The writer may die after a commit but before reporting it. With 12 reported, finding 12
        // or 13 is right; 11 means loss and 14 means a frame went unreported.
        EXPECT_LE(a, floor + 1) << "more than the frame in flight appeared";
        onDisk = a;
    }
    EXPECT_TRUE(Backups().empty()) << "a kill made the store look corrupt";
    EXPECT_LT(std::chrono::steady_clock::now() - testStart, std::chrono::seconds(10));
}

// Writes a real store with enough values to span several pages, closes it, and returns its bytes.
std::string RealStoreBytes(const fs::path& file) {
    {
        std::string error;
        auto store = PersistentStore::Open(file, &error);
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // The scope above has ended, so the destructor has written the pending keys before the file is
    // read.
    return ReadBytes(file);
}

// A plain function pointer is enough for the maker, as the lambdas in the table capture nothing.
struct UnreadableCase {
    const char* name;
    // Makes the bad file at the given path; the file's bytes are compared with its backup.
    void (*make)(const fs::path& file);
};

// The cases go from files that are not SQLite at all, through damaged stores, to sound databases
// whose contents are not what this store can use.
const UnreadableCase kUnreadableCases[] = {
    {"random bytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(8192, 1)); }},
    {"a text file", [](const fs::path& file) { WriteBytes(file, "coins=5\n"); }},
    {"a truncated store",
     [](const fs::path& file) {
         std::string bytes = RealStoreBytes(file);
         WriteBytes(file, bytes.substr(0, bytes.size() / 2));
     }},
    {"a store with a garbled page",
     [](const fs::path& file) {
         std::string bytes = RealStoreBytes(file);
         // Overwrites 200 bytes in place, so the file keeps its length. SQLite's own header at the
         // start stays intact, and the file still looks like a database until this part is read.
         // The values alone take 40,000 bytes, so the offset lies well inside.
         bytes.replace(4096, 200, RandomBytes(200, 2));
         WriteBytes(file, bytes);
     }},
    {"another program's database",
     [](const fs::path& file) {
         Sql db(file);
         db.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ada', 10)");
     }},
    {"a loose table named store",
     [](const fs::path& file) {
         Sql db(file);
         db.Exec(
             "CREATE TABLE store(key TEXT PRIMARY KEY, value); INSERT INTO store VALUES('coins', 'lots')");
     }},
    {"the store's header over another table layout",
     [](const fs::path& file) {
         // This table has two columns, while a row of the real table has three, as the inserts in
         // the bad-row test show. Header numbers alone must not be enough for the file to be
         // accepted.
         Sql db(file);
         db.Exec(
             "PRAGMA application_id = 1346589524; PRAGMA user_version = 1; "
             "CREATE TABLE store(key TEXT PRIMARY KEY, value); INSERT INTO store VALUES('coins', 'lots')");
     }},
    {"a store of a newer schema version",
     [](const fs::path& file) {
         // Called for the file it leaves behind; the returned bytes are not needed. The store is
         // complete apart from the version number raised next.
         RealStoreBytes(file);
         Sql db(file);
         db.Exec("PRAGMA user_version = 2");
     }},
};

TEST_F(PersistentStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(file_.parent_path());
    for (const UnreadableCase& c : kUnreadableCases) {
        SCOPED_TRACE(c.name);
        // Indexed by the backup number, so slots 1 and 2 are used and slot 0 stays empty.
        std::string originals[3];
        for (int n = 1; n <= 2; ++n) {  // the second time, the backup takes the next free number
            // Clears the fresh store of the previous pass but leaves its backup, which is what
            // forces the second pass to take number 2.
            RemoveStoreFiles(file_);
            c.make(file_);
            const std::string& original = originals[n] = ReadBytes(file_);
            const fs::path backup = WithSuffix(file_, ".corrupt-" + std::to_string(n));

            LogCapture log;
            auto store = OpenStore();
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(store->All().empty());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "[store]")) << "no error logged";
            EXPECT_TRUE(log.Contains(LogLevel::Error, backup.string()))
                << "the error does not name the backup";
            EXPECT_EQ(ReadBytes(backup), original) << "the backup is not the original file";

            // The new store has to be usable as well as empty: the reset writes this value and the
            // reopen must find it.
            store->SetInt("fresh", n);
            store.reset();
            EXPECT_EQ(OpenStore()->GetInt("fresh"), n);
        }
        EXPECT_EQ(ReadBytes(WithSuffix(file_, ".corrupt-1")), originals[1])
            << "the first backup was overwritten";
        // Both backups go, so that the next case starts again at number 1.
        for (int n = 1; n <= 2; ++n)
            RemoveStoreFiles(WithSuffix(file_, ".corrupt-" + std::to_string(n)));
    }
}

TEST_F(PersistentStoreTest, ForeignDatabaseMovesAsideWithItsWal) {
    fs::create_directories(file_.parent_path());
    {
        Sql db(file_);
        // Keep the WAL on close so the only copy of the row is in the -wal file.
        sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.Exec("PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT, points INTEGER);");
        db.Exec("INSERT INTO scores VALUES('ada', 10)");
    }
    // If the side file were missing, the row would be in the main file and the test would prove
    // nothing.
    ASSERT_TRUE(fs::exists(WithSuffix(file_, "-wal")));
    const std::string wal = ReadBytes(WithSuffix(file_, "-wal"));

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    const fs::path backup = WithSuffix(file_, ".corrupt-1");
    // SQLite finds a WAL by adding "-wal" to the database's name, so it has to be renamed along
    // with it, to "save.db.corrupt-1-wal".
    EXPECT_EQ(ReadBytes(WithSuffix(backup, "-wal")), wal);
    store.reset();

    // Opening the backup under its new name shows that the pair still works: the row can only come
    // from the moved WAL.
    Sql moved(backup, SQLITE_OPEN_READONLY);
    EXPECT_EQ(moved.Query("SELECT points FROM scores WHERE name = 'ada'"), "10");
}

TEST_F(PersistentStoreTest, UnwritableLocationReturnsNullWithReason) {
    // An ordinary file where a folder is needed: the parent of "save.db" can be neither used nor
    // created.
    const fs::path notAFolder = dir_ / "plain-file";
    WriteBytes(notAFolder, "x");
    const fs::path aFolder = dir_ / "folder.db";
    // The folder gets something inside it, so that wiping it or moving it away would show in the
    // check at the end.
    fs::create_directories(aFolder / "inside");
    for (const fs::path& file : {notAFolder / "save.db", aFolder}) {
        SCOPED_TRACE(file.string());
        std::string error;
        EXPECT_EQ(PersistentStore::Open(file, &error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(aFolder / "inside")) << "a folder in the way was moved or wiped";
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

// Start and end are split so that the test can commit during the fault and again after it.
struct WriteFault {
    const char* name;
    // Starts the fault for the store at the given file; the returned function ends it.
    std::function<std::function<void()>(const fs::path& file)> start;
};

TEST_F(PersistentStoreTest, FailedCommitKeepsChangesPendingAndRetries) {
    const std::vector<WriteFault> faults = {
        {"another connection holds the write lock",
         [](const fs::path& file) -> std::function<void()> {
             // std::function needs something it can copy, and Sql cannot be copied, so the
             // connection is shared. The returned function keeps it open, and with it the lock.
             auto other = std::make_shared<Sql>(file);
             // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first
             // write.
             EXPECT_EQ(other->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
             return [other] { other->Exec("ROLLBACK"); };
         }},
        {"the file size limit is reached (a full disk)",
         [](const fs::path&) -> std::function<void()> {
             // Ignored so that a write past the limit fails with an error instead of killing the test.
             auto handler = signal(SIGXFSZ, SIG_IGN);
             rlimit before{};
             getrlimit(RLIMIT_FSIZE, &before);
             rlimit limited = before;
             // Only the soft limit is lowered, which lets the process raise it again afterwards.
             // The limit is 262,144 bytes and the value written is 1,048,576, so the commit cannot
             // fit.
             limited.rlim_cur = 256 * 1024;
             EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
             // The limit is lifted before the old signal handling returns, so no write can meet
             // the limit while the signal would end the process.
             return [before, handler] {
                 setrlimit(RLIMIT_FSIZE, &before);
                 signal(SIGXFSZ, handler);
             };
         }},
    };
    for (const WriteFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fs::remove_all(file_.parent_path());
        auto store = OpenStore();
        store->SetInt("coins", 1);
        ASSERT_TRUE(store->CommitPending());

        const std::string big(1 << 20, 'p');  // larger than the size limit
        store->SetString("big", big);
        // The key is on disk as 1, is set to 2 and then deleted, all while pending. The retry must
        // apply the last of these and leave no trace of the key.
        store->SetInt("coins", 2);
        store->DeleteKey("coins");
        store->SetInt("gems", 3);
        LogCapture log;
        std::function<void()> end = fault.start(file_);
        // Two failures in a row stand for two frames under the same fault, for the check on the
        // single log line.
        EXPECT_FALSE(store->CommitPending());
        EXPECT_FALSE(store->CommitPending());
        end();
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(log.Lines().size(), 1u) << "a lasting fault must be logged once, not every frame";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[store] cannot write " + file_.string()));

        // No value is set again after the fault ends: the changes kept from the failed commits
        // must be enough.
        EXPECT_TRUE(store->CommitPending());
        EXPECT_FALSE(store->HasPendingChanges());
        store.reset();
        auto reopened = OpenStore();
        EXPECT_EQ(reopened->All(), (std::map<std::string, Value>{{"big", big}, {"gems", 3}}));
    }
}

// Rows a hand edit (or damage) can leave behind: the table's CHECK is switched off for the insert.
struct BadRowCase {
    const char* name;
    const char* insert;
};

TEST_F(PersistentStoreTest, ABadRowIsSetAsideAndOnlyItsValueFallsBack) {
    // In each row the value does not fit its kind, or the kind is unknown. All use the key
    // "level", which the healthy rows do not.
    const BadRowCase cases[] = {
        {"text under the int kind", "INSERT INTO store VALUES('level', 'int', 'lots')"},
        {"a whole number under the float kind", "INSERT INTO store VALUES('level', 'float', 3)"},
        {"bytes under an unknown kind", "INSERT INTO store VALUES('level', 'blob', x'00ff')"},
    };
    for (const BadRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        {
            auto store = OpenStore();
            store->SetInt("Currency", 120);
            store->SetString("who", "Ann");
        }
        {
            Sql db(file_);
            ASSERT_EQ(db.Exec("PRAGMA ignore_check_constraints = ON"), SQLITE_OK);
            ASSERT_EQ(db.Exec(c.insert), SQLITE_OK) << sqlite3_errmsg(db.Get());
        }
        const std::string original = [&] {
            Sql db(file_, SQLITE_OPEN_READONLY);
            // Query returns text and would cut x'00ff' at its first byte; hex() gives "00FF"
            // instead. It also makes the int 3 comparable, as "33".
            return db.Query("SELECT hex(value) FROM store WHERE key = 'level'");
        }();

        LogCapture log;
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->All(), (std::map<std::string, Value>{{"Currency", 120}, {"who", "Ann"}}));
        // The bad key behaves as if it were missing, so the caller's fallback is returned.
        EXPECT_EQ(store->GetInt("level", 1), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[store] the stored value of \"level\"")) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "aside"));
        EXPECT_TRUE(Backups().empty()) << "the whole store was moved aside for one row";
        // The key must be free for a new value, and writing it must not touch the bad one that was
        // set aside.
        store->SetInt("level", 2);
        store.reset();

        Sql db(file_, SQLITE_OPEN_READONLY);
        EXPECT_EQ(db.Query("SELECT hex(value) FROM aside WHERE key = 'level'"), original)
            << "the bad value is not kept where it can be recovered";
        EXPECT_NE(db.Query("SELECT reason FROM aside WHERE key = 'level'"), "<none>");
        LogCapture again;
        // By now "level" has a sound row, so this open has nothing to complain about.
        EXPECT_EQ(OpenStore()->GetInt("level"), 2);
        EXPECT_TRUE(again.Lines().empty()) << "the row set aside is reported again";
    }
}

TEST_F(PersistentStoreTest, AValueBeyondThirtyTwoBitsIsClampedWithALogLine) {
    struct Case {
        std::int64_t stored;
        std::int32_t read;
        bool logged;
    };
    // 2 to the 40th is 1,099,511,627,776, far above the 32-bit maximum of 2,147,483,647, so it
    // reads as that maximum. The maximum itself fits exactly and must pass without a log line.
    const Case cases[] = {
        {std::int64_t{1} << 40, std::numeric_limits<std::int32_t>::max(), true},
        {-(std::int64_t{1} << 40), std::numeric_limits<std::int32_t>::min(), true},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), false},
        {-5, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PersistentStore store;
        store.SetInt("level", c.stored);
        LogCapture log;
        EXPECT_EQ(store.GetInt32("level", 1), c.read);
        // Comparing with the flag checks both directions: the warning with the stored number when
        // clamped, and none otherwise.
        EXPECT_EQ(log.Contains(LogLevel::Warning,
                               "[store] the stored value of \"level\", " + std::to_string(c.stored)),
                  c.logged);
        // The second read is clamped just the same, but adds no line to the log.
        EXPECT_EQ(store.GetInt32("level", 1), c.read);
        EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << "a clamp is logged once per key";
    }
}

// A folder anyone may read and nobody but root may write; the test gives it write access back.
fs::path ReadOnlyFolder(const fs::path& folder) {
    fs::create_directories(folder);
    // Replaces the whole mode rather than adding to it. Others need read and search rights because
    // the check may run as a user who does not own the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    return folder;
}

// Runs `body` as a user who cannot write where root could (root ignores the folder's mode).
void AsUnprivileged(const std::function<void()>& body) {
    // An ordinary user is already bound by the folder's mode, so no second process is needed.
    if (geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        body();
        // Failures recorded in the child do not reach the parent's results, so the exit code
        // carries them: 0 for passed, 1 for failed checks, 2 when the rights could not be dropped.
        // _exit also keeps the child from running TearDown and deleting the shared folder.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged check failed";
}

TEST_F(PersistentStoreTest, AStartUpFailureNamesWhatStandsInTheWay) {
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // returns the save file's path
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"a folder where the save should be",
         [&] {
             fs::create_directories(dir_ / "folder" / "save.db");
             return dir_ / "folder" / "save.db";
         },
         "a folder is where the save file should be"},
        {"a link that leads nowhere",
         [&] {
             fs::create_directories(dir_ / "dangling");
             // The target is never created, so following the link would make a new database at
             // "gone.db", which is checked after the loop.
             fs::create_symlink(dir_ / "gone.db", dir_ / "dangling" / "save.db");
             return dir_ / "dangling" / "save.db";
         },
         "it is a link to " + (dir_ / "gone.db").string() + ", which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.make();
        std::string error;
        EXPECT_EQ(PersistentStore::Open(file, &error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(dir_ / "gone.db")) << "the link was followed and a store made at its end";

    const fs::path readOnly = ReadOnlyFolder(dir_ / "read-only");
    AsUnprivileged([&] {
        std::string error;
        EXPECT_EQ(PersistentStore::Open(readOnly / "save.db", &error), nullptr);
        EXPECT_NE(error.find("its folder " + readOnly.string() + " cannot be written"), std::string::npos)
            << error;
    });
    // Gives write access back so that TearDown can remove the folder with anything in it.
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST_F(PersistentStoreTest, AnotherProgramHoldingTheWriteLockStopsTheOpenWithoutChangingTheFile) {
    {
        auto store = OpenStore();
        store->SetInt("level", 3);
    }
    Sql other(file_);
    // Takes the write lock without changing a byte, so the contents read next are a fair base for
    // comparison.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    const std::string before = ReadBytes(file_);
    std::string error;
    // A locked store is not a damaged one: the open must fail and leave the file in place, where
    // an unreadable file would be moved aside.
    EXPECT_EQ(PersistentStore::Open(file_, &error), nullptr);
    EXPECT_NE(error.find("another program holds its write lock"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_TRUE(Backups().empty());
    other.Exec("ROLLBACK");
    // With the lock gone the same file opens and still holds its value, so the refusal did no
    // harm.
    EXPECT_EQ(OpenStore()->GetInt("level"), 3);
}

TEST_F(PersistentStoreTest, OneRunAtATimeHoldsTheDataFolder) {
    const fs::path folder = dir_ / "data";
    std::string error;
    // The folder does not exist yet, so acquiring the lock has to create it. The lock lasts as
    // long as the returned object.
    auto first = DataFolderLock::Acquire(folder, &error);
    ASSERT_NE(first, nullptr) << error;
    // The second attempt comes from the same process and is refused as well, so the lock is tied
    // to its holder and not to the process.
    EXPECT_EQ(DataFolderLock::Acquire(folder, &error), nullptr);
    EXPECT_NE(error.find("another copy of the game is running on the data folder " + folder.string()),
              std::string::npos)
        << error;
    first.reset();
    // This lock is a temporary and is released again at the end of the statement.
    EXPECT_NE(DataFolderLock::Acquire(folder, &error), nullptr) << "the lock outlived its holder: " << error;

    const fs::path readOnly = ReadOnlyFolder(dir_ / "read-only-data");
    AsUnprivileged([&] {
        std::string why;
        EXPECT_EQ(DataFolderLock::Acquire(readOnly, &why), nullptr);
        EXPECT_NE(why.find("the data folder " + readOnly.string() + " is read-only"), std::string::npos)
            << why;
    });
    fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
}  // namespace platform
