/*
 * Stores settings as text in one SQLite table. Each operation builds a short-lived Statement,
 * which prepares, binds and steps its SQL and retries a busy store until a deadline. The typed
 * getters go through Find to Read, and the typed setters through SetString, so conversion stays
 * apart from database access. Read keeps a failed lookup distinct from an absent key, while Find
 * logs the failure and folds the two together. The shared instance follows the current data folder
 * and access mode.
 */
#include "Engine/Platform/PreferenceStore.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/DataFolder.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sqlite3.h>
#include <thread>

namespace Engine {
namespace {
std::unique_ptr<PreferenceStore> g_shared;
int g_busyTimeoutMs = PreferenceStore::DEFAULT_BUSY_TIMEOUT_MS;
PreferenceStore::Access g_access = PreferenceStore::Access::ReadWrite;

using Clock = std::chrono::steady_clock;

// The low byte of an extended result code is its primary code, so a BUSY variant such as 517 (5 +
// 2 * 256) matches too.
bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// One statement, prepared and stepped with retries while another connection holds the store.
// SQLite's busy handler waits on most locks itself; a few (a schema read, a WAL snapshot that
// moved) come back BUSY at once, so the wait is finished here, up to the same deadline.
struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    // Set once at construction and shared by the prepare and all steps, so the retries do not each
    // start a new wait.
    Clock::time_point deadline;
    int rc = SQLITE_OK;

