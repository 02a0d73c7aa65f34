#pragma once
// The device's persistent key-value store: the only state kept between runs.
// Values live in memory and are written to an SQLite database in one transaction per frame
// (Engine calls CommitPending at the end of every frame), at every Save() and on close, so a
// crash or a kill loses at most the current frame's changes. Changes that only make sense
// together (money leaving one key and arriving under another) go through a WriteGroup, so that
// no commit can fall between them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace platform {

class PersistentStore {
public:
    using Value = std::variant<std::int64_t, double, std::string>;

    // While a group is open no commit runs: the end-of-frame commit and an explicit Save() asked
    // for meanwhile (by anything the grouped code calls) wait for the last open group to close,
    // which then commits, durably if a Save() was among them. Every change made inside the group
    // is therefore in the same SQLite transaction: after a kill, a crash or a failed write either
    // all of them are on disk or none (a failed commit keeps them pending together for the retry).
    class WriteGroup {
    public:
        explicit WriteGroup(PersistentStore& store);
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;

    private:
        PersistentStore& store_;
    };

    // An empty store that is not backed by a file (tests, and runs that must not touch disk).
    PersistentStore();
    ~PersistentStore();  // commits pending changes
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    // Opens (or creates) the database file. A file that cannot be read as our store (corrupt,
    // not a database, wrong schema) is logged as an error and moved aside next to the original
    // as "<name>.corrupt-<n>" (with its -wal/-shm companions), and a fresh store is started;
    // it is never wiped. A single row whose value does not match its kind costs only that row:
    // it is logged, moved into the file's table "aside" (with the reason) and read as missing.
    // Returns nullptr with `error` set when even a fresh file cannot be made, naming the cause
    // (a folder or a dangling link in the way, a folder that cannot be written, another program
    // holding the write lock).
    static std::unique_ptr<PersistentStore> Open(const std::filesystem::path& file, std::string* error);

    // Reads fall back to the default when the key is missing or holds another kind of value.
    std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
    double GetFloat(const std::string& key, double fallback = 0.0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    // For the game's 32-bit counters: a stored value beyond that range is clamped to it, and
    // the clamp is logged (once per key), never made silently.
    std::int32_t GetInt32(const std::string& key, std::int32_t fallback = 0) const;

    void SetInt(const std::string& key, std::int64_t value);
    void SetFloat(const std::string& key, double value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every pending change now, durably (a full sync), and returns false on a write fault.
    // The game calls it at its milestones (a level won, a purchase) so that a power cut cannot
    // take one back; the per-frame commits survive a killed process but not a power cut.
    // Inside a write group it returns true and the durable commit runs when the group closes
    // (a fault there is logged like any commit's).
    bool Save();
    // Writes pending changes in one transaction if there are any; the end-of-frame commit.
    bool CommitPending();
    bool InWriteGroup() const { return openGroups_ > 0; }

    const std::map<std::string, Value>& All() const { return values_; }
    bool HasPendingChanges() const { return !pending_.empty() || pendingDeleteAll_; }
    const std::filesystem::path& File() const { return file_; }

private:
    struct Database;
    void Put(const std::string& key, Value value);
    bool Commit(bool durable);

    std::map<std::string, Value> values_;
    // Keys changed since the last commit; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> pending_;
    bool pendingDeleteAll_ = false;
    // Set while commits fail, so a lasting fault is logged once rather than every frame.
    bool commitFailing_ = false;
    mutable std::set<std::string> clampLogged_;
    int openGroups_ = 0;
    // A commit asked for while a group was open, and whether it was a durable one.
    bool commitWaiting_ = false;
    bool durableWaiting_ = false;
    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
};

}  // namespace platform
