/*
 * Finds the record lists inside the settings tables at compile time and gives each one an export
 * and an import function. A blank table of each type is walked by a field visitor, which adds a
 * TableList entry for every field that is a vector of visitable records; the entries live in one
 * static vector that the other functions search. Export loads the table through the engine and
 * hands the list to ExcelHandler. Import edits the table's JSON file directly, so that what the
 * sheet does not carry survives, and replaces the file only after a trial load. UseAssets has to
 * run first, since both directions resolve paths against the resource root.
 */
#include "Tools/TableLists.h"

#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameItemSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/PathSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/RecordEnumNames.h"
#include "Varkoss/Data/ShootSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/SkinSetting.h"
#include "Varkoss/Data/TeamPosSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Data/WaveSetting.h"
#include "Varkoss/Data/WingmanSetting.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace Varkoss::Tools {

using GameBase::Tool::ColumnKind;
using GameBase::Tool::ColumnKindOf;
using OrderedJson = nlohmann::ordered_json;
using Result = ExcelHandler::Result;

namespace {

// Never run: it only gives the requires-expression below a visitor with which to ask whether a
// type has a usable VisitFields.
struct AnyVisitor {
    template <class F> void operator()(const char*, F&) {}
};

template <class F> constexpr bool kIsRecordList = false;
// True for a vector of classes that have VisitFields. A vector of int fails the class test, and a
// vector of std::string passes it but fails the second.
template <class R>
constexpr bool kIsRecordList<std::vector<R>> = std::is_class_v<R>&& requires(R& r, AnyVisitor& v) {
    r.VisitFields(v);
};

// Gets a typed pointer to the list called `name`. The type test is made at compile time because
// the visitor is instantiated for every field, and `&f` only converts for a matching one.
template <class R> struct ListPicker {
    std::string_view name;
    std::vector<R>* found = nullptr;
    template <class F> void operator()(const char* n, F& f) {
        if constexpr (std::is_same_v<F, std::vector<R>>)
            if (name == n) found = &f;
    }
};

/// The record's integer `id`, when it has one.
struct IdOf {
    std::optional<long long> id;
    template <class F> void operator()(const char* n, F& f) {
        // bool counts as integral in C++, hence the exclusion. An `id` of another type, such as a
        // string, leaves the optional empty, and the record is then treated as new.
        if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>)
            if (std::string_view(n) == "id") id = static_cast<long long>(f);
    }
};

/// A record as the table file holds it, fields in declaration order: the sheet's fields from the
/// imported record, the others as the old record of the same id had them.
struct RecordToJson {
    OrderedJson& out;
    const OrderedJson* old;
    template <class F> void operator()(const char* name, F& field) {
        constexpr ColumnKind kind = ColumnKindOf<F>();
        if constexpr (kind == ColumnKind::Float) {
            out[name] = ExcelHandler::FloatForText(field);
        } else if constexpr (kind == ColumnKind::Enum) {
            // Enums go into the table file as their number.
            out[name] = static_cast<long long>(field);
        } else if constexpr (kind != ColumnKind::None) {
            out[name] = field;
        } else {
            // `old` is null for a record without an id or with one the table did not have; a field
            // missing from the old record takes the same fallback, the imported record's own
            // value.
            if (old && old->is_object() && old->contains(name)) {
                out[name] = (*old)[name];
            } else {
                Engine::JsonWriteContext ctx;
                // Goes through text to turn the engine writer's result into an OrderedJson, which
                // keeps keys in insertion order.
                out[name] = OrderedJson::parse(Engine::JsonField<F>::Write(field, ctx).dump());
            }
        }
    }
};

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// Collects the warnings and errors logged while alive.
class LogProblems {
public:
    LogProblems() {
        m_id = Engine::Log::Subscribe([this](Engine::LogType type, std::string_view message) {
            // Only the first problem is kept, as that is the one the import reports.
            if (type != Engine::LogType::Log && m_first.empty()) m_first = std::string(message);
        });
    }
    ~LogProblems() { Engine::Log::Unsubscribe(m_id); }
    // The subscribed callback holds `this`, so a copy would not receive messages and would end the
    // original's subscription when destroyed.
    LogProblems(const LogProblems&) = delete;
    LogProblems& operator=(const LogProblems&) = delete;
    const std::string& First() const { return m_first; }

private:
    int m_id = 0;
    std::string m_first;
};

