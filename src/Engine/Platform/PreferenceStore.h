#pragma once
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Engine {

/// The persistent key-value store of string values, in SQLite at <data>/prefs.db, table
/// prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL). Every write is committed and synced before
/// the call returns, so a process killed at any moment keeps every earlier write.
/// Ints and floats are kept as their decimal text.
class PreferenceStore {
public:
    /// The store of the current data folder, opened on first use (reopened if the folder changed).
    static PreferenceStore& Shared();
    /// Closes the shared store (tests switch data folders).
    static void CloseShared();

    explicit PreferenceStore(const std::string& dbPath);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    const std::string& DbPath() const { return m_path; }

    bool HasKey(const std::string& key);
    std::optional<std::string> Find(const std::string& key);
    std::string GetString(const std::string& key, const std::string& fallback = "");
    int GetInt(const std::string& key, int fallback = 0);
    float GetFloat(const std::string& key, float fallback = 0.0f);
    /// Returns false (and logs) when the write could not be committed.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    /// A random UUID made once and kept in the store.
    std::string DeviceId();

private:
    bool Exec(const char* sql);
    sqlite3* m_db = nullptr;
    std::string m_path;
};

} // namespace Engine
