#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Engine {

/// The persistent key-value store of string values, in SQLite at <data>/prefs.db, table
/// prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL). Every write is committed and synced before
/// the call returns, so a process killed at any moment keeps every earlier write.
/// Ints and floats are kept as their decimal text.
///
/// A store held by another connection is waited for up to the busy timeout, then the call fails:
/// Read tells such a failure from a key that holds nothing, so a caller never takes a locked or
/// failing store for an empty one.
class PreferenceStore {
public:
    /// How long a call waits for a store another connection holds, by default.
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 5000;

    /// The store of the current data folder, opened on first use (reopened if the folder changed).
    static PreferenceStore& Shared();
    /// Closes the shared store (tests switch data folders).
    static void CloseShared();
    /// The busy timeout of stores opened from now on (tests shorten it).
    static void SetBusyTimeout(int milliseconds);

    /// ReadOnly never writes, not even to make the file: a missing file reads as an empty store.
    enum class Access { ReadWrite, ReadOnly };
    /// How Shared() opens the store from now on (reopened when it changes).
    static void SetSharedAccess(Access access);

    explicit PreferenceStore(const std::string& dbPath, Access access = Access::ReadWrite);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    Access GetAccess() const { return m_access; }
    const std::string& DbPath() const { return m_path; }

    /// What a read found: a value, no value, or no answer (store locked, failing or not open).
    struct Lookup {
        enum class Status { Found, Absent, Failed };
        Status status = Status::Absent;
        std::string value; ///< when Found
        std::string error; ///< when Failed: one line, the store's own words
        bool Found() const { return status == Status::Found; }
        bool Failed() const { return status == Status::Failed; }
    };
    Lookup Read(const std::string& key);

    /// The value, or nullopt when there is none or the read failed (a failure is logged).
    std::optional<std::string> Find(const std::string& key);
    bool HasKey(const std::string& key);
    std::string GetString(const std::string& key, const std::string& fallback = "");
    int GetInt(const std::string& key, int fallback = 0);
    float GetFloat(const std::string& key, float fallback = 0.0f);
    /// Returns false (and logs) when the write could not be committed.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    /// Keys that start with `prefix`, in ascending order; nullopt when the store could not be read.
    std::optional<std::vector<std::string>> KeysWithPrefix(const std::string& prefix);

    /// A random UUID made once and kept in the store.
    std::string DeviceId();

private:
    bool Exec(const char* sql, bool quiet = false);
    sqlite3* m_db = nullptr;
    std::string m_path;
    Access m_access = Access::ReadWrite;
    bool m_noFile = false;    ///< read-only and there is no file yet
    std::string m_setupError; ///< why opening could not finish setting the store up
    int m_busyTimeoutMs = DEFAULT_BUSY_TIMEOUT_MS;
};

} // namespace Engine
