/*
 * Checks PlayerCodec, which carries a Player to and from text, a binary stream, an object graph
 * and JSON. Stored reference profiles pin the exact bytes, Rich() supplies extreme values for
 * round trips, and damaged streams, edited graphs and a stream in a foreign layout show what
 * decoding refuses and what it tolerates. The saved text is Base64 over the complemented stream,
 * so a test enters at the text, stream or graph level according to the layer it wants to stress.
 * Profiles are compared with SameValues, and against stored JSON through AsJson.
 */
#include "Varkoss/Progress/PlayerCodec.h"
#include "GameBase/Util/Base64.h"
#include "GameBase/Util/NrbfGraph.h"
#include "GameBase/Util/NrbfReader.h"
#include "GameBase/Util/NrbfRecordWriter.h"
#include "GameBase/Util/NrbfTypeName.h"
#include "GameBase/Util/SerializeUtil.h"
#include "TestData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

using namespace GameBase::Util;
using Varkoss::Player;
using Varkoss::PlayerCodec;

namespace {

// Binary mode keeps line ends as they are on disk, and istreambuf_iterator keeps whitespace bytes,
// which a formatted read would skip. Both matter because the results are compared byte for byte.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// No trimming takes place, so a reference .txt must end exactly where the encoded text ends: a
// trailing newline in the file would break the equality checks.
std::string ReadText(const std::filesystem::path& path) {
    auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The parser throws on malformed or empty input, so a missing file ends the calling test with an
// exception.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    return nlohmann::json::parse(ReadText(path));
}

// Compared as parsed JSON: numbers by value, so 1 and 1.0 agree, and 0.3 is the float's shortest text.
nlohmann::json AsJson(const Player& player) {
    // Dumping and parsing again yields a plain nlohmann::json, the same type ReadJson gives, with
    // its numbers taken from text on both sides.
    return nlohmann::json::parse(PlayerCodec::ToJson(player).dump());
}

// No two integer fields hold the same value, so fields swapped by the codec show up as a mismatch.
// The name mixes characters of one, two, three and four UTF-8 bytes, and the lists range from
// empty to 300 entries.
Player Rich() {
    Player p;
    p.level.SetValue(42);
    p.playerName.SetValue(std::string("Ωmega 玩家 🚗"));
    p.exp.SetValue(-1);
    p.gold.SetValue(2147483647);
    // Spells INT_MIN. 2147483648 does not fit an int, so writing it with a minus in front would
    // give a constant of a wider type.
    p.diamond.SetValue(-2147483647 - 1);
    p.engineModule.SetValue(3);
    p.armingModule.SetValue(4);
    p.toolCase.SetValue(5);
    p.lastLoginTime = 6;
    p.signCount = 7;
    p.lastSignDay = 8;
    p.maxCompletedLevel = 9;
    p.maxCompletedWave = 10;
    p.totalCollectedToolBox = 11;
    p.maxKillOneTurn = 12;
    p.recordedLevel = 13;
    p.curGuideIndex = 14;
    p.carType = 15;
    p.turretsType = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    p.skillsType = {};
    // Key and value differ in each pair of these lists, so a codec that swapped the two halves
    // would be caught.
    p.ownedCarList = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    p.ownedTurretList = {{-1, 0}};
    p.ownedSkillList = {};
    // Entry i is {1000 + i, i}, up to {1299, 299}: more entries than a single byte can count.
    for (int i = 0; i < 300; ++i)
        p.itemList.push_back({1000 + i, i});
    p.maxSkillSlot = 2;
    // Negative zero equals 0.0f under ==, so only its sign bit tells whether it survived;
    // EveryFieldSurvives looks at that bit.
    p.controlSensity = -0.0f;
    p.AEVolume = 1e-45f; // the smallest denormal
    p.BGMVolume = 0.3f;
    p.onlyMoveWhenControl = true;
    return p;
}

// Stems of the reference files. Each has a .json, a .txt and a .bin in the profile folder, and the
// three must describe the same profile, since the tests compare them with one another.
const char* const PROFILES[] = {"a-default", "b-rich"};

} // namespace

