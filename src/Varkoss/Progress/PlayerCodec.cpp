/*
 * Converts a Player to and from an object graph, which is carried as a binary stream or as text,
 * and to and from JSON. Each direction is a visitor passed to Player::VisitFields, which calls it
 * once per saved field with the field's name; the field's type selects the overload. Both readers
 * fill a default-made Player, so an absent field keeps its default, and the first bad field makes
 * the whole result null. Builder and reader use the same type and member names, so a rename on one
 * side must be matched on the other.
 */
#include "Varkoss/Progress/PlayerCodec.h"

#include "GameBase/Util/NrbfList.h"
#include "GameBase/Util/NrbfReader.h"
#include "GameBase/Util/NrbfTypeName.h"
#include "GameBase/Util/NrbfWriter.h"
#include "GameBase/Util/SerializeUtil.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace Varkoss {

using GameBase::EventValue;
using GameBase::Util::NrbfClassInfo;
using GameBase::Util::NrbfGraph;
using GameBase::Util::NrbfList;
using GameBase::Util::NrbfMemberType;
using GameBase::Util::NrbfObject;
using GameBase::Util::NrbfPrimitive;
using GameBase::Util::NrbfTypeName;
using GameBase::Util::NrbfValue;
using IntPairs = std::vector<std::pair<int, int>>;
using NameValue = EventValue<std::optional<std::string>>;

namespace {

// Type names as the reference writer spells them.
const std::string GENERIC_LIST = "System.Collections.Generic.List`1";
// These strings are initialised at run time in the order they are defined, so PAIR_INT and
// GENERIC_LIST must stay above the list names built from them.
const std::string PAIR_INT =
    NrbfTypeName::Generic("System.Collections.Generic.KeyValuePair`2",
                          {NrbfTypeName::System("System.Int32"), NrbfTypeName::System("System.Int32")});
const std::string EVENT_INT =
    NrbfTypeName::Generic("GameBase.EventValue`1", {NrbfTypeName::System("System.Int32")});
const std::string EVENT_STRING =
    NrbfTypeName::Generic("GameBase.EventValue`1", {NrbfTypeName::System("System.String")});
const std::string LIST_INT = NrbfTypeName::Generic(GENERIC_LIST, {NrbfTypeName::System("System.Int32")});
const std::string LIST_PAIR = NrbfTypeName::Generic(GENERIC_LIST, {NrbfTypeName::System(PAIR_INT)});
const std::string PLAYER = "Varkoss.Player";
const std::string ITEM = "Varkoss.SavedItemData";
const std::string LIST_ITEM =
    NrbfTypeName::Generic(GENERIC_LIST, {NrbfTypeName::Qualified(ITEM, PlayerCodec::LIBRARY_NAME)});

// The same names with library qualifications stripped: what a reader compares.
constexpr const char* STRIPPED_EVENT_INT = "GameBase.EventValue`1[[System.Int32]]";
constexpr const char* STRIPPED_EVENT_STRING = "GameBase.EventValue`1[[System.String]]";
constexpr const char* STRIPPED_LIST_INT = "System.Collections.Generic.List`1[[System.Int32]]";
constexpr const char* STRIPPED_PAIR_INT =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32],[System.Int32]]";
// Has to equal, character for character, what NrbfTypeName::Strip makes of LIST_PAIR, since
// HasType compares whole strings.
constexpr const char* STRIPPED_LIST_PAIR = "System.Collections.Generic.List`1[[System.Collections.Generic."
                                           "KeyValuePair`2[[System.Int32],[System.Int32]]]]";
constexpr const char* STRIPPED_LIST_ITEM = "System.Collections.Generic.List`1[[Varkoss.SavedItemData]]";

NrbfMemberType Int32Type() {
    return NrbfMemberType::Primitive(NrbfPrimitive::Int32);
}

// ---------------------------------------------------------------- Player -> graph

class GraphBuilder {
public:
    // Objects and layouts are created in the caller's graph, which must outlive the builder.
    explicit GraphBuilder(NrbfGraph& graph) : m_graph(graph) {}