template <class S, class R> Result ExportList(const TableList& entry, const std::filesystem::path& xlsx) {
    std::shared_ptr<S> table = Engine::Resources::Load<S>(entry.resPath);
    if (!table)
        return {false,
                entry.resPath + ": the table does not load from " + Engine::Resources::Root().string()};
    // The entry's field name came from this same VisitFields walk with the same record type, which
    // is why `found` is dereferenced without a test.
    ListPicker<R> picker{entry.field};
    table->VisitFields(picker);
    return ExcelHandler::ExportListToExcel(*picker.found, xlsx);
}

template <class S, class R> Result ImportList(const TableList& entry, const std::filesystem::path& xlsx) {
    const std::filesystem::path file = Engine::Resources::Root() / (entry.resPath + ".json");
    const std::string fileName = file.string();
    auto read = GameBase::Tool::ReadFirstSheetFile(xlsx);
    if (!read.sheet) return {false, read.error};
    std::vector<R> records;
    if (Result r = ExcelHandler::LoadSheetToList(*read.sheet, records); !r) return r;
    // Without this stop, an empty sheet would replace the whole list with an empty array.
    if (records.empty())
        return {false, xlsx.string() + ": no records to import; " + fileName + " is left as it is"};

    auto text = ReadText(file);
    if (!text) return {false, fileName + ": cannot read the table"};
    // The arguments after the text mean no callback, no exceptions (a bad file comes back as
    // discarded) and comments accepted. Comments are not kept, so they are gone from the file once
    // it is written.
    OrderedJson tableJson = OrderedJson::parse(*text, nullptr, false, true);
    if (tableJson.is_discarded() || !tableJson.is_object()) return {false, fileName + ": not valid JSON"};

    // Points into `tableJson`, so the old list must stay untouched until every new record has been
    // built.
    std::map<long long, const OrderedJson*> oldById;
    if (auto it = tableJson.find(entry.field); it != tableJson.end() && it->is_array())
        for (const OrderedJson& old : *it)
            if (old.is_object() && old.contains("id") && old["id"].is_number_integer())
                oldById.emplace(old["id"].get<long long>(),
                                &old); // the first of an id, as the look-ups find it
    OrderedJson list = OrderedJson::array();
    // The new list has exactly the sheet's records in the sheet's order. With old ids 1, 2, 3 and
    // sheet ids 3, 1, 9, the result is 3, 1, 9: record 2 is dropped, and 9 has no old record to
    // draw on.
    for (R& record : records) {
        IdOf id;
        record.VisitFields(id);
        const OrderedJson* old = nullptr;
        if (id.id)
            if (auto it = oldById.find(*id.id); it != oldById.end()) old = it->second;
        OrderedJson item = OrderedJson::object();
        RecordToJson writer{item, old};
        record.VisitFields(writer);
        list.push_back(std::move(item));
    }
    // Frees the old records that `oldById` points to. The table's other fields keep their values
    // and places.
    tableJson[entry.field] = std::move(list);
    std::string out;
    try {
        // dump throws on invalid UTF-8, which cell text can carry this far; nothing has been
        // written yet at this point.
        out = tableJson.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        return {false,
                xlsx.string() + ": a cell holds text that is not UTF-8; " + fileName + " is left as it is"};
    }

    // Written beside the table and renamed over it only once the game's loader takes it cleanly.
    const std::filesystem::path sibling = fileName + ".import-" + std::to_string(getpid());
    {
        std::ofstream o(sibling, std::ios::binary | std::ios::trunc);
        o << out;
        // Closing flushes the buffer, so a full disk may only show up here; the stream is tested
        // after it for that reason.
        o.close();
        if (!o) {
            std::error_code ec;
            std::filesystem::remove(sibling, ec);
            return {false, sibling.string() + ": cannot write"};
        }
    }
    std::string problem;
    {
        // Subscribed before the trial load so that a warning from reading, building or Init
        // rejects the import.
        LogProblems problems;
        auto json = Engine::Resources::ReadJsonFile(sibling, entry.resPath);
        std::shared_ptr<Engine::Asset> asset;
        if (json)
            asset = Engine::Resources::RecordFromJson(*json, entry.resPath, Engine::TypeRegistry::Find<S>());
        // A null asset or one of another type both give null, which is reported below if nothing
        // was logged.
        auto loaded = std::dynamic_pointer_cast<S>(asset);
        if (loaded) loaded->Init();
        problem = problems.First();
        if (problem.empty() && !loaded) problem = "the table did not load";
    }
    std::error_code ec;
    if (!problem.empty()) {
        std::filesystem::remove(sibling, ec);
        return {false, "the imported table does not load cleanly (" + problem + "); " + fileName +
                           " is left as it is"};
    }
    // The file that passed the trial load is the one moved into place. Both paths share a folder,
    // so on POSIX the rename replaces the table in one step.
    std::filesystem::rename(sibling, file, ec);
    if (ec) {
        std::filesystem::remove(sibling, ec);
        return {false, fileName + ": cannot replace the table (" + ec.message() + ")"};
    }
    return {};
}

