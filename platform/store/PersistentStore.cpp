#include "platform/store/PersistentStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Written into the file header so a database of another program is never taken for ours.
constexpr int kApplicationId = 0x50435354;  // "PCST"
constexpr int kSchemaVersion = 1;
// The CHECK ties the stored kind to SQLite's own type of the value, and STRICT stops SQLite from
// converting values ('lots' must not read back as 0). Compared verbatim on open to spot a foreign layout.
// No "kind IN (...)" here: an IN list builds a temporary table on every insert, 4x the commit's cost.
constexpr const char* kCreateStore =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value ANY NOT NULL, "
    "CHECK((kind = 'int' AND typeof(value) = 'integer') OR (kind = 'float' AND typeof(value) = 'real') OR "
    "(kind = 'text' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID";
// What integrity_check says of a row that breaks the table's CHECK.
constexpr const char* kRowCheckFailed = "CHECK constraint failed in store";
// Rows that cannot be read are moved here, with the reason, so they can still be recovered by hand.
constexpr const char* kCreateAside =
    "CREATE TABLE IF NOT EXISTS aside(key, kind, value, reason TEXT, set_aside_at TEXT)";
// A per-frame commit never waits for a lock held by another program (the frame would stall; the
// changes stay pending for the next frame); a durable commit waits this long.
constexpr int kDurableBusyTimeoutMs = 1000;
// Companion files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Whether a failure comes from the file's bytes (move it aside) rather than from the machine:
// a lock, memory, the disk or permissions, which a later run may not meet again.
bool IsUnreadable(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_NOLFS:
            return false;
        default:
            // Corrupt, not a database, or a header SQLite cannot use ("unsupported file format",
            // a write version that makes it read-only): the folder's and the file's permissions
            // were checked before SQLite opened it.
            return true;
    }
}

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    // `persistent` for the statements kept for the connection's lifetime.
    int Prepare(sqlite3* db, const char* sql, bool persistent = false) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, nullptr);
    }
    sqlite3_stmt* Get() const { return stmt_; }
    void BindText(int index, const std::string& text) {
        // No destructor: the text outlives the step, and Reset() runs before it changes.
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), nullptr, SQLITE_UTF8);
    }
    // Steps to completion and resets; returns the step's result code (SQLITE_DONE on success).
    int Run() {
        int rc = sqlite3_step(stmt_);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt_);
        Reset();
        return rc;
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (text == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

struct PersistentStore::Database {
    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, erase, eraseAll;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        // Statements must be finalized before the connection can close.
        for (Statement* s : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll})
            s->Finalize();
        if (sqlite3_close(db) != SQLITE_OK)
            Log::Error(std::string("[store] closing failed: ") + sqlite3_errmsg(db));
    }
};