    // An observable int is stored as an object of its own with one member, Value. The layout is
    // made for the first such field and reused, so level, exp, gold and the other four share one.
    void operator()(const char* name, const EventValue<int>& field) {
        NrbfObject* holder = m_graph.NewObject(Layout(m_eventInt, [] {
            NrbfClassInfo layout{EVENT_INT, PlayerCodec::LIBRARY_NAME, {}, {}, false};
            layout.AddMember("Value", Int32Type());
            return layout;
        }));
        holder->SetMember("Value", static_cast<std::int32_t>(field.Value()));
        Add(name, NrbfMemberType::Class(EVENT_INT, PlayerCodec::LIBRARY_NAME), holder);
    }
    void operator()(const char* name, const NameValue& field) {
        NrbfObject* holder = m_graph.NewObject(Layout(m_eventString, [] {
            NrbfClassInfo layout{EVENT_STRING, PlayerCodec::LIBRARY_NAME, {}, {}, false};
            layout.AddMember("Value", NrbfMemberType::String());
            return layout;
        }));
        // A nullopt name leaves Value unset, while an empty name is stored as an empty string;
        // this keeps the two apart when read back.
        if (field.Value()) holder->SetMember("Value", m_graph.NewString(*field.Value()));
        Add(name, NrbfMemberType::Class(EVENT_STRING, PlayerCodec::LIBRARY_NAME), holder);
    }
    // Plain numbers and flags sit directly in the root object, without a holder. A Player field of
    // a new type needs an overload in each visitor of this file.
    void operator()(const char* name, const int& field) {
        Add(name, Int32Type(), static_cast<std::int32_t>(field));
    }
    void operator()(const char* name, const float& field) {
        Add(name, NrbfMemberType::Primitive(NrbfPrimitive::Single), field);
    }
    void operator()(const char* name, const bool& field) {
        Add(name, NrbfMemberType::Primitive(NrbfPrimitive::Boolean), field);
    }
    void operator()(const char* name, const std::vector<int>& field) {
        const NrbfMemberType element = Int32Type();
        NrbfObject* items = Items(field.size(), element, m_emptyInts);
        // The array may have more slots than the field has entries, so the loop runs over the
        // slots and writes 0 past the end. If 5 turrets got an array of 8, slots 5 to 7 would hold
        // 0.
        for (size_t i = 0; i < items->Values().size(); ++i)
            items->Values()[i] = static_cast<std::int32_t>(i < field.size() ? field[i] : 0);
        const NrbfClassInfo* layout = Layout(m_listInt, [] {
            return NrbfList::Layout(LIST_INT, NrbfMemberType::PrimitiveArray(NrbfPrimitive::Int32));
        });
        // The true entry count is passed beside the array, because the array's length alone may
        // include spare slots.
        Add(name, NrbfMemberType::SystemClass(LIST_INT), NrbfList::New(m_graph, layout, items, field.size()));
    }
    void operator()(const char* name, const IntPairs& field) {
        const NrbfClassInfo* pair = Layout(m_pairInt, [] {
            NrbfClassInfo layout{PAIR_INT, {}, {}, {}, true};
            layout.AddMember("key", Int32Type());
            layout.AddMember("value", Int32Type());
            return layout;
        });
        // Slots past the size hold default pairs (0, 0), as the backing array does.
        NrbfObject* items = Items(field.size(), NrbfMemberType::SystemClass(PAIR_INT), m_emptyPairs);
        // Every slot gets an entry object of its own, spare ones too, since a KeyValuePair is a
        // value type and cannot be null.
        for (size_t i = 0; i < items->Values().size(); ++i) {
            NrbfObject* entry = m_graph.NewObject(pair);
            entry->SetMember("key", static_cast<std::int32_t>(i < field.size() ? field[i].first : 0));
            entry->SetMember("value", static_cast<std::int32_t>(i < field.size() ? field[i].second : 0));
            items->Values()[i] = entry;
        }
        const NrbfClassInfo* layout = Layout(m_listPair, [] {
            return NrbfList::Layout(LIST_PAIR, NrbfMemberType::SystemClass(PAIR_INT + "[]"));
        });
        Add(name, NrbfMemberType::SystemClass(LIST_PAIR),
            NrbfList::New(m_graph, layout, items, field.size()));
    }
    void operator()(const char* name, const std::vector<SavedItemData>& field) {
        const NrbfClassInfo* item = Layout(m_item, [] {
            NrbfClassInfo layout{ITEM, PlayerCodec::LIBRARY_NAME, {}, {}, false};
            layout.AddMember("id", Int32Type());
            layout.AddMember("num", Int32Type());
            return layout;
        });
        // Slots past the size stay null.
        NrbfObject* items =
            Items(field.size(), NrbfMemberType::Class(ITEM, PlayerCodec::LIBRARY_NAME), m_emptyItems);
        // Runs over the entries rather than the slots, unlike the pair list: SavedItemData is
        // stored as a class instance, for which null is a legal slot value.
        for (size_t i = 0; i < field.size(); ++i) {
            NrbfObject* entry = m_graph.NewObject(item);
            entry->SetMember("id", static_cast<std::int32_t>(field[i].id));
            entry->SetMember("num", static_cast<std::int32_t>(field[i].num));
            items->Values()[i] = entry;
        }
        const NrbfClassInfo* layout = Layout(m_listItem, [] {
            return NrbfList::Layout(LIST_ITEM, NrbfMemberType::Class(ITEM + "[]", PlayerCodec::LIBRARY_NAME));
        });
        Add(name, NrbfMemberType::SystemClass(LIST_ITEM),
            NrbfList::New(m_graph, layout, items, field.size()));
    }