    Statement(sqlite3* database, const char* sql, int busyTimeoutMs)
        : db(database), deadline(Clock::now() + std::chrono::milliseconds(busyTimeoutMs)) {
        while (IsBusy(rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr)) && Wait()) {
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    bool Prepared() const { return stmt != nullptr; }
    // Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need
    // not outlive the call. Does nothing when the prepare failed; Step then reports it.
    void Bind(int index, const std::string& text) {
        if (stmt)
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() {
        // Without a statement, the code left by the failed prepare is the answer, so callers need
        // only check Step.
        if (!stmt) return rc;
        // The statement is reset before another try, so it starts afresh once the lock is free.
        while (IsBusy(rc = sqlite3_step(stmt)) && Wait())
            sqlite3_reset(stmt);
        return rc;
    }
    std::string Error() const { return sqlite3_errmsg(db); }

private:
    bool Wait() const {
        // The deadline is checked before sleeping, so a timeout of 0 gives a single attempt.
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
};
} // namespace

// A change of path or access mode destroys the old store, so a reference from an earlier call is
// then dangling. Call this each time instead of keeping the result.
PreferenceStore& PreferenceStore::Shared() {
    const std::string path = DataFolder::Resolve("prefs.db").string();
    if (!g_shared || g_shared->DbPath() != path || g_shared->GetAccess() != g_access)
        g_shared = std::make_unique<PreferenceStore>(path, g_access);
    return *g_shared;
}

void PreferenceStore::CloseShared() {
    g_shared.reset();
}

void PreferenceStore::SetBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
}

void PreferenceStore::SetSharedAccess(Access access) {
    g_access = access;
}

PreferenceStore::PreferenceStore(const std::string& dbPath, Access access)
    : m_path(dbPath), m_access(access), m_busyTimeoutMs(g_busyTimeoutMs) {
    // This branch returns before the set-up statements below, which would write to the file.
    if (access == Access::ReadOnly) {
        std::error_code ec;
        // Only a certain "not there" counts as an empty store. If the check itself fails, the open
        // goes ahead and reports the error. The result is kept for the object's life, so a file
        // made later is not noticed.
        if (!std::filesystem::exists(dbPath, ec) && !ec) {
            m_noFile = true;
            return;
        }
        if (sqlite3_open_v2(dbPath.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            Log::Error("cannot open the preference store " + dbPath + ": " +
                       (m_db ? sqlite3_errmsg(m_db) : "?"));
            // SQLite usually hands out a handle even when opening fails, and it must be closed;
            // the message above has to be read from it first. The null pointer then marks the
            // store as not open.
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
        return;
    }
    if (sqlite3_open(dbPath.c_str(), &m_db) != SQLITE_OK) {
        Log::Error("cannot open the preference store " + dbPath + ": " + (m_db ? sqlite3_errmsg(m_db) : "?"));
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    // WAL with full sync: each autocommitted write is durable when it returns, and a second
    // process may read meanwhile. Should another connection hold the store now, these fail
    // quietly: the reads and writes that follow report the failure, in the first one's words.
    Exec("PRAGMA journal_mode=WAL", true);
    Exec("PRAGMA synchronous=FULL", true);
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true);
}

PreferenceStore::~PreferenceStore() {
    if (m_db) sqlite3_close(m_db);
}

bool PreferenceStore::Exec(const char* sql, bool quiet) {
    Statement s(m_db, sql, m_busyTimeoutMs);
    const int rc = s.Step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // The first failure is kept, since later ones are often only its consequence: a table that
        // could not be created shows up as "no such table". Read quotes it.
        if (m_setupError.empty()) m_setupError = s.Error();
        if (!quiet) Log::Error("preference store " + m_path + ": " + s.Error() + " in " + sql);
        return false;
    }
    return true;
}

PreferenceStore::Lookup PreferenceStore::Read(const std::string& key) {
    Lookup result;
    // Tested before the handle, which is null in this case too: a missing file means Absent, a
    // failed open means Failed.
    if (m_noFile) return result;
    if (!m_db) {
        result.status = Lookup::Status::Failed;
        result.error = "cannot open the preference store " + m_path;
        return result;
    }
    Statement s(m_db, "SELECT value FROM prefs WHERE key = ?1", m_busyTimeoutMs);
    s.Bind(1, key);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        result.status = Lookup::Status::Found;
        // The length comes from SQLite rather than from a terminator, so text with embedded zero
        // bytes is kept whole. The text is fetched before its byte count, the order SQLite asks
        // for.
        result.value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    } else if (rc == SQLITE_DONE) {
        result.status = Lookup::Status::Absent;
    } else {
        result.status = Lookup::Status::Failed;
        // "no such table" after a set-up that found the store held says too little.
        result.error = "cannot read the preference store " + m_path + ": " +
                       (m_setupError.empty() ? s.Error() : m_setupError);
    }
    return result;
}

std::optional<std::string> PreferenceStore::Find(const std::string& key) {
    Lookup found = Read(key);
    if (found.Failed()) Log::Error(found.error);
    if (!found.Found()) return std::nullopt;
    return std::move(found.value);
}

// Also false when the read fails, after Find has logged it; use Read where that difference
// matters.
bool PreferenceStore::HasKey(const std::string& key) {
    return Find(key).has_value();
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) {
    return Find(key).value_or(fallback);
}

int PreferenceStore::GetInt(const std::string& key, int fallback) {
    auto text = Find(key);
    if (!text) return fallback;
    int value = fallback;
    // Parsing stops at the first character that does not fit, so "12abc" gives 12. Text with no
    // leading number, or one out of int's range, gives the fallback.
    auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return ec == std::errc() ? value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) {
    auto text = Find(key);
    if (!text) return fallback;
    // stof throws when there is no number or it is out of float's range; both end in the fallback.
    try {
        return std::stof(*text);
    } catch (...) {
        return fallback;
    }
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!m_db) return false;
    // One upsert covers new and existing keys, so no separate lookup is needed and no other writer
    // can slip in between.
    Statement s(m_db,
                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                m_busyTimeoutMs);
    s.Bind(1, key);
    s.Bind(2, value);
    if (s.Step() != SQLITE_DONE) {
        Log::Error("preference store " + m_path + ": cannot write '" + key + "': " + s.Error());
        return false;
    }
    return true;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
    return SetString(key, std::to_string(value));
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
    char buf[32];
    // Nine significant digits are enough for a float to read back as the same value: 0.1f is
    // stored as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return SetString(key, buf);
}

// Deleting a key that is not there also succeeds, because the statement still runs to SQLITE_DONE.
bool PreferenceStore::DeleteKey(const std::string& key) {
    if (!m_db) return false;
    Statement s(m_db, "DELETE FROM prefs WHERE key = ?1", m_busyTimeoutMs);
    s.Bind(1, key);
    if (s.Step() != SQLITE_DONE) {
        Log::Error("preference store " + m_path + ": cannot delete '" + key + "': " + s.Error());
        return false;
    }
    return true;
}

bool PreferenceStore::DeleteAll() {
    return m_db && Exec("DELETE FROM prefs");
}

std::optional<std::vector<std::string>> PreferenceStore::KeysWithPrefix(const std::string& prefix) {
    // A missing read-only file gives an empty list, whereas a store that failed to open gives
    // nullopt.
    if (m_noFile) return std::vector<std::string>{};
    if (!m_db) return std::nullopt;
    // substr rather than LIKE: '_' and '%' in a prefix are plain characters.
    Statement s(m_db, "SELECT key FROM prefs WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key",
                m_busyTimeoutMs);
    s.Bind(1, prefix);
    std::vector<std::string> keys;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    }
    // The loop ends on any code but a row, so only SQLITE_DONE proves the list complete; a partial
    // list is dropped.
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + m_path + ": cannot list keys: " + s.Error());
        return std::nullopt;
    }
    return keys;
}

std::string PreferenceStore::DeviceId() {
    static const std::string key = "__DeviceId";
    // Read is used instead of Find because an absent id and an unreadable one need different
    // handling below.
    const Lookup found = Read(key);
    if (found.Found()) return found.value;
    std::random_device rd;
    unsigned char b[16];
    for (auto& byte : b)
        byte = static_cast<unsigned char>(rd());
    // The high four bits become 4 and the low four stay random: 0xAB turns into 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    // An id that could not be read is not replaced: this run goes on with a new one unsaved.
    if (found.Failed())
        Log::Error(found.error);
    else
        SetString(key, text);
    return text;
}

} // namespace Engine