namespace {

enum class Outcome { Ready, Unreadable, Fault };

struct Attempt {
    Outcome outcome = Outcome::Fault;
    std::string reason;
};

// Runs SQL without parameters (fixed pragmas and transaction control only), collecting the first
// column of every row.
int Exec(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
        if (rows != nullptr)
            rows->push_back(ColumnText(stmt.Get(), 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ExecInt(sqlite3* db, const char* sql, std::int64_t* value) {
    std::vector<std::string> rows;
    int rc = Exec(db, sql, &rows);
    if (rc != SQLITE_OK)
        return rc;
    *value = rows.empty() ? 0 : std::stoll(rows.front());
    return SQLITE_OK;
}

Attempt Failed(sqlite3* db, int rc, const std::string& doing) {
    return {IsUnreadable(rc) ? Outcome::Unreadable : Outcome::Fault,
            doing + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

// Checks that the open connection holds an intact store of ours (or nothing yet). Reads only: a
// file that fails here must keep its original bytes for the backup.
Attempt Validate(sqlite3* db, bool* empty) {
    std::vector<std::string> problems;
    // The full check, not the quick one: that misses keys out of order, and a store read with
    // them would lose every later write of such a key (found by fuzzing). A save is a few pages.
    int rc = Exec(db, "PRAGMA integrity_check", &problems);
    if (rc != SQLITE_OK)
        return Failed(db, rc, "checking the file");
    // A row whose value does not match its kind (edited by hand) costs only that row: Load sets
    // it aside. Everything else the check finds means the file itself is damaged.
    std::erase(problems, std::string(kRowCheckFailed));
    if (problems.empty())
        problems.push_back("ok");
    if (problems.size() != 1 || problems.front() != "ok") {
        return {Outcome::Unreadable,
                "it is damaged (" + (problems.empty() ? "no result" : problems.front()) + ")"};
    }
    std::int64_t applicationId = 0, version = 0, tables = 0;
    if ((rc = ExecInt(db, "PRAGMA application_id", &applicationId)) != SQLITE_OK ||
        (rc = ExecInt(db, "PRAGMA user_version", &version)) != SQLITE_OK ||
        (rc = ExecInt(db, "SELECT count(*) FROM sqlite_schema", &tables)) != SQLITE_OK) {
        return Failed(db, rc, "reading the schema");
    }
    *empty = applicationId == 0 && version == 0 && tables == 0;
    if (*empty)
        return {Outcome::Ready, {}};
    if (applicationId != kApplicationId) {
        return {Outcome::Unreadable,
                "it is a database of another program (application id " + std::to_string(applicationId) + ")"};
    }
    if (version != kSchemaVersion) {
        return {Outcome::Unreadable, "its schema version is " + std::to_string(version) +
                                         ", this build reads " + std::to_string(kSchemaVersion)};
    }
    std::vector<std::string> layout;
    rc = Exec(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'store'", &layout);
    if (rc != SQLITE_OK)
        return Failed(db, rc, "reading the schema");
    if (layout.size() != 1 || layout.front() != kCreateStore) {
        return {Outcome::Unreadable, "its table layout is not the store's"};
    }
    return {Outcome::Ready, {}};
}

Attempt Initialise(sqlite3* db) {
    // One transaction, so a kill during creation leaves either nothing or a complete store.
    const std::string create =
        std::string("BEGIN IMMEDIATE; PRAGMA application_id = ") + std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kCreateStore + "; COMMIT;";
    int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Attempt failed = Failed(db, rc, "creating the store");
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }
    return {Outcome::Ready, {}};
}

struct BadRow {
    std::string key;
    std::string reason;
};

std::string KindOfValue(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "a whole number";
        case SQLITE_FLOAT:
            return "a number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "bytes";
        default:
            return "nothing";
    }
}

Attempt Load(sqlite3* db, std::map<std::string, PersistentStore::Value>* values, std::vector<BadRow>* bad) {
    Statement select;
    int rc = select.Prepare(db, "SELECT key, kind, value FROM store");
    if (rc != SQLITE_OK)
        return Failed(db, rc, "reading the values");
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.Get();
        std::string key = ColumnText(row, 0);
        std::string kind = ColumnText(row, 1);
        int type = sqlite3_column_type(row, 2);
        // The table's CHECK guarantees this; a mismatch means the file was altered behind our back.
        if (kind == "int" && type == SQLITE_INTEGER) {
            (*values)[key] = static_cast<std::int64_t>(sqlite3_column_int64(row, 2));
        } else if (kind == "float" && type == SQLITE_FLOAT) {
            (*values)[key] = sqlite3_column_double(row, 2);
        } else if (kind == "text" && type == SQLITE_TEXT) {
            (*values)[key] = ColumnText(row, 2);
        } else {
            bad->push_back({key, "its value is " + KindOfValue(type) + " but its kind says '" + kind + "'"});
        }
    }
    if (rc != SQLITE_DONE)
        return Failed(db, rc, "reading the values");
    return {Outcome::Ready, {}};
}

// Moves unreadable rows into the aside table in one transaction, so a kill keeps them in one place
// or the other.
Attempt SetAside(sqlite3* db, const std::vector<BadRow>& bad) {
    if (bad.empty())
        return {Outcome::Ready, {}};
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = Exec(db, kCreateAside);
    Statement copy, erase;
    if (rc == SQLITE_OK)
        rc = copy.Prepare(db,
                          "INSERT INTO aside SELECT key, kind, value, ?2, datetime('now') FROM store "
                          "WHERE key = ?1");
    if (rc == SQLITE_OK)
        rc = erase.Prepare(db, "DELETE FROM store WHERE key = ?1");
    for (std::size_t i = 0; rc == SQLITE_OK && i < bad.size(); ++i) {
        copy.BindText(1, bad[i].key);
        copy.BindText(2, bad[i].reason);
        erase.BindText(1, bad[i].key);
        rc = copy.Run();
        if (rc == SQLITE_DONE)
            rc = erase.Run();
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    copy.Finalize();
    erase.Finalize();
    if (rc == SQLITE_OK)
        rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        Attempt failed = Failed(db, rc, "setting unreadable values aside");
        if (sqlite3_get_autocommit(db) == 0)
            Exec(db, "ROLLBACK");
        return failed;
    }
    return {Outcome::Ready, {}};
}

// Opens the file and readies the connection; on success `*out` owns it. The connection is closed
// on every other outcome.
Attempt TryOpen(const std::filesystem::path& file, std::unique_ptr<sqlite3, int (*)(sqlite3*)>* out,
                std::map<std::string, PersistentStore::Value>* values) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (rc != SQLITE_OK)
        return {Outcome::Fault, std::string("SQLite cannot open the file (") + sqlite3_errstr(rc) + ")"};
    // Until the file is known to be ours, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kDurableBusyTimeoutMs);

    bool empty = false;
    Attempt result = Validate(db.get(), &empty);
    if (result.outcome != Outcome::Ready)
        return result;

    std::vector<std::string> mode;
    rc = Exec(db.get(), "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK)
        return Failed(db.get(), rc, "switching to the WAL journal");
    if (mode.empty() || mode.front() != "wal")
        return {Outcome::Fault, "the WAL journal is not available for it"};
    // Each frame's commit then survives a killed process; Save() syncs fully.
    if ((rc = Exec(db.get(), "PRAGMA synchronous = NORMAL")) != SQLITE_OK) {
        return Failed(db.get(), rc, "setting the sync mode");
    }
    if (empty) {
        result = Initialise(db.get());
        if (result.outcome != Outcome::Ready)
            return result;
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return {Outcome::Unreadable, "its header makes it read-only"};
    // A lock held by another program would stall every commit and lose changes at exit.
    if ((rc = Exec(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_BUSY)
            return {Outcome::Fault,
                    "another program holds its write lock (is a second copy of the game running?)"};
        return Failed(db.get(), rc, "taking its write lock");
    }
    Exec(db.get(), "ROLLBACK");
    std::vector<BadRow> bad;
    result = Load(db.get(), values, &bad);
    if (result.outcome != Outcome::Ready)
        return result;
    for (const BadRow& row : bad) {
        Log::Error("[store] the stored value of \"" + row.key + "\" in " + file.string() +
                   " cannot be read (" + row.reason +
                   "); it is kept in the table 'aside' of that file and read as missing");
    }
    result = SetAside(db.get(), bad);
    if (result.outcome != Outcome::Ready)
        return result;

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    *out = std::move(db);
    return result;
}

// Renames an unreadable store and its companion files to the next free "<file>.corrupt-<n>".
// The connection must be closed before this runs.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* backup, std::string* why) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        *backup = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (!std::filesystem::exists(std::filesystem::symlink_status(*backup, ec)))
            break;
    }
    std::filesystem::rename(file, *backup, ec);
    if (ec) {
        *why = "cannot move it to " + backup->string() + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        std::filesystem::path companion = WithSuffix(file, suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec)))
            continue;
        std::filesystem::rename(companion, WithSuffix(*backup, suffix), ec);
        if (ec) {
            // A stale companion must not be applied to the fresh store: stop here instead.
            *why = "moved it to " + backup->string() + " but cannot move " + companion.string() + ": " +
                   ec.message();
            return false;
        }
    }
    return true;
}

// Names what stands in the save's way, before SQLite says only "unable to open database file".
std::string WhyNotAFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status link = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::is_symlink(link)) {
        const std::filesystem::path target = std::filesystem::read_symlink(file, ec);
        if (!std::filesystem::exists(file, ec))
            return "it is a link to " + target.string() + ", which does not exist";
    }
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status))
        return "a folder is where the save file should be; move it away";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The journal files are made next to the save, so the folder must be writable too.
    if (access(folder.c_str(), W_OK) != 0)
        return "its folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
    if (std::filesystem::exists(status) && access(file.c_str(), W_OK) != 0)
        return "the file cannot be written (" + std::string(std::strerror(errno)) + ")";
    return {};
}

}  // namespace