    // To be called once, after the last field: the root's layout is complete only then, and both
    // the layout and the values are moved out.
    NrbfObject* Finish() {
        NrbfObject* root = m_graph.NewObject(m_graph.AddClass(std::move(m_player)));
        root->Values() = std::move(m_values);
        return root;
    }

private:
    // Adds the member and its value together, so that position i in the layout always belongs to
    // position i in m_values. Finish relies on this when it moves the values in as one block.
    void Add(const char* name, NrbfMemberType type, NrbfValue value) {
        m_player.AddMember(name, std::move(type));
        m_values.push_back(value);
    }

    // The cached pointer is taken by reference, so the first call fills the builder's member and
    // later calls skip make. This way each layout is added to the graph once, however many fields
    // use it.
    template <class Make> const NrbfClassInfo* Layout(const NrbfClassInfo*& cached, Make make) {
        if (!cached) cached = m_graph.AddClass(make());
        return cached;
    }

    // A new List<T> points at one shared empty array until its first Add.
    NrbfObject* Items(size_t count, const NrbfMemberType& element, NrbfObject*& sharedEmpty) {
        // A new profile has no owned turrets or skills, so both of those lists refer to the one
        // array kept in m_emptyPairs. The shared array is made only when the first empty list of
        // its element type turns up.
        if (count == 0) {
            if (!sharedEmpty) sharedEmpty = m_graph.NewArray(element, 0);
            return sharedEmpty;
        }
        return m_graph.NewArray(element, NrbfList::CapacityAfterAdds(count));
    }

    NrbfGraph& m_graph;
    NrbfClassInfo m_player{PLAYER, PlayerCodec::LIBRARY_NAME, {}, {}, false};
    // Values of the root object, held back here until Finish because the root cannot be created
    // before its layout is known.
    std::vector<NrbfValue> m_values;
    // Layouts already added to the graph; null until the first field that needs one.
    const NrbfClassInfo* m_eventInt = nullptr;
    const NrbfClassInfo* m_eventString = nullptr;
    const NrbfClassInfo* m_listInt = nullptr;
    const NrbfClassInfo* m_listPair = nullptr;
    const NrbfClassInfo* m_pairInt = nullptr;
    const NrbfClassInfo* m_listItem = nullptr;
    const NrbfClassInfo* m_item = nullptr;
    NrbfObject* m_emptyInts = nullptr;
    NrbfObject* m_emptyPairs = nullptr;
    NrbfObject* m_emptyItems = nullptr;
};

// ---------------------------------------------------------------- graph -> Player

bool HasType(const NrbfObject& object, const char* stripped) {
    // Tested first, so that the class name is looked up for class instances only.
    if (object.IsArray()) return false;
    // Names are compared without their library qualifications, so a type matches whichever library
    // its stream names. A name that Strip gives no result for matches nothing.
    const auto name = NrbfTypeName::Strip(object.Class()->name);
    return name && *name == stripped;
}

// The object a value refers to when it is a class instance of that type, else null.
const NrbfObject* ObjectOfType(const NrbfValue& value, const char* stripped) {
    const auto* object = std::get_if<NrbfObject*>(&value);
    return object && HasType(**object, stripped) ? *object : nullptr;
}

// Null covers both a missing member and one holding another type, so callers need a single test.
const std::int32_t* IntMember(const NrbfObject& object, const char* name) {
    const NrbfValue* value = object.Member(name);
    return value ? std::get_if<std::int32_t>(value) : nullptr;
}