// ------------------------------------------------------------------ the reference streams

TEST(PlayerCodecReference, SavedValuesDecodeToTheirJson) {
    for (const char* name : PROFILES) {
        SCOPED_TRACE(name);
        const auto dir = TestSupport::TestDataPath("profile");
        const nlohmann::json expected = ReadJson(dir / (std::string(name) + ".json"));

        const auto fromText = PlayerCodec::FromText(ReadText(dir / (std::string(name) + ".txt")));
        // ASSERT, because the result is dereferenced next. A failure also leaves the loop, so the
        // profiles after it are not tried.
        ASSERT_TRUE(fromText);
        EXPECT_EQ(AsJson(*fromText), expected);

        const auto fromStream = PlayerCodec::FromStream(ReadBytes(dir / (std::string(name) + ".bin")));
        ASSERT_TRUE(fromStream);
        // The text result has already been held against the JSON, so this comparison ties the
        // stream entry point to the same expected values.
        EXPECT_TRUE(fromStream->SameValues(*fromText));
    }
}

// Runs the other way, from JSON to bytes. Equality is exact here, so a change in record order,
// object ids or library name fails even if the output would still decode to the same profile.
TEST(PlayerCodecReference, ProfileFromJsonEncodesAsTheReferenceWriterDid) {
    for (const char* name : PROFILES) {
        SCOPED_TRACE(name);
        const auto dir = TestSupport::TestDataPath("profile");
        std::string error;
        const auto player = PlayerCodec::FromJson(ReadJson(dir / (std::string(name) + ".json")), error);
        ASSERT_TRUE(player) << error;

        EXPECT_EQ(PlayerCodec::ToStream(*player), ReadBytes(dir / (std::string(name) + ".bin")));
        EXPECT_EQ(PlayerCodec::ToText(*player), ReadText(dir / (std::string(name) + ".txt")));

        const auto back = PlayerCodec::FromText(PlayerCodec::ToText(*player));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->SameValues(*player));
    }
}

// Three sources have to agree on one stream: a default-constructed Player, CreateDefault with car,
// turret and skill 1, and the reference file. Changing a default in only one of them fails here.
TEST(PlayerCodecReference, DefaultProfileIsTheReferenceDefault) {
    const auto dir = TestSupport::TestDataPath("profile");
    EXPECT_EQ(PlayerCodec::ToStream(Player()), ReadBytes(dir / "a-default.bin"));
    EXPECT_EQ(PlayerCodec::ToStream(Player::CreateDefault(1, 1, 1)), ReadBytes(dir / "a-default.bin"));
}

// ------------------------------------------------------------------ round trips

TEST(PlayerCodecRoundTrip, EveryFieldSurvives) {
    const Player rich = Rich();
    const auto back = PlayerCodec::FromText(PlayerCodec::ToText(rich));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->SameValues(rich));
    // Overlaps with SameValues, but a failure here prints both profiles, where the line above can
    // only say false.
    EXPECT_EQ(AsJson(*back), AsJson(rich));
    EXPECT_TRUE(std::signbit(back->controlSensity));
}

// A null name and an empty one are different values, and comparing optionals keeps them apart. The
// 200-character name needs two length bytes because one carries only seven bits: 200 is 72 + 1 *
// 128, written as C8 01.
TEST(PlayerCodecRoundTrip, PlayerNames) {
    const std::optional<std::string> names[] = {
        std::nullopt,
        std::string(),
        std::string("Player"),
        std::string("名字值🚗"),
        std::string(200, 'x'), // a two-byte length prefix
        std::string("tab\tnew\nline\"quote"),
    };
    for (const auto& name : names) {
        // A null name has no text of its own, so the trace shows a placeholder for it.
        SCOPED_TRACE(name.value_or("<null>"));
        Player player;
        player.playerName.SetValue(name);
        const auto back = PlayerCodec::FromText(PlayerCodec::ToText(player));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->playerName.Value(), name);
        EXPECT_TRUE(back->SameValues(player));
    }
}