PersistentStore::WriteGroup::WriteGroup(PersistentStore& store) : store_(store) {
    ++store_.openGroups_;
}

PersistentStore::WriteGroup::~WriteGroup() {
    if (--store_.openGroups_ > 0 || !store_.commitWaiting_)
        return;
    const bool durable = store_.durableWaiting_;
    store_.commitWaiting_ = false;
    store_.durableWaiting_ = false;
    store_.Commit(durable);
}

PersistentStore::PersistentStore() = default;

PersistentStore::~PersistentStore() {
    PC_ASSERT(openGroups_ == 0, "close every PersistentStore::WriteGroup before its store is destroyed");
    if (db_ != nullptr && !Commit(true)) {
        Log::Error("[store] closing " + file_.string() + " lost " + std::to_string(pending_.size()) +
                   " unsaved changes");
    }
}

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::filesystem::path& file,
                                                       std::string* error) {
    PC_ASSERT(!file.empty(),
              "pass the save file's path to PersistentStore::Open, or default-construct a store "
              "that keeps no file");
    auto fail = [&](const std::string& why) -> std::unique_ptr<PersistentStore> {
        if (error != nullptr)
            *error = "cannot open the save store " + file.string() + ": " + why;
        return nullptr;
    };
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            return fail("cannot create its folder " + file.parent_path().string() + " (" + ec.message() +
                        ")");
    }
    if (std::string why = WhyNotAFile(file); !why.empty())
        return fail(why);

    auto store = std::unique_ptr<PersistentStore>(new PersistentStore());
    store->file_ = file;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(nullptr, sqlite3_close);
    Attempt attempt = TryOpen(file, &db, &store->values_);
    if (attempt.outcome == Outcome::Unreadable) {
        std::filesystem::path backup;
        std::string why;
        if (!MoveAside(file, &backup, &why))
            return fail(attempt.reason + ", and " + why);
        Log::Error("[store] " + file.string() + " cannot be read as the save store (" + attempt.reason +
                   "); moved it to " + backup.string() + " and started a fresh store");
        store->values_.clear();
        attempt = TryOpen(file, &db, &store->values_);
    }
    if (attempt.outcome != Outcome::Ready)
        return fail(attempt.reason);

    auto database = std::make_unique<Database>();
    database->db = db.release();
    const std::pair<Statement*, const char*> statements[] = {
        {&database->begin, "BEGIN IMMEDIATE"},
        {&database->commit, "COMMIT"},
        {&database->rollback, "ROLLBACK"},
        {&database->upsert,
         "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&database->erase, "DELETE FROM store WHERE key = ?1"},
        {&database->eraseAll, "DELETE FROM store"},
    };
    for (const auto& [statement, sql] : statements) {
        if (statement->Prepare(database->db, sql, true) != SQLITE_OK) {
            return fail(std::string("preparing its statements: ") + sqlite3_errmsg(database->db));
        }
    }
    store->db_ = std::move(database);
    return store;
}