// Fills a Player's fields from the root object, looking members up by name, so their order in the
// stream does not matter. A wrong type sets m_ok to false, after which Present returns null and
// the remaining fields are passed over. The Player may then be half filled, so the caller must
// check Ok before using it.
class GraphReader {
public:
    explicit GraphReader(const NrbfObject& root) : m_root(root) {}
    bool Ok() const { return m_ok; }

    void operator()(const char* name, EventValue<int>& field) {
        const NrbfValue* value = Holder(name);
        if (!value) return;
        const NrbfObject* holder = ObjectOfType(*value, STRIPPED_EVENT_INT);
        const std::int32_t* number = holder ? IntMember(*holder, "Value") : nullptr;
        // Reached only when a holder is present, so a holder of another type, or one without an
        // int Value, is an error and not a reason to keep the default.
        if (!number) return Bad();
        field.SetValue(*number);
    }
    void operator()(const char* name, NameValue& field) {
        const NrbfValue* value = Holder(name);
        if (!value) return;
        const NrbfObject* holder = ObjectOfType(*value, STRIPPED_EVENT_STRING);
        const NrbfValue* text = holder ? holder->Member("Value") : nullptr;
        // Value being absent is an error; Value being present but null is a legal name and is
        // handled next.
        if (!text) return Bad();
        if (GameBase::Util::IsNull(*text)) {
            field.SetValue(std::nullopt);
        } else if (const auto* str = std::get_if<const std::string*>(text)) {
            field.SetValue(**str);
        } else {
            Bad();
        }
    }
    // The stored type must match exactly. An int32 found for a float field fails the read and is
    // not converted.
    void operator()(const char* name, int& field) { Primitive<std::int32_t>(name, field); }
    void operator()(const char* name, float& field) { Primitive<float>(name, field); }
    void operator()(const char* name, bool& field) { Primitive<bool>(name, field); }

    void operator()(const char* name, std::vector<int>& field) {
        const auto entries = List(name, STRIPPED_LIST_INT, field);
        if (!entries) return;
        // List has already cleared the field, so these entries replace the defaults. With the
        // default turrets {1, 0, 0, 0, 0} left in place, five loaded ones would make ten.
        for (const NrbfValue& entry : *entries) {
            const auto* number = std::get_if<std::int32_t>(&entry);
            if (!number) return Bad();
            field.push_back(*number);
        }
    }
    void operator()(const char* name, IntPairs& field) {
        const auto entries = List(name, STRIPPED_LIST_PAIR, field);
        if (!entries) return;
        for (const NrbfValue& entry : *entries) {
            const NrbfObject* pair = ObjectOfType(entry, STRIPPED_PAIR_INT);
            const std::int32_t* key = pair ? IntMember(*pair, "key") : nullptr;
            const std::int32_t* value = pair ? IntMember(*pair, "value") : nullptr;
            // A pair lacking either half fails the whole profile; it is not skipped.
            if (!key || !value) return Bad();
            field.emplace_back(*key, *value);
        }
    }
    void operator()(const char* name, std::vector<SavedItemData>& field) {
        const auto entries = List(name, STRIPPED_LIST_ITEM, field);
        if (!entries) return;
        for (const NrbfValue& entry : *entries) {
            // A null entry carries nothing to keep.
            if (GameBase::Util::IsNull(entry)) continue;
            const NrbfObject* item = ObjectOfType(entry, "Varkoss.SavedItemData");
            const std::int32_t* id = item ? IntMember(*item, "id") : nullptr;
            const std::int32_t* num = item ? IntMember(*item, "num") : nullptr;
            // Null entries were passed over above, so whatever gets here must be a complete item.
            if (!id || !num) return Bad();
            field.push_back({*id, *num});
        }
    }

private:
    // The member's value, or null when the stream lacks it (the field keeps its default)
    // or an earlier field already failed.
    const NrbfValue* Present(const char* name) const { return m_ok ? m_root.Member(name) : nullptr; }
    // An observable value's holder; a null holder (never written by the game) keeps the default.
    const NrbfValue* Holder(const char* name) const {
        const NrbfValue* value = Present(name);
        return value && !GameBase::Util::IsNull(*value) ? value : nullptr;
    }

    template <class Stored, class Field> void Primitive(const char* name, Field& field) {
        const NrbfValue* value = Present(name);
        if (!value) return;
        // Asks for the exact stored alternative and gets null for any other, a null value
        // included.
        const auto* stored = std::get_if<Stored>(value);
        if (!stored) return Bad();
        field = *stored;
    }

