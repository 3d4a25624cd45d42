/*
 * Checks the small container, vector and random helpers on hand-made values. Tests that draw
 * random numbers seed the shared Engine::Random first, so their statistical limits give the same
 * result on each run. Failed lookups and mismatched input are expected to yield a default value,
 * in some cases with a logged error, rather than throw.
 */
#include "EngineFixture.h"
#include "GameBase/Util/CollectionExt.h"
#include "GameBase/Util/RandomUtil.h"
#include "GameBase/Util/VectorExt.h"

#include <map>

using GameBase::Util::RandomUtil;

namespace {

TEST(CollectionExtTest, DictionaryHelpers) {
    std::map<std::string, int> d{{"a", 1}};
    EXPECT_EQ(CollectionExt::GetOrAdd(d, "a", 99), 1) << "present key: the stored value, not the one passed";
    EXPECT_EQ(CollectionExt::GetOrAdd(d, "b", 2), 2);
    EXPECT_EQ(d.size(), 2u);
    // Popup removes and returns; for a missing key it returns the default value of the mapped
    // type, here 0, and must not insert the key.
    EXPECT_EQ(CollectionExt::Popup(d, "zzz"), 0);
    EXPECT_EQ(d.size(), 2u) << "a missing key leaves the dictionary as it was";
    EXPECT_EQ(CollectionExt::Popup(d, "b"), 2);
    EXPECT_FALSE(d.count("b"));
    // The result tells whether an insert happened; a present key keeps its old value, so "a" stays
    // 1 and not 5.
    EXPECT_FALSE(CollectionExt::AddIfNotContains(d, "a", 5));
    EXPECT_EQ(d["a"], 1);
    EXPECT_TRUE(CollectionExt::AddIfNotContains(d, "c", 5));
}

TEST(CollectionExtTest, ListHelpers) {
    std::vector<int> list{1, 2, 3};
    CollectionExt::AddIfNotContains(list, 2);
    CollectionExt::AddIfNotContains(list, 4);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    // The second argument is an index, not a value: index 1 holds 2, and the later items move
    // down.
    EXPECT_EQ(CollectionExt::Pop(list, 1), 2);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(CollectionExt::ContainsIndex(list, 2));
    EXPECT_FALSE(CollectionExt::ContainsIndex(list, 3));
    EXPECT_FALSE(CollectionExt::ContainsIndex(list, -1));
    struct Item {
        int id;
        std::string name;
    };
    std::vector<Item> items{{1, "a"}, {2, "b"}, {1, "dup"}};
    TestSupport::LogCapture log;
    // The lambda supplies the key. Items one and three both give id 1, so the first is kept, the
    // third is logged as one error, and two entries remain.
    auto dict = CollectionExt::ToDict<std::map<int, Item>>(items, [](const Item& i) { return i.id; });
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict[1].name, "a") << "the duplicate is refused";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    std::set<int> s;
    EXPECT_TRUE(CollectionExt::AddIfNotContains(s, 1));
    EXPECT_FALSE(CollectionExt::AddIfNotContains(s, 1));
}

TEST(CollectionExtTest, RandomCoversTheWholeList) {
    Engine::Random::Seed(1);
    std::vector<int> list{0, 1, 2, 3};
    int hits[4] = {};
    for (int i = 0; i < 4000; ++i)
        ++hits[CollectionExt::Random(list)];
    // 4000 draws over four items average 1000 each; a limit of 800 leaves room for chance but
    // fails if an index, such as the last, is rarely or never picked.
    for (int h : hits)
        EXPECT_GT(h, 800);
}

TEST(VectorExtTest, ConversionsAndClamps) {
    EXPECT_EQ(VectorExt::ToVec2({1, 2, 3}), glm::vec2(1, 2));
    EXPECT_EQ(VectorExt::ToVec3({1, 2}), glm::vec3(1, 2, 0));
    // The limits are ordered min x, max x, min y, max y, so 5 drops to 1 and -5 rises to -2.
    EXPECT_EQ(VectorExt::Clamp({5, -5}, 0, 1, -2, 2), glm::vec2(1, -2));
    // With two limits each axis is held to plus or minus its limit: x to 3, y to 4.
    EXPECT_EQ(VectorExt::Clamp({5, -5}, -3, -4), glm::vec2(3, -4))
        << "negative limits use their absolute value";
}

TEST(RandomUtilTest, RangesWeightsAndTheCountCheck) {
    Engine::Random::Seed(9);
    for (int i = 0; i < 200; ++i) {
        glm::vec2 v = RandomUtil::RandomV2(-2, 0.5f);
        EXPECT_LE(std::fabs(v.x), 2.0f);
        EXPECT_LE(std::fabs(v.y), 0.5f);
    }
    // Reseeding replays the sequence: the first raw draw from -2 to 2 must equal the x of
    // RandomV3, which fixes the order in which the axes consume numbers.
    Engine::Random::Seed(9);
    float x = Engine::Random::Range(-2.0f, 2.0f);
    Engine::Random::Seed(9);
    EXPECT_EQ(RandomUtil::RandomV3(2, 3, 4).x, x) << "x is drawn first";
    int trues = 0;
    for (int i = 0; i < 1000; ++i)
        trues += RandomUtil::RandomBool();
    EXPECT_GT(trues, 400);
    EXPECT_LT(trues, 600);
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i)
        ++counts[RandomUtil::GetRandomValByWeight<int>({0, 1, 2}, {1, 0, 2})];
    // Weights 1, 0 and 2 share 3000 draws as roughly 1000, 0 and 2000.
    EXPECT_EQ(counts[1], 0) << "a zero weight is never drawn";
    EXPECT_GT(counts[2], counts[0]);
    TestSupport::LogCapture log;
    // Two values with one weight: nothing is drawn, the default 0 comes back and the mismatch is
    // logged.
    EXPECT_EQ(RandomUtil::GetRandomValByWeight<int>({5, 6}, {1}), 0);
    EXPECT_TRUE(log.Contains("容器的数量和权重不匹配"));
}

TEST(RandomTest, SeededDrawsRepeat) {
    Engine::Random::Seed(77);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i)
        a.push_back(Engine::Random::Range(0, 1000));
    Engine::Random::Seed(77);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Engine::Random::Range(0, 1000), a[static_cast<size_t>(i)]);
    EXPECT_EQ(Engine::Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

} // namespace
