/*
 * Follows saved data along its whole path: string pairs become a graph, the graph a byte stream,
 * and each byte is complemented before the stream goes to a file as it is or to the preference
 * store as Base64 text. Loading runs the same steps backwards and gives null for the unreadable
 * inputs tried here. Base64 and the complement are checked alone first, then their combination,
 * then both stores with the fixture's preferences and data folder.
 */
#include "GameBase/Util/SerializeUtil.h"
#include "EngineFixture.h"
#include "GameBase/Util/Base64.h"
#include "GameBase/Util/NrbfPairList.h"
#include "GameBase/Util/NrbfWriter.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace GameBase::Util;

namespace {

using Pairs = std::vector<NrbfStringPair>;

std::vector<std::uint8_t> AsBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// An empty optional never equals a plain list, so comparing this result straight with SAMPLE also
// fails when no pairs could be read.
std::optional<Pairs> PairsOf(const std::unique_ptr<NrbfGraph>& graph) {
    return NrbfPairList::FromGraph(graph.get());
}

// The second pair has multi-byte UTF-8, including a character of four bytes, so a round trip that
// counts characters instead of bytes would show.
const Pairs SAMPLE = {{"sound", "on"}, {"名字", "值🚗"}};

} // namespace

TEST(Base64, MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), AsBytes(plain));
    }
    // These bits split into the six-bit values 62, 63, 63, 62, which reaches the last two
    // characters of the alphabet.
    const std::vector<std::uint8_t> high = {0xfb, 0xff, 0xfe};
    EXPECT_EQ(Base64::Encode(high), "+//+");
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy "), AsBytes("foobar")); // line breaks are skipped
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // Covers missing, surplus and misplaced padding, data after the padding, a character outside
    // the alphabet, and the URL-safe characters '-' and '_'.
    for (const char* text :
         {"Zg=", "Zg", "Z===", "=Zm9", "Zg==Zm9v", "Zm9v!A==", "Zm-v", "Zm_v", "Zm9v=", "Zg=x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64::Decode(text));
    }
}

TEST(SerializeUtil, ComplementIsEachByteFrom255) {
    std::vector<std::uint8_t> bytes = {0, 1, 0x7f, 0x80, 0xff};
    SerializeUtil::Complement(bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xff, 0xfe, 0x80, 0x7f, 0}));
    // 255 - (255 - b) is b again, so the same call serves for saving and loading.
    SerializeUtil::Complement(bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 0x7f, 0x80, 0xff}));
}

TEST(SerializeUtil, TextIsBase64OfTheComplementedStream) {
    const NrbfGraph graph = NrbfPairList::ToGraph(SAMPLE);
    const std::string text = SerializeUtil::ToText(graph);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("//7///8AAAAA/v////////", 0), 0u); // every saved text starts so

    // Builds the expected text by hand, step by step, so that a change in the order of the steps
    // is noticed.
    auto stream = NrbfWriter::Write(graph);
    SerializeUtil::Complement(stream);
    EXPECT_EQ(text, Base64::Encode(stream));
    EXPECT_EQ(SerializeUtil::ToBytes(graph), stream);
    EXPECT_EQ(PairsOf(SerializeUtil::FromText(text)), SAMPLE);
    EXPECT_EQ(PairsOf(SerializeUtil::FromBytes(stream)), SAMPLE);
}

TEST(SerializeUtil, UndecodableTextGivesNull) {
    // A valid stream in valid Base64 that was never complemented: it decodes, but loading then
    // complements it into something that is no stream.
    const std::string plain = Base64::Encode(NrbfWriter::Write(NrbfPairList::ToGraph(SAMPLE)));
    for (const std::string& text : {std::string(), std::string("@@@@"), std::string("Zm9v"), plain}) {
        SCOPED_TRACE(text.substr(0, 30));
        EXPECT_FALSE(SerializeUtil::FromText(text));
    }
}

class SerializeUtilStore : public TestSupport::EngineTest {};

TEST_F(SerializeUtilStore, PreferenceRoundTrip) {
    ASSERT_TRUE(SerializeUtil::SaveToPlayerPref("Pairs", NrbfPairList::ToGraph(SAMPLE)));
    EXPECT_EQ(Engine::PreferenceStore::Shared().GetString("Pairs"),
              SerializeUtil::ToText(NrbfPairList::ToGraph(SAMPLE)));
    EXPECT_EQ(PairsOf(SerializeUtil::LoadFromPlayerPref("Pairs")), SAMPLE);
}

TEST_F(SerializeUtilStore, MissingEmptyOrBadPreferenceGivesNull) {
    EXPECT_FALSE(SerializeUtil::LoadFromPlayerPref("Absent"));
    Engine::PreferenceStore::Shared().SetString("Empty", "");
    EXPECT_FALSE(SerializeUtil::LoadFromPlayerPref("Empty"));
    Engine::PreferenceStore::Shared().SetString("Bad", "definitely not a profile");
    EXPECT_FALSE(SerializeUtil::LoadFromPlayerPref("Bad"));
}

TEST_F(SerializeUtilStore, SaveToPlayerPrefRefusesAnUnwritableGraph) {
    TestSupport::LogCapture log;
    // A default-constructed graph cannot be written. The save must fail before it touches the
    // store, so the key does not appear.
    EXPECT_FALSE(SerializeUtil::SaveToPlayerPref("Nothing", NrbfGraph()));
    EXPECT_FALSE(Engine::PreferenceStore::Shared().HasKey("Nothing"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
}

TEST_F(SerializeUtilStore, FileHoldsTheComplementedStream) {
    const auto path = DataDir() / "pairs.bin";
    // A longer file already there is replaced whole.
    std::ofstream(path, std::ios::binary) << std::string(10000, 'z');
    ASSERT_TRUE(SerializeUtil::SaveToFile(NrbfPairList::ToGraph(SAMPLE), path));
    // Equal sizes show that nothing of the 10000 old bytes is left behind the new stream.
    EXPECT_EQ(std::filesystem::file_size(path), SerializeUtil::ToBytes(NrbfPairList::ToGraph(SAMPLE)).size());
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "pairs.bin.tmp"));
    EXPECT_EQ(PairsOf(SerializeUtil::LoadFromFile(path)), SAMPLE);

    EXPECT_FALSE(SerializeUtil::LoadFromFile(DataDir() / "absent.bin"));
    // The length is given because the bytes include zeros, at which a C string would end.
    std::ofstream(DataDir() / "plain.bin", std::ios::binary)
        .write("\0\1\0\0\0", 5); // an uncomplemented stream start
    EXPECT_FALSE(SerializeUtil::LoadFromFile(DataDir() / "plain.bin"));
    // Saving does not make missing parent folders; it returns false.
    EXPECT_FALSE(
        SerializeUtil::SaveToFile(NrbfPairList::ToGraph(SAMPLE), DataDir() / "no" / "such" / "dir.bin"));
}