    // The entries of a list member; the field is cleared first. A null list reads as empty.
    template <class Field>
    std::optional<std::span<const NrbfValue>> List(const char* name, const char* stripped, Field& field) {
        const NrbfValue* value = Present(name);
        if (!value) return std::nullopt;
        // Comes after the test for absence: a missing list keeps its default, such as car 1 at
        // level 1, whereas a list that is present, even null or empty, replaces it.
        field.clear();
        // Returns nothing without calling Bad, so the caller stops with an empty field and the
        // read still counts as good.
        if (GameBase::Util::IsNull(*value)) return std::nullopt;
        const NrbfObject* list = ObjectOfType(*value, stripped);
        auto entries = list ? NrbfList::Entries(*list) : std::nullopt;
        // Covers a value of the wrong type as well as a list that Entries gives no result for.
        if (!entries) Bad();
        return entries;
    }

    void Bad() { m_ok = false; }

    const NrbfObject& m_root;
    // Once false it stays false; no later field can set it back.
    bool m_ok = true;
};

// ---------------------------------------------------------------- Player <-> JSON

// The shortest decimal that reads back as this single, held as the double of that decimal,
// so the dump shows 0.3 rather than 0.30000001192092896.
double ShortestDouble(float value) {
    // Infinities and NaN have no shortest decimal to look for, so they are passed on unchanged.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[64];
    // Formatting the float itself gives the fewest digits that still identify it: 0.1f prints as
    // 0.1, and parsing that as a double gives 0.1. Widening 0.1f directly would give
    // 0.10000000149011612.
    const auto printed = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, printed.ptr, shortest);
    return shortest;
}

// Collects the fields into an ordered object, which keeps insertion order, so the dump lists them
// in saved order.
class JsonBuilder {
public:
    nlohmann::ordered_json json = nlohmann::ordered_json::object();

    void operator()(const char* name, const EventValue<int>& field) { json[name] = field.Value(); }
    void operator()(const char* name, const NameValue& field) {
        // A nullopt name becomes JSON null and an empty one becomes "", the same distinction that
        // JsonReader makes.
        json[name] = field.Value() ? nlohmann::ordered_json(*field.Value()) : nlohmann::ordered_json(nullptr);
    }
    void operator()(const char* name, const int& field) { json[name] = field; }
    void operator()(const char* name, const float& field) { json[name] = ShortestDouble(field); }
    void operator()(const char* name, const bool& field) { json[name] = field; }
    void operator()(const char* name, const std::vector<int>& field) { json[name] = field; }
    void operator()(const char* name, const IntPairs& field) {
        // Set to an array up front, so a list without entries shows as [] and not as null. Each
        // entry becomes a two-element array: car 1 at level 1 gives [[1,1]].
        auto& list = json[name] = nlohmann::ordered_json::array();
        for (const auto& [key, value] : field)
            list.push_back({key, value});
    }
    void operator()(const char* name, const std::vector<SavedItemData>& field) {
        auto& list = json[name] = nlohmann::ordered_json::array();
        for (const auto& item : field)
            list.push_back({item.id, item.num});
    }
};

// Visitor that gathers the field names and ignores the values. FromJson uses it to recognise keys
// that belong to no field.
struct FieldNames {
    std::set<std::string> names;
    template <class T> void operator()(const char* name, const T&) { names.insert(name); }
};

// Fills a Player's fields from a JSON object and remembers the first problem as text. That text
// doubles as the failure flag: once it is set, Present returns null and the remaining fields are
// left alone.
class JsonReader {
public:
    explicit JsonReader(const nlohmann::json& json) : m_json(json) {}
    const std::string& Error() const { return m_error; }