std::int64_t PersistentStore::GetInt(const std::string& key, std::int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<std::int64_t>(&it->second);
    return value != nullptr ? *value : fallback;
}

double PersistentStore::GetFloat(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<double>(&it->second);
    return value != nullptr ? *value : fallback;
}

std::string PersistentStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : fallback;
}

std::int32_t PersistentStore::GetInt32(const std::string& key, std::int32_t fallback) const {
    const std::int64_t value = GetInt(key, fallback);
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t clamped = std::clamp(value, kMin, kMax);
    if (clamped != value && clampLogged_.insert(key).second) {
        Log::Warning("[store] the stored value of \"" + key + "\", " + std::to_string(value) +
                     ", is beyond the game's 32-bit range; it reads as " + std::to_string(clamped));
    }
    return static_cast<std::int32_t>(clamped);
}

void PersistentStore::SetInt(const std::string& key, std::int64_t value) {
    Put(key, value);
}

void PersistentStore::SetFloat(const std::string& key, double value) {
    // SQLite stores NaN as NULL, which the table rejects: every later commit would fail.
    PC_ASSERT(!std::isnan(value),
              "PersistentStore::SetFloat was given NaN; check the computation before saving it");
    Put(key, value);
}

void PersistentStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool PersistentStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PersistentStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0)
        return;
    pending_[key] = std::nullopt;
}

