/*
 * Checks the bytes the writer emits for object graphs, and reads some of them back to confirm that
 * the meaning survived. The byte patterns pin choices that a round trip would not notice: which id
 * an object gets, when a reference replaces a value and how nulls are grouped. A graph that can't
 * be written gives an empty byte vector, which the tests treat as refusal.
 */
#include "GameBase/Util/NrbfWriter.h"
#include "GameBase/Util/NrbfGraph.h"
#include "GameBase/Util/NrbfPairList.h"
#include "GameBase/Util/NrbfReader.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace GameBase::Util;

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

size_t CountOf(const Bytes& haystack, const Bytes& needle) {
    size_t count = 0;
    // The search resumes one byte after the start of a match, so overlapping matches count too.
    // The step is taken only after a match, when the iterator is not yet at the end.
    for (auto it = haystack.begin();; ++it) {
        it = std::search(it, haystack.end(), needle.begin(), needle.end());
        if (it == haystack.end()) return count;
        ++count;
    }
}

// A root holding an array of `Item` objects laid out as `pattern` says ('o' object, '.' null).
NrbfGraph ItemArray(const std::string& pattern) {
    NrbfGraph graph;
    NrbfClassInfo item{"Game.Item", "Game, Version=1.0.0.0", {}, {}, false};
    item.AddMember("id", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    // This pointer is used again after the second AddClass below, so a graph must keep its layouts
    // at fixed addresses.
    const NrbfClassInfo* itemLayout = graph.AddClass(item);
    NrbfClassInfo holder{"Game.Holder", "Game, Version=1.0.0.0", {}, {}, false};
    holder.AddMember("items", NrbfMemberType::Class("Game.Item[]", "Game, Version=1.0.0.0"));
    NrbfObject* root = graph.NewObject(graph.AddClass(holder));
    NrbfObject* array =
        graph.NewArray(NrbfMemberType::Class("Game.Item", "Game, Version=1.0.0.0"), pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != 'o') continue;
        NrbfObject* entry = graph.NewObject(itemLayout);
        // The id is the slot index, and slots skipped above keep their initial null.
        entry->SetMember("id", static_cast<std::int32_t>(i));
        array->Values()[i] = entry;
    }
    root->SetMember("items", array);
    graph.SetRoot(root);
    return graph;
}

} // namespace

TEST(NrbfWriter, RepeatedEmptyStringsShareTheFirstInstance) {
    // The id counter does not move when the same string is asked for twice in a row.
    const auto bytes = NrbfWriter::Write(NrbfPairList::ToGraph({{"x", ""}, {"", ""}, {"k", "v"}}));
    // String record 6 with id 5 and length 0: the first pair's value is the one place where the
    // empty string is written out.
    EXPECT_TRUE(Contains(bytes, {0x06, 0x05, 0, 0, 0, 0x00}));
    // Record 9 is a reference; the second pair needs two of them, for its key and its value.
    EXPECT_EQ(CountOf(bytes, {0x09, 0x05, 0, 0, 0}), 2u);
    // The second pair is struct -6 (layout of -3); the third -7, and its key takes 8.
    EXPECT_TRUE(Contains(bytes, {0x01, 0xfa, 0xff, 0xff, 0xff, 0xfd, 0xff, 0xff, 0xff}));
    EXPECT_TRUE(Contains(
        bytes, {0x01, 0xf9, 0xff, 0xff, 0xff, 0xfd, 0xff, 0xff, 0xff, 0x06, 0x08, 0, 0, 0, 0x01, 'k'}));
}