    void operator()(const char* name, EventValue<int>& field) {
        int value = 0;
        if (const auto* json = Present(name); json && Int(*json, name, value)) {
            // The only observable int with a lower bound of its own; 0 or -3 is refused here,
            // while the others accept the full 32-bit range.
            if (std::string_view(name) == "level" && value < 1) return Stop(name, "the level starts at 1");
            field.SetValue(value);
        }
    }
    void operator()(const char* name, NameValue& field) {
        const auto* json = Present(name);
        if (!json) return;
        // Null is a legal name, so it is accepted before the test for a string.
        if (json->is_null()) return field.SetValue(std::nullopt);
        if (!json->is_string()) return Stop(name, "expected a string or null");
        field.SetValue(json->get<std::string>());
    }
    void operator()(const char* name, int& field) {
        // Int writes to the field only on success, so a refused number leaves the default in
        // place.
        if (const auto* json = Present(name)) Int(*json, name, field);
    }
    void operator()(const char* name, float& field) {
        const auto* json = Present(name);
        if (!json) return;
        if (!json->is_number()) return Stop(name, "expected a number");
        const double value = json->get<double>();
        // Tested as a double before the cast, because converting a value beyond the float range is
        // undefined behaviour. 1e39 is refused here.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            return Stop(name, "is outside the single-precision range");
        const std::string_view field_name(name);
        // Also compared as a double: 1.00000001 is refused, although it would round to 1.0f after
        // the cast.
        if ((field_name == "AEVolume" || field_name == "BGMVolume") && (value < 0 || value > 1))
            return Stop(name, "a volume lies between 0 and 1");
        field = static_cast<float>(value);
    }
    void operator()(const char* name, bool& field) {
        const auto* json = Present(name);
        if (!json) return;
        if (!json->is_boolean()) return Stop(name, "expected true or false");
        field = json->get<bool>();
    }
    void operator()(const char* name, std::vector<int>& field) {
        const auto* json = Array(name);
        if (!json) return;
        // Gathered separately and moved in at the end, so a bad entry halfway leaves the field
        // untouched. An empty array is accepted and empties the field.
        std::vector<int> values;
        for (size_t i = 0; i < json->size(); ++i) {
            int value = 0;
            if (!Int((*json)[i], Indexed(name, i), value)) return;
            values.push_back(value);
        }
        field = std::move(values);
    }
    void operator()(const char* name, IntPairs& field) {
        std::vector<std::pair<int, int>> pairs;
        // The shape text serves the error message only; both kinds of list are parsed alike as
        // pairs of integers.
        if (Pairs(name, "[key, value]", pairs)) field = std::move(pairs);
    }
    void operator()(const char* name, std::vector<SavedItemData>& field) {
        std::vector<std::pair<int, int>> pairs;
        if (!Pairs(name, "[id, num]", pairs)) return;
        // Cleared only after all pairs have parsed, so the bag is replaced as a whole or not at
        // all.
        field.clear();
        for (const auto& [id, num] : pairs)
            field.push_back({id, num});
    }

private:
    const nlohmann::json* Present(const char* name) const {
        // Every overload gets its value through here, directly or by way of Array, which is how
        // one error stops the rest.
        if (!m_error.empty()) return nullptr;
        const auto it = m_json.find(name);
        return it == m_json.end() ? nullptr : &*it;
    }

    const nlohmann::json* Array(const char* name) {
        const auto* json = Present(name);
        // An absent field returns null without an error, and a field of the wrong kind returns
        // null with one. Callers simply stop in both cases.
        if (json && !json->is_array()) {
            Fail(name, "expected an array");
            return nullptr;
        }
        return json;
    }

    // Appends to out, so callers pass an empty vector. False means an absent field or an error,
    // and out may then hold the pairs read before the bad one.
    bool Pairs(const char* name, const char* shape, std::vector<std::pair<int, int>>& out) {
        const auto* json = Array(name);
        if (!json) return false;
        for (size_t i = 0; i < json->size(); ++i) {
            const auto& entry = (*json)[i];
            const std::string where = Indexed(name, i);
            if (!entry.is_array() || entry.size() != 2) {
                Fail(where, std::string("expected ") + shape);
                return false;
            }
            int first = 0, second = 0;
            // The second half is not looked at if the first fails. For ownedCarList given as
            // [[1,"x"]] the message reads "ownedCarList[0][1]: expected an integer".
            if (!Int(entry[0], Indexed(where, 0), first) || !Int(entry[1], Indexed(where, 1), second))
                return false;
            out.emplace_back(first, second);
        }
        return true;
    }