// Looks for a run of 12 bytes instead of comparing the whole stream: the length 5 and the letters
// of the member name, the type byte, the four-byte library id and the null record. Finding them
// side by side shows that null takes the place of the string record directly after the class
// layout. The int holders have type byte 0 in that position and so cannot match.
TEST(PlayerCodecRoundTrip, NullNameIsWrittenAsTheReferenceWriterDoes) {
    Player player;
    player.playerName.SetValue(std::nullopt);
    const auto stream = PlayerCodec::ToStream(player);
    // "Value", type String, library 2, then ObjectNull.
    const std::vector<std::uint8_t> tail = {0x05, 'V', 'a', 'l', 'u', 'e', 0x01, 0x02, 0, 0, 0, 0x0a};
    EXPECT_NE(std::search(stream.begin(), stream.end(), tail.begin(), tail.end()), stream.end());
}

// Listeners are not part of the saved data, and decoding must not leave a binding of its own
// behind. One int holder and the string holder are looked at, one for each kind of value.
TEST(PlayerCodecRoundTrip, DecodedValuesHaveNoListeners) {
    const auto back = PlayerCodec::FromText(PlayerCodec::ToText(Rich()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gold.ListenerCount(), 0u);
    EXPECT_EQ(back->playerName.ListenerCount(), 0u);
}

// ------------------------------------------------------------------ corrupted values

TEST(PlayerCodecCorrupt, UndecodableTextGivesNull) {
    const std::string good = PlayerCodec::ToText(Player());
    std::vector<std::uint8_t> plain = PlayerCodec::ToStream(Player()); // not complemented
    // The cases fail at different stages. Base64 turns three bytes into four characters, so
    // dropping one character breaks a group, while dropping four leaves valid Base64 whose stream
    // lacks its last one to three bytes.
    const std::string cases[] = {
        "",
        "not base64 at all!",
        good.substr(0, good.size() - 1), // not whole quads
        good.substr(0, good.size() - 4), // whole quads, stream cut short
        "A" + good.substr(1),            // first byte changed: not a header
        Base64::Encode(plain),           // the stream without its complement
        Base64::Encode(std::vector<std::uint8_t>(100, 0xff)),
    };
    for (const auto& text : cases) {
        // Shortened so that a failing case does not print a whole encoded profile.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(PlayerCodec::FromText(text));
    }
    // The control: the untouched text still decodes, so the refusals above come from the damage
    // done to it.
    EXPECT_TRUE(PlayerCodec::FromText(good));
}

// The cut runs from 0, an empty stream, to size - 1, where only the closing end record is missing.
// A decoder that stopped reading once it had all the members would accept that last case and fail
// here.
TEST(PlayerCodecCorrupt, StreamCutAtEveryOffsetGivesNull) {
    for (const char* name : PROFILES) {
        const auto stream = ReadBytes(TestSupport::TestDataPath("profile") / (std::string(name) + ".bin"));
        for (size_t cut = 0; cut < stream.size(); ++cut)
            ASSERT_FALSE(PlayerCodec::FromStream(std::span(stream.data(), cut))) << name << " cut at " << cut;
    }
}

// The seed is fixed and mt19937 is fully specified by the standard, so each run feeds the same
// bytes and a failure can be repeated. The first loop uses lengths from 0 to 399 and expects each
// input to be refused.
TEST(PlayerCodecCorrupt, RandomBytesAndMutationsNeverCrash) {
    std::mt19937 random(12345);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes(random() % 400);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        EXPECT_FALSE(PlayerCodec::FromStream(bytes));
    }
    // Flipped bytes in a real stream: whatever still decodes must encode again.
    const auto stream = ReadBytes(TestSupport::TestDataPath("profile") / "b-rich.bin");
    // An empty stream would make the remainder by bytes.size() below a division by zero, so the
    // test has to stop here.
    ASSERT_FALSE(stream.empty());
    for (int i = 0; i < 3000; ++i) {
        auto bytes = stream;
        // Positions may repeat and a new byte may equal the old one, so a round changes at most
        // three bytes and possibly none.
        for (int k = 0; k < 3; ++k)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        // Refusal is not required: a byte changed inside a plain number still leaves a valid
        // profile with another value. What is required is that such a profile encodes, decodes and
        // keeps its values.
        if (const auto player = PlayerCodec::FromStream(bytes)) {
            const auto again = PlayerCodec::FromStream(PlayerCodec::ToStream(*player));
            ASSERT_TRUE(again);
            EXPECT_TRUE(again->SameValues(*player));
        }
    }
}