void PersistentStore::DeleteAll() {
    if (values_.empty() && pending_.empty())
        return;
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

bool PersistentStore::Save() {
    return Commit(true);
}

bool PersistentStore::CommitPending() {
    return Commit(false);
}

void PersistentStore::Put(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.index() == value.index()) {
        // Setting the value it already has changes nothing, so per-frame setters cost no commit.
        // Doubles compare by bits so that -0.0 replaces 0.0.
        const auto* a = std::get_if<double>(&it->second);
        const auto* b = std::get_if<double>(&value);
        bool same = a != nullptr ? std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b)
                                 : it->second == value;
        if (same)
            return;
    }
    pending_[key] = value;
    values_[key] = std::move(value);
}

bool PersistentStore::Commit(bool durable) {
    if (openGroups_ > 0) {
        commitWaiting_ = true;
        durableWaiting_ = durableWaiting_ || durable;
        return true;
    }
    if (db_ == nullptr) {
        pending_.clear();
        pendingDeleteAll_ = false;
        return true;
    }
    sqlite3* db = db_->db;
    std::string failure;
    sqlite3_busy_timeout(db, durable ? kDurableBusyTimeoutMs : 0);
    if (HasPendingChanges()) {
        if (durable)
            Exec(db, "PRAGMA synchronous = FULL");
        int rc = db_->begin.Run();
        if (rc == SQLITE_DONE && pendingDeleteAll_)
            rc = db_->eraseAll.Run();
        for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
            const auto& [key, change] = *it;
            Statement& statement = change.has_value() ? db_->upsert : db_->erase;
            statement.BindText(1, key);
            if (change.has_value()) {
                sqlite3_stmt* s = statement.Get();
                if (const auto* i = std::get_if<std::int64_t>(&*change)) {
                    sqlite3_bind_text(s, 2, "int", -1, nullptr);
                    sqlite3_bind_int64(s, 3, *i);
                } else if (const auto* d = std::get_if<double>(&*change)) {
                    sqlite3_bind_text(s, 2, "float", -1, nullptr);
                    sqlite3_bind_double(s, 3, *d);
                } else {
                    sqlite3_bind_text(s, 2, "text", -1, nullptr);
                    statement.BindText(3, std::get<std::string>(*change));
                }
            }
            rc = statement.Run();
        }
        if (rc == SQLITE_DONE)
            rc = db_->commit.Run();
        if (rc != SQLITE_DONE) {
            failure = sqlite3_errmsg(db);
            // A failed COMMIT (e.g. busy) leaves the transaction open; it must not swallow the next frame.
            if (sqlite3_get_autocommit(db) == 0)
                db_->rollback.Run();
        } else {
            pending_.clear();
            pendingDeleteAll_ = false;
        }
        if (durable)
            Exec(db, "PRAGMA synchronous = NORMAL");
    }
    if (failure.empty() && durable) {
        // Moves the frames into the database file and syncs it, which also covers earlier per-frame commits.
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            failure = sqlite3_errmsg(db);
    }
    if (!failure.empty()) {
        // A fault that lasts (a full disk) would otherwise log once per frame.
        if (!commitFailing_ || durable) {
            Log::Error("[store] cannot write " + file_.string() + ": " + failure + "; " +
                       std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                       " changes stay pending and will be retried");
        }
        commitFailing_ = true;
        return false;
    }
    if (commitFailing_)
        Log::Info("[store] writing " + file_.string() + " works again");
    commitFailing_ = false;
    return true;
}

}  // namespace platform