    bool Int(const nlohmann::json& json, const std::string& where, int& out) {
        // Must come before the signed test, because is_number_integer is true for unsigned numbers
        // too. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return Fail(where, std::to_string(value) + " is outside the 32-bit integer range");
            out = static_cast<int>(value);
            return true;
        }
        // Left for signed values, such as the negative numbers of a parsed text; both ends are
        // checked because a value built in code may be a large positive one.
        if (json.is_number_integer()) {
            const auto value = json.get<std::int64_t>();
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return Fail(where, std::to_string(value) + " is outside the 32-bit integer range");
            out = static_cast<int>(value);
            return true;
        }
        // Fractions end up here, and so does 3.0, which the JSON library holds as a floating-point
        // number.
        return Fail(where, "expected an integer");
    }

    // Extends a path by one index; applied twice it gives names such as itemList[2][0].
    static std::string Indexed(const std::string& where, size_t index) {
        return where + "[" + std::to_string(index) + "]";
    }

    bool Fail(const std::string& where, const std::string& why) {
        // Keeps the first message, which names the earliest bad field in saved order. The ": "
        // makes the text non-empty in every case, as the failure test requires.
        if (m_error.empty()) m_error = where + ": " + why;
        // Returns false so that functions returning bool can record the error and leave in one
        // statement.
        return false;
    }
    // Fail without a result, for the overloads that return void.
    void Stop(const std::string& where, const std::string& why) { Fail(where, why); }

    // A reference, so the JSON value must outlive the reader.
    const nlohmann::json& m_json;
    std::string m_error;
};

} // namespace

// Visits the fields first and sets the root last, since Finish needs the complete set of members.
NrbfGraph PlayerCodec::ToGraph(const Player& player) {
    NrbfGraph graph;
    GraphBuilder builder(graph);
    player.VisitFields(builder);
    graph.SetRoot(builder.Finish());
    return graph;
}

std::unique_ptr<Player> PlayerCodec::FromGraph(const NrbfGraph* graph) {
    // A null graph is accepted and gives null, so FromStream and FromText can pass on a failed
    // read without testing for it.
    if (!graph || !graph->Root() || !HasType(*graph->Root(), "Varkoss.Player")) return nullptr;
    auto player = std::make_unique<Player>();
    GraphReader reader(*graph->Root());
    player->VisitFields(reader);
    // Drops the half-filled Player, so callers get a complete profile or null.
    if (!reader.Ok()) return nullptr;
    return player;
}

std::vector<std::uint8_t> PlayerCodec::ToStream(const Player& player) {
    return GameBase::Util::NrbfWriter::Write(ToGraph(player));
}

std::unique_ptr<Player> PlayerCodec::FromStream(std::span<const std::uint8_t> stream) {
    const auto graph = GameBase::Util::NrbfReader::Read(stream);
    return FromGraph(graph.get());
}

std::string PlayerCodec::ToText(const Player& player) {
    return GameBase::Util::SerializeUtil::ToText(ToGraph(player));
}

std::unique_ptr<Player> PlayerCodec::FromText(std::string_view text) {
    const auto graph = GameBase::Util::SerializeUtil::FromText(text);
    return FromGraph(graph.get());
}

nlohmann::ordered_json PlayerCodec::ToJson(const Player& player) {
    JsonBuilder builder;
    player.VisitFields(builder);
    // A member of a local object is not moved on return by itself; without the move the whole JSON
    // tree would be copied.
    return std::move(builder.json);
}

// On failure returns null with the reason in error; on success error is empty, whatever it held
// before.
std::unique_ptr<Player> PlayerCodec::FromJson(const nlohmann::json& json, std::string& error) {
    error.clear();
    if (!json.is_object()) {
        error = "a profile is a JSON object of its fields";
        return nullptr;
    }
    // The names come from visiting a temporary Player, so a field added to Player::Visit is
    // recognised here with no list to maintain.
    FieldNames known;
    Player().VisitFields(known);
    // All keys are checked before any value is read, so a misspelt name is reported and not
    // silently replaced by the field's default. The keys come in sorted order, so with several
    // unknown ones the alphabetically first is named.
    for (const auto& [key, value] : json.items())
        if (!known.names.count(key)) {
            error = "unknown field \"" + key + "\"";
            return nullptr;
        }
    // A partial object is enough: {"gold":50} gives a new profile with 50 gold and defaults
    // elsewhere.
    auto player = std::make_unique<Player>();
    JsonReader reader(json);
    player->VisitFields(reader);
    if (!reader.Error().empty()) {
        error = reader.Error();
        return nullptr;
    }
    return player;
}

std::unique_ptr<Player> PlayerCodec::FromJsonText(std::string_view text, std::string& error) {
    // The last argument turns exceptions off; bad text then comes back as a discarded value, which
    // has to be tested before use.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    return FromJson(json, error);
}

} // namespace Varkoss