template <class S> struct ListFinder {
    std::vector<TableList>& out;
    template <class F> void operator()(const char* name, F&) {
        if constexpr (kIsRecordList<F>) {
            using R = typename F::value_type;
            TableList entry;
            entry.table = GameBase::ShortTypeName(typeid(S));
            entry.field = name;
            entry.name = entry.table + "." + entry.field;
            entry.resPath = S::Resource.ResPath;
            entry.recordType = GameBase::ShortTypeName(typeid(R));
            // The lambdas keep the position instead of a pointer, because `out` may reallocate
            // while it grows and is moved afterwards. They call AllTableLists only when run, after
            // the static vector is complete.
            const size_t index = out.size();
            entry.exportList = [index](const std::filesystem::path& xlsx) {
                return ExportList<S, R>(AllTableLists()[index], xlsx);
            };
            entry.importList = [index](const std::filesystem::path& xlsx) {
                return ImportList<S, R>(AllTableLists()[index], xlsx);
            };
            out.push_back(std::move(entry));
        }
    }
};

// VisitFields needs an object, but only the field names and types are used, so a default-built
// table will do.
template <class S> void FindListsOf(std::vector<TableList>& out) {
    S blank;
    ListFinder<S> finder{out};
    blank.VisitFields(finder);
}

template <class... S> std::vector<TableList> FindLists() {
    std::vector<TableList> out;
    (FindListsOf<S>(out), ...);
    return out;
}

} // namespace

const std::vector<TableList>& AllTableLists() {
    // Built on the first call and never changed, so the pointers FindTableList returns stay valid.
    // A new table type must be added here for its lists to appear.
    static const std::vector<TableList> lists =
        FindLists<AudioSetting, BuffSetting, BulletSetting, CarSetting, EnemySetting, GameItemSetting,
                  GameSetting, GuideSetting, ItemSetting, LevelSetting, LevelUpSetting, ObstacleSetting,
                  PathSetting, PlayerLevelSetting, ShootSetting, SkillSetting, SkinSetting, TeamPosSetting,
                  TurretSetting, VFXSetting, WaveSetting, WingmanSetting>();
    return lists;
}

const TableList* FindTableList(std::string_view name) {
    for (auto& entry : AllTableLists())
        if (entry.name == name) return &entry;
    return nullptr;
}

void UseAssets(const std::filesystem::path& dir) {
    static bool registered = false;
    if (!registered) {
        Varkoss::RegisterDataTypes();
        registered = true;
    }
    Engine::Resources::SetRoot(dir);
}

} // namespace Varkoss::Tools