// The graph is well formed, uses the codec's own library name and has a member that a Player has
// too. Missing members alone would not cause a refusal, so the result rests on the root's type
// name. A null graph must give an empty result and not be dereferenced.
TEST(PlayerCodecCorrupt, AnotherRootTypeIsNotAPlayer) {
    NrbfGraph graph;
    NrbfClassInfo layout{"Varkoss.Enemy", PlayerCodec::LIBRARY_NAME, {}, {}, false};
    layout.AddMember("level", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    NrbfObject* root = graph.NewObject(graph.AddClass(layout));
    root->SetMember("level", std::int32_t{1});
    graph.SetRoot(root);
    EXPECT_FALSE(PlayerCodec::FromGraph(&graph));
    EXPECT_FALSE(PlayerCodec::FromGraph(nullptr));
}

// ------------------------------------------------------------------ other writers

namespace {

// A Player stream laid out unlike our writer: another library name and versions, ids out of
// order, the library record in the middle of the member values, objects before and after the
// references to them, the name given by reference to a string met earlier, a BinaryArray of
// Int32 in place of ArraySinglePrimitive, null runs, members in another order and some missing.
std::vector<std::uint8_t> ForeignPlayerStream() {
    const std::string lib = "Game.Other, Version=2.3.0.0, Culture=neutral, PublicKeyToken=0123456789abcdef";
    const std::string corlib = "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string evInt =
        NrbfTypeName::Generic("GameBase.EventValue`1", {NrbfTypeName::Qualified("System.Int32", corlib)});
    const std::string evString =
        NrbfTypeName::Generic("GameBase.EventValue`1", {NrbfTypeName::Qualified("System.String", corlib)});
    const std::string listInt = NrbfTypeName::Generic("System.Collections.Generic.List`1",
                                                      {NrbfTypeName::Qualified("System.Int32", corlib)});
    const std::string listItem = NrbfTypeName::Generic(
        "System.Collections.Generic.List`1", {NrbfTypeName::Qualified("Varkoss.SavedItemData", lib)});
    // Class records name their library by number, and this map supplies it. The number must match
    // the Library(500, lib) record written below. The mscorlib name appears only inside type
    // arguments and needs no entry.
    const NrbfRecordWriter::LibraryIds libs = {{lib, 500}};

    // The order of the AddMember calls is the order in which the values must follow the class
    // record. Only seven of the profile's fields are declared, which leaves the rest to their
    // defaults.
    NrbfClassInfo player{"Varkoss.Player", lib, {}, {}, false};
    player.AddMember("gold", NrbfMemberType::Class(evInt, lib));
    player.AddMember("level", NrbfMemberType::Class(evInt, lib));
    player.AddMember("playerName", NrbfMemberType::Class(evString, lib));
    player.AddMember("turretsType", NrbfMemberType::SystemClass(listInt));
    player.AddMember("itemList", NrbfMemberType::SystemClass(listItem));
    player.AddMember("BGMVolume", NrbfMemberType::Primitive(NrbfPrimitive::Single));
    player.AddMember("onlyMoveWhenControl", NrbfMemberType::Primitive(NrbfPrimitive::Boolean));
    NrbfClassInfo ev{evInt, lib, {}, {}, false};
    ev.AddMember("Value", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    NrbfClassInfo evs{evString, lib, {}, {}, false};
    evs.AddMember("Value", NrbfMemberType::String());
    // Here _size comes before _items, while the item list below has them the other way round, so
    // the reader has to go by member name and not by position.
    NrbfClassInfo list{listInt, "", {}, {}, false};
    list.AddMember("_size", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    list.AddMember("_items", NrbfMemberType::PrimitiveArray(NrbfPrimitive::Int32));
    list.AddMember("_version", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    NrbfClassInfo items{listItem, "", {}, {}, false};
    items.AddMember("_items", NrbfMemberType::Class("Varkoss.SavedItemData[]", lib));
    items.AddMember("_size", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    items.AddMember("_version", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    // With num before id, the values 4 and 2001 written for object 60 mean id 2001 and num 4.
    // Reading by position would swap them.
    NrbfClassInfo item{"Varkoss.SavedItemData", lib, {}, {}, false};
    item.AddMember("num", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    item.AddMember("id", NrbfMemberType::Primitive(NrbfPrimitive::Int32));

    NrbfRecordWriter w;
    // The root is object 70, though objects 9 and 30 are written before it: it is found by id, not
    // by being first.
    w.Header(70);
    w.String(9, "Nomad"); // a string before anything refers to it
    w.Library(500, lib);
    w.Class(30, ev, libs); // gold's holder, before the root
    w.Int32(250);
    w.Class(70, player, libs);
    // The root's values in declared order: gold 30, level 31, name holder 32, turret list 40, item
    // list 50, then two values written in place. Only 30 has been written by now, so the other
    // four can be resolved only once later records have been read.
    w.Reference(30);
    w.Reference(31);
    w.Reference(32);
    w.Reference(40);
    w.Reference(50);
    w.Single(0.5f);
    w.Boolean(true);
    // Takes over the layout of object 30, so only the value follows. Object 30's full class record
    // must therefore come first.
    w.ClassWithId(31, 30); // level
    w.Int32(9);
    w.Class(32, evs, libs);
    w.Reference(9);
    w.Class(40, list, libs);
    // Size 3, a reference to array 41, then the version. The array has six entries, so 5, 6 and 7
    // count and the three zeros are spare capacity that must not become slots.
    w.Int32(3);
    w.Reference(41);
    w.Int32(77);
    w.BinaryArray(41, 6, NrbfMemberType::Primitive(NrbfPrimitive::Int32), libs);
    for (int v : {5, 6, 7, 0, 0, 0})
        w.Int32(v);
    w.Class(50, items, libs);
    w.Reference(51);
    w.Int32(5);
    w.Int32(5);
    // Eight entries: 1 object + 2 nulls + 2 objects + 3 nulls. The size of 5 covers 60, null,
    // null, 61, 60, and skipping the nulls among them leaves three items.
    w.BinaryArray(51, 8, NrbfMemberType::Class("Varkoss.SavedItemData", lib), libs);
    w.Reference(60);
    w.Nulls(2); // a null entry inside the size, one past it
    w.Reference(61);
    w.Reference(60); // the same item twice
    w.Nulls(3);
    w.Class(60, item, libs);
    w.Int32(4);
    w.Int32(2001);
    w.ClassWithId(61, 60);
    w.Int32(1);
    w.Int32(3002);
    w.End();
    return w.Bytes();
}

} // namespace

TEST(PlayerCodecForeign, ReadsAnotherWritersLayout) {
    std::string error;
    const auto bytes = ForeignPlayerStream();
    // Reading the bare records first makes a mistake in the handmade stream show up with the
    // reader's own message, apart from the mapping onto a Player.
    ASSERT_TRUE(NrbfReader::Read(bytes, &error)) << error;
    const auto player = PlayerCodec::FromStream(bytes);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gold.Value(), 250);
    EXPECT_EQ(player->level.Value(), 9);
    EXPECT_EQ(player->playerName.Value(), std::optional<std::string>("Nomad"));
    EXPECT_EQ(player->turretsType, (std::vector<int>{5, 6, 7}));
    ASSERT_EQ(player->itemList.size(), 3u); // the null entry dropped
    // Object 60 is referenced from two places and comes out as items 0 and 2, each with its full
    // contents.
    EXPECT_EQ(player->itemList[0].id, 2001);
    EXPECT_EQ(player->itemList[0].num, 4);
    EXPECT_EQ(player->itemList[1].id, 3002);
    EXPECT_EQ(player->itemList[2].id, 2001);
    EXPECT_EQ(player->BGMVolume, 0.5f);
    EXPECT_TRUE(player->onlyMoveWhenControl);
    // Members the stream lacks keep the new-profile defaults.
    EXPECT_EQ(player->skillsType, Player().skillsType);
    EXPECT_EQ(player->ownedCarList, Player().ownedCarList);
    EXPECT_EQ(player->AEVolume, 1.0f);
}

// Each case starts from a default graph and changes one member, so the refusal comes from that
// change. One bad member refuses the whole profile; it is not quietly replaced by a default.
TEST(PlayerCodecForeign, MemberOfAWrongTypeRefusesTheProfile) {
    // The name holder as an int holder: a string member where an int is expected.
    NrbfGraph graph = PlayerCodec::ToGraph(Player());
    NrbfObject* root = graph.Root();
    NrbfObject* level = std::get<NrbfObject*>(*root->Member("level"));
    root->SetMember("playerName", level);
    EXPECT_FALSE(PlayerCodec::FromGraph(&graph));

    NrbfGraph other = PlayerCodec::ToGraph(Player());
    other.Root()->SetMember("gold", other.NewString("lots"));
    EXPECT_FALSE(PlayerCodec::FromGraph(&other));

    // A list whose size claims more entries than its array holds.
    NrbfGraph lists = PlayerCodec::ToGraph(Player());
    NrbfObject* turrets = std::get<NrbfObject*>(*lists.Root()->Member("turretsType"));
    // Only the size changes and the array stays as it was, so a decoder that believed the size
    // would read past the array's end.
    turrets->SetMember("_size", std::int32_t{9});
    EXPECT_FALSE(PlayerCodec::FromGraph(&lists));
}

// std::monostate is the graph's null. For a list it means empty, but for a holder it means the
// new-profile value: gold comes back as 0 and not as Rich's INT_MAX. The last two checks show that
// members left alone keep their saved values.
TEST(PlayerCodecForeign, NullListsReadAsEmptyAndNullHoldersAsDefaults) {
    NrbfGraph graph = PlayerCodec::ToGraph(Rich());
    for (const char* name : {"itemList", "turretsType", "gold", "playerName"})
        graph.Root()->SetMember(name, std::monostate{});
    const auto player = PlayerCodec::FromGraph(&graph);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->itemList.empty());
    EXPECT_TRUE(player->turretsType.empty());
    EXPECT_EQ(player->gold.Value(), 0);
    EXPECT_EQ(player->playerName.Value(), std::optional<std::string>("Player"));
    EXPECT_EQ(player->ownedCarList, Rich().ownedCarList);
    EXPECT_EQ(player->diamond.Value(), Rich().diamond.Value());
}

// ------------------------------------------------------------------ JSON

TEST(PlayerCodecJson, DumpHasTheFieldsInSavedOrder) {
    // The count covers the 29 fields that Rich() sets, so a field added to the dump fails here
    // until it is counted. Saved order needs a JSON type that keeps insertion order; one that
    // sorts its keys would begin with AEVolume.
    const auto json = PlayerCodec::ToJson(Player());
    ASSERT_EQ(json.size(), 29u);
    EXPECT_EQ(json.begin().key(), "level");
    EXPECT_EQ((--json.end()).key(), "onlyMoveWhenControl");
    // Widened to double, 0.3f is about 0.3000000119, so this text appears only if the float's own
    // shortest form is used.
    EXPECT_EQ(PlayerCodec::ToJson(Rich())["BGMVolume"].dump(), "0.3");
    Player nameless;
    nameless.playerName.SetValue(std::nullopt);
    EXPECT_TRUE(PlayerCodec::ToJson(nameless)["playerName"].is_null());
}

// Takes the integer limits and the denormal 1e-45 through decimal text, which the binary round
// trips do not do. The indented dump also puts whitespace between the tokens.
TEST(PlayerCodecJson, RoundTripThroughText) {
    std::string error;
    const auto back = PlayerCodec::FromJsonText(PlayerCodec::ToJson(Rich()).dump(2), error);
    ASSERT_TRUE(back) << error;
    // -0 prints as -0.0 and reads back as -0.
    EXPECT_TRUE(back->SameValues(Rich()));
}

// Missing and null differ: the absent turretsType keeps its default, while an explicit null clears
// the name. Of the two fields given here only playerName may be null; the next test has gold
// refuse it.
TEST(PlayerCodecJson, MissingFieldsKeepDefaults) {
    std::string error;
    const auto player = PlayerCodec::FromJsonText(R"({"gold": 12, "playerName": null})", error);
    ASSERT_TRUE(player) << error;
    EXPECT_EQ(player->gold.Value(), 12);
    EXPECT_FALSE(player->playerName.Value());
    EXPECT_EQ(player->turretsType, Player().turretsType);
}

// Messages are compared whole, so their wording is part of the contract. A bad value is named by
// its path with zero-based indexes: itemList[0][1] is the second number of the first item.
TEST(PlayerCodecJson, RefusesBadInputWithAClearMessage) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The integer limits are missed by one: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN -
    // 1, so numbers must be read in a wider type before the range check. 1e39 is a valid double
    // but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"gold": 1, "golds": 2})", "unknown field \"golds\""},
        {R"({"gold": "12"})", "gold: expected an integer"},
        {R"({"gold": 1.5})", "gold: expected an integer"},
        {R"({"gold": null})", "gold: expected an integer"},
        {R"({"gold": 2147483648})", "gold: 2147483648 is outside the 32-bit integer range"},
        {R"({"signCount": -2147483649})", "signCount: -2147483649 is outside the 32-bit integer range"},
        {R"({"level": 0})", "level: the level starts at 1"},
        {R"({"playerName": 5})", "playerName: expected a string or null"},
        {R"({"controlSensity": 1e39})", "controlSensity: is outside the single-precision range"},
        {R"({"AEVolume": 1.5})", "AEVolume: a volume lies between 0 and 1"},
        {R"({"BGMVolume": -0.1})", "BGMVolume: a volume lies between 0 and 1"},
        {R"({"onlyMoveWhenControl": 1})", "onlyMoveWhenControl: expected true or false"},
        {R"({"turretsType": [1, "x"]})", "turretsType[1]: expected an integer"},
        {R"({"skillsType": 3})", "skillsType: expected an array"},
        {R"({"ownedCarList": [[1, 1], [2]]})", "ownedCarList[1]: expected [key, value]"},
        {R"({"ownedSkillList": [[1, 1, 1]]})", "ownedSkillList[0]: expected [key, value]"},
        {R"({"itemList": [[2001, 4294967296]]})",
         "itemList[0][1]: 4294967296 is outside the 32-bit integer range"},
        {R"({"itemList": [{"id": 1, "num": 2}]})", "itemList[0]: expected [id, num]"},
        {R"([1, 2])", "a profile is a JSON object of its fields"},
        {R"({"gold": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(PlayerCodec::FromJsonText(c.json, error));
        EXPECT_EQ(error, c.message);
    }
}
