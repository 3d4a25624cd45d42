/*
 * Exercises a key-value list that is held in static state and stored as one string in the shared
 * preference store. The list is read from the store when first needed, changed in memory by SetKV,
 * and written back by SaveData. Reset drops the memory copy, so a test that resets after saving
 * proves that the data came from the store. Reference files pin the stored text and the binary
 * form exactly.
 */
#include "GameBase/Util/CustomDataUtil.h"
#include "EngineFixture.h"
#include "GameBase/Util/NrbfPairList.h"
#include "GameBase/Util/NrbfWriter.h"
#include "GameBase/Util/SerializeUtil.h"
#include "TestData.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

using GameBase::Util::CustomDataUtil;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings untouched, which the byte-for-byte comparisons need. A file
    // that can't be opened records a failure but still returns an empty string, so the test runs
    // on.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Engine::PreferenceStore& Store() {
    return Engine::PreferenceStore::Shared();
}

class CustomDataUtilTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static and would otherwise carry over from one test to the next, so it is
        // dropped on both sides, inside the base fixture's setup and teardown.
        CustomDataUtil::Reset();
    }
    void TearDown() override {
        CustomDataUtil::Reset();
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(CustomDataUtilTest, ReadsTheReferenceListAndWritesItBackByteForByte) {
    const std::string saved = ReadFile(TestSupport::TestDataPath("profile") / "d-kv.txt");
    // The stored text has to be in place before the first DataList call, which loads it.
    Store().SetString(CustomDataUtil::CUSTOM_DATA_KEY, saved);

    std::vector<CustomDataUtil::KeyValue> expected;
    for (const auto& pair :
         nlohmann::json::parse(ReadFile(TestSupport::TestDataPath("profile") / "d-kv.json")))
        expected.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    EXPECT_EQ(CustomDataUtil::DataList(), expected);

    ASSERT_TRUE(CustomDataUtil::SaveData());
    // Nothing was changed in between, so any difference comes from the encoder, for instance
    // another order of ids or records.
    EXPECT_EQ(Store().GetString(CustomDataUtil::CUSTOM_DATA_KEY), saved);

    const std::string raw = ReadFile(TestSupport::TestDataPath("profile") / "d-kv.bin");
    // Checks the binary layer by itself, starting from the JSON pairs instead of the graph that
    // was loaded.
    EXPECT_EQ(GameBase::Util::NrbfWriter::Write(GameBase::Util::NrbfPairList::ToGraph(expected)),
              std::vector<std::uint8_t>(raw.begin(), raw.end()));
}

TEST_F(CustomDataUtilTest, SetKVReplacesInPlaceOrAppends) {
    CustomDataUtil::SetKV("a", "1");
    CustomDataUtil::SetKV("b", "2");
    // A null value is a real entry: it keeps its place in the list and survives saving, although
    // GetVal answers nullopt for it just as for an absent key.
    CustomDataUtil::SetKV("c", std::nullopt);
    // Setting "a" again changes the first entry where it stands, so the order stays a, b, c.
    CustomDataUtil::SetKV("a", "3");
    const std::vector<CustomDataUtil::KeyValue> expected = {{"a", "3"}, {"b", "2"}, {"c", std::nullopt}};
    EXPECT_EQ(CustomDataUtil::GetList(), expected);
    EXPECT_EQ(CustomDataUtil::GetVal("a"), std::optional<std::string>("3"));
    EXPECT_EQ(CustomDataUtil::GetVal("c"), std::nullopt);
    EXPECT_EQ(CustomDataUtil::GetVal("absent"), std::nullopt);
    EXPECT_FALSE(Store().HasKey(CustomDataUtil::CUSTOM_DATA_KEY)); // nothing saved yet

    ASSERT_TRUE(CustomDataUtil::SaveData());
    // Forces the next DataList to decode the saved string rather than return the list still in
    // memory.
    CustomDataUtil::Reset();
    EXPECT_EQ(CustomDataUtil::DataList(), expected);
}

TEST_F(CustomDataUtilTest, UnreadableValueGivesAnEmptyListAndIsKeptUntilSaved) {
    Store().SetString(CustomDataUtil::CUSTOM_DATA_KEY, "garbage");
    EXPECT_TRUE(CustomDataUtil::DataList().empty());
    // A failed read must not overwrite what is stored; the old text goes when SaveData replaces it
    // below.
    EXPECT_EQ(Store().GetString(CustomDataUtil::CUSTOM_DATA_KEY), "garbage");

    CustomDataUtil::SetKV("k", "v");
    ASSERT_TRUE(CustomDataUtil::SaveData());
    CustomDataUtil::Reset();
    EXPECT_EQ(CustomDataUtil::GetVal("k"), std::optional<std::string>("v"));
}

TEST_F(CustomDataUtilTest, AProfileUnderTheKeyIsNotAPairList) {
    GameBase::Util::NrbfGraph graph;
    GameBase::Util::NrbfClassInfo layout{"Varkoss.Player", "Varkoss", {}, {}, false};
    graph.SetRoot(graph.NewObject(graph.AddClass(layout)));
    // The stored value is a well-formed graph, but its root is not a list of pairs, so decoding
    // succeeds and the conversion to pairs has to refuse it.
    ASSERT_TRUE(GameBase::Util::SerializeUtil::SaveToPlayerPref(CustomDataUtil::CUSTOM_DATA_KEY, graph));
    EXPECT_TRUE(CustomDataUtil::DataList().empty());
}
