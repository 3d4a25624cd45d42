#include "Engine/Platform/PreferenceStore.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/DataFolder.h"

#include <charconv>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace Engine {
namespace {
std::unique_ptr<PreferenceStore> g_shared;

// Binds and steps one statement; returns the sqlite result code of the step.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};
} // namespace

PreferenceStore& PreferenceStore::Shared() {
    const std::string path = DataFolder::Resolve("prefs.db").string();
    if (!g_shared || g_shared->DbPath() != path) g_shared = std::make_unique<PreferenceStore>(path);
    return *g_shared;
}

void PreferenceStore::CloseShared() {
    g_shared.reset();
}

PreferenceStore::PreferenceStore(const std::string& dbPath) : m_path(dbPath) {
    if (sqlite3_open(dbPath.c_str(), &m_db) != SQLITE_OK) {
        Log::Error("cannot open the preference store " + dbPath + ": " + (m_db ? sqlite3_errmsg(m_db) : "?"));
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, 5000);
    // WAL with full sync: each autocommitted write is durable when it returns, and a second
    // process may read meanwhile.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

PreferenceStore::~PreferenceStore() {
    if (m_db) sqlite3_close(m_db);
}

bool PreferenceStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("preference store: ") + (err ? err : "error") + " in " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}

std::optional<std::string> PreferenceStore::Find(const std::string& key) {
    if (!m_db) return std::nullopt;
    Statement s(m_db, "SELECT value FROM prefs WHERE key = ?1");
    s.Bind(1, key);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
}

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
    auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return ec == std::errc() ? value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) {
    auto text = Find(key);
    if (!text) return fallback;
    try {
        return std::stof(*text);
    } catch (...) {
        return fallback;
    }
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!m_db) return false;
    Statement s(m_db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.Bind(1, key);
    s.Bind(2, value);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        Log::Error("preference store: cannot write '" + key + "': " + sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
    return SetString(key, std::to_string(value));
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return SetString(key, buf);
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    if (!m_db) return false;
    Statement s(m_db, "DELETE FROM prefs WHERE key = ?1");
    s.Bind(1, key);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

bool PreferenceStore::DeleteAll() {
    return m_db && Exec("DELETE FROM prefs");
}

std::string PreferenceStore::DeviceId() {
    static const std::string key = "__DeviceId";
    if (auto id = Find(key)) return *id;
    std::random_device rd;
    unsigned char b[16];
    for (auto& byte : b)
        byte = static_cast<unsigned char>(rd());
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    SetString(key, text);
    return text;
}

} // namespace Engine