TEST(NrbfWriter, NullRunsFoldIntoOneRecord) {
    // Holds runs of 1, 2, 300 and 255 nulls, the last at the very end of the array, where no
    // object follows to end the run.
    const std::string pattern = "o.o..o" + std::string(300, '.') + "o" + std::string(255, '.');
    const auto bytes = NrbfWriter::Write(ItemArray(pattern));
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(Contains(bytes, {0x0d, 0x02}));                   // two nulls
    // Record 0x0d has a one-byte count and so stops at 255; longer runs need 0x0e with four bytes,
    // lowest first: 0x012c is 300.
    EXPECT_TRUE(Contains(bytes, {0x0e, 0x2c, 0x01, 0x00, 0x00})); // 300 nulls
    EXPECT_TRUE(Contains(bytes, {0x0d, 0xff}));                   // 255 nulls

    const auto graph = NrbfReader::Read(bytes);
    ASSERT_TRUE(graph);
    const auto* array = std::get<NrbfObject*>(*graph->Root()->Member("items"));
    ASSERT_EQ(array->Values().size(), pattern.size());
    // Folding must not shift anything, so every slot is compared with the pattern.
    for (size_t i = 0; i < pattern.size(); ++i)
        ASSERT_EQ(IsNull(array->Values()[i]), pattern[i] == '.') << i;
}

TEST(NrbfWriter, SharedObjectsAreWrittenOnceAndCyclesEnd) {
    NrbfGraph graph;
    NrbfClassInfo node{"Game.Node", "Game", {}, {}, false};
    node.AddMember("next", NrbfMemberType::Class("Game.Node", "Game"));
    node.AddMember("other", NrbfMemberType::Class("Game.Node", "Game"));
    const NrbfClassInfo* layout = graph.AddClass(node);
    NrbfObject* a = graph.NewObject(layout);
    NrbfObject* b = graph.NewObject(layout);
    a->SetMember("next", b);
    a->SetMember("other", b);
    // Closes the loop a to b to a. The "other" member of b is left unset, which is written as
    // null.
    b->SetMember("next", a);
    graph.SetRoot(a);
    const auto bytes = NrbfWriter::Write(graph);
    ASSERT_FALSE(bytes.empty());

    const auto back = NrbfReader::Read(bytes);
    ASSERT_TRUE(back);
    // Two objects, although three members point at one: b is written once, and its second use and
    // the way back to a become references.
    EXPECT_EQ(back->ObjectCount(), 2u);
    const NrbfObject* root = back->Root();
    const NrbfObject* next = std::get<NrbfObject*>(*root->Member("next"));
    // Compares addresses, not contents: both members must lead to the same object again.
    EXPECT_EQ(std::get<NrbfObject*>(*root->Member("other")), next);
    EXPECT_EQ(std::get<NrbfObject*>(*next->Member("next")), root);
}

TEST(NrbfWriter, RefusesValuesThatDoNotFitTheirType) {
    EXPECT_TRUE(NrbfWriter::Write(NrbfGraph()).empty()); // no root

    NrbfGraph graph;
    NrbfClassInfo layout{"Game.Thing", "", {}, {}, false};
    layout.AddMember("count", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    layout.AddMember("name", NrbfMemberType::String());
    NrbfObject* root = graph.NewObject(graph.AddClass(layout));
    graph.SetRoot(root);
    root->SetMember("count", std::int32_t{1});
    // A control for the checks below. "name" has not been set, so this also shows that a null
    // string is acceptable.
    EXPECT_FALSE(NrbfWriter::Write(graph).empty());

    root->SetMember("count", 1.5f);
    EXPECT_TRUE(NrbfWriter::Write(graph).empty());
    // Restored first, so that the wrong "name" is the single fault in the next write.
    root->SetMember("count", std::int32_t{1});
    root->SetMember("name", root); // an object where a string belongs
    EXPECT_TRUE(NrbfWriter::Write(graph).empty());
}

TEST(NrbfWriter, RefusesAStructInTwoPlaces) {
    NrbfGraph graph = NrbfPairList::ToGraph({{"a", "b"}, {"c", "d"}});
    NrbfObject* items = std::get<NrbfObject*>(*graph.Root()->Member("_items"));
    ASSERT_FALSE(NrbfWriter::Write(graph).empty());
    // Both slots now hold the same struct. A struct is written in place and not shared by
    // reference as class objects are, so the writer refuses the graph rather than emit it twice.
    items->Values()[1] = items->Values()[0];
    EXPECT_TRUE(NrbfWriter::Write(graph).empty());
}
