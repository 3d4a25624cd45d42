/*
 * Feeds hand-assembled binary streams to the reader to fix what it accepts, what it refuses and
 * how much work a hostile-looking size can cause. NrbfRecordWriter emits records one at a time
 * without requiring them to make sense together, so both unusual and broken streams can be built.
 * Valid streams are followed through to the object graph or on to the pair list; refused ones must
 * produce no graph. Limits are tested on both sides, using the reader's own constants.
 */
#include "GameBase/Util/NrbfReader.h"
#include "GameBase/Util/NrbfPairList.h"
#include "GameBase/Util/NrbfRecordWriter.h"
#include "GameBase/Util/NrbfTypeName.h"
#include "GameBase/Util/NrbfWriter.h"

#include <functional>
#include <gtest/gtest.h>

using namespace GameBase::Util;

namespace {

using Pairs = std::vector<NrbfStringPair>;

// The argument names are library-qualified, as the format spells them inside a generic name.
const std::string PAIR =
    NrbfTypeName::Generic("System.Collections.Generic.KeyValuePair`2",
                          {NrbfTypeName::System("System.String"), NrbfTypeName::System("System.String")});
// Built from PAIR, so it must stay below it: constants in one file are initialised from top to
// bottom.
const std::string LIST =
    NrbfTypeName::Generic("System.Collections.Generic.List`1", {NrbfTypeName::System(PAIR)});

// The last initialiser marks a struct, which is written in place with a negative id. Member order
// is part of the layout: a stream body must supply the key first and then the value.
NrbfClassInfo PairLayout(const std::string& name = PAIR) {
    NrbfClassInfo layout{name, "", {}, {}, true};
    layout.AddMember("key", NrbfMemberType::String());
    layout.AddMember("value", NrbfMemberType::String());
    return layout;
}

// After a Class record with this layout the body owes three values in this order: _items, _size,
// _version. The names are parameters so that a stream can use another runtime's spelling.
NrbfClassInfo ListLayout(const std::string& name = LIST, const std::string& pair = PAIR) {
    NrbfClassInfo layout{name, "", {}, {}, false};
    layout.AddMember("_items", NrbfMemberType::SystemClass(pair + "[]"));
    layout.AddMember("_size", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    layout.AddMember("_version", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    return layout;
}

// Gives nullopt both when the stream can't be read and when its graph is not a pair list; a test
// that must tell these apart also calls Read itself. An empty list is a success and gives an empty
// vector.
std::optional<Pairs> ReadPairs(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    const auto graph = NrbfReader::Read(bytes, &error);
    if (!graph) return std::nullopt;
    return NrbfPairList::FromGraph(graph.get());
}

// A stream that is a header, whatever `body` writes, and MessageEnd.
std::vector<std::uint8_t> Stream(std::int32_t rootId, const std::function<void(NrbfRecordWriter&)>& body) {
    // The root id goes into the header before any object exists, so nothing here checks that the
    // body defines it; some cases rely on that.
    NrbfRecordWriter w;
    w.Header(rootId);
    body(w);
    w.End();
    return w.Bytes();
}

} // namespace

TEST(NrbfReader, ReadsWhatTheWriterWrites) {
    // Null and empty strings must stay distinct, and the emoji needs four bytes in UTF-8, so
    // lengths have to be counted in bytes.
    const Pairs pairs = {
        {"sound", "on"}, {"lastNotice", ""}, {std::nullopt, std::nullopt}, {"名字", "值🚗"}, {"", "x"}};
    EXPECT_EQ(ReadPairs(NrbfWriter::Write(NrbfPairList::ToGraph(pairs))), pairs);
    // An empty vector is expected, not nullopt.
    EXPECT_EQ(ReadPairs(NrbfWriter::Write(NrbfPairList::ToGraph({}))), Pairs{});
}

TEST(NrbfReader, AcceptsOtherLegalLayouts) {
    // Another runtime's type names, ids that are neither small nor in order, strings given by
    // reference (one defined before the list, one after it), the array before the list that
    // refers to it, an unused library, a ClassWithId naming a ClassWithId, and null runs.
    const std::string corlib = "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string pair = NrbfTypeName::Generic(
        "System.Collections.Generic.KeyValuePair`2",
        {NrbfTypeName::Qualified("System.String", corlib), NrbfTypeName::Qualified("System.String", corlib)});
    const std::string list =
        NrbfTypeName::Generic("System.Collections.Generic.List`1", {NrbfTypeName::Qualified(pair, corlib)});
    // The header names 1000 as root although that record comes after the strings and the array, so
    // the root can't be taken to be the first object.
    const auto bytes = Stream(1000, [&](NrbfRecordWriter& w) {
        w.Library(7, "Unused, Version=9.9");
        w.String(44, "shared");
        w.BinaryArray(300, 8, NrbfMemberType::SystemClass(pair), {});
        // This record carries the pair layout; the ClassWithId records below give an id whose
        // layout they borrow and then just their values.
        w.Class(-5, PairLayout(pair), {});
        w.Reference(44);
        w.String(45, "one");
        w.ClassWithId(-6, -5);
        w.Reference(45); // the instance just written in this stream
        w.Reference(44);
        // Borrows from -6, which itself borrowed from -5, so a layout must be recorded for such
        // objects too.
        w.ClassWithId(-9, -6);
        // Id 900 is not yet known here. The reader has to remember the slot and fill it in when
        // the string arrives, giving the third pair its key "late".
        w.Reference(900); // a string defined later
        w.Null();
        w.Nulls(4);
        w.Class(1000, ListLayout(list, pair), {});
        w.Reference(300);
        // The _size value decides how many slots count as pairs: three, whatever else the array
        // holds. The 12 that follows is _version and has no effect on the result.
        w.Int32(3);
        w.Int32(12);
        w.String(900, "late");
    });
    const Pairs expected = {{"shared", "one"}, {"one", "shared"}, {"late", std::nullopt}};
    EXPECT_EQ(ReadPairs(bytes), expected);
}

TEST(NrbfReader, AllowsALibraryRecordBeforeAnyValue) {
    NrbfClassInfo holder{"Game.Holder", "Game", {}, {}, false};
    holder.AddMember("a", NrbfMemberType::Class("Game.Thing", "Game"));
    holder.AddMember("b", NrbfMemberType::Class("Other.Thing", "Other"));
    NrbfClassInfo thing{"Other.Thing", "Other", {}, {}, false};
    thing.AddMember("n", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    const auto bytes = Stream(1, [&](NrbfRecordWriter& w) {
        w.Library(2, "Game");
        w.Library(3, "Other");
        // The map gives the library id for each library name the layout mentions; both ids were
        // declared just above.
        w.Class(1, holder, {{"Game", 2}, {"Other", 3}});
        w.Null();
        // This record is not a value: member "a" has its null, "b" is still owed, and the reader
        // must take the next record for "b".
        w.Library(4, "Late"); // in the middle of the member values
        w.Class(5, thing, {{"Other", 3}});
        w.Int32(8);
    });
    std::string error;
    const auto graph = NrbfReader::Read(bytes, &error);
    ASSERT_TRUE(graph) << error;
    const auto* b = std::get<NrbfObject*>(*graph->Root()->Member("b"));
    EXPECT_EQ(std::get<std::int32_t>(*b->Member("n")), 8);
    // Shows that library id 3 was resolved, undisturbed by the late id 4.
    EXPECT_EQ(b->Class()->library, "Other");
}

TEST(NrbfReader, ACycleReadsButIsNotAPairList) {
    const auto bytes = Stream(1, [&](NrbfRecordWriter& w) {
        w.Class(1, ListLayout(), {});
        // The reader links ids without following them, so a loop is legal at its level; the pair
        // list conversion is what rejects an _items that is not an array.
        w.Reference(1); // _items is the list itself
        w.Int32(0);
        w.Int32(0);
    });
    EXPECT_TRUE(NrbfReader::Read(bytes));
    EXPECT_EQ(ReadPairs(bytes), std::nullopt);
}

// Each case is meant to break one rule. The label is printed on failure, since the bytes alone say
// little.
TEST(NrbfReader, RefusesMalformedStreams) {
    const NrbfClassInfo list = ListLayout();
    NrbfClassInfo user{"Game.Thing", "Game", {}, {}, false};
    NrbfClassInfo wide{"Game.Wide", "", {}, {}, false};
    wide.AddMember("x", NrbfMemberType::Primitive(NrbfPrimitive::Double));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"no header", {0x0b}},
        {"another format version",
         [] {
             NrbfRecordWriter w;
             // Writes the header by hand, because Header() offers no choice of version: root id 1,
             // header id -1, then major version 2 and minor version 0.
             w.Byte(0);
             for (std::int32_t v : {1, -1, 2, 0})
                 w.Int32(v);
             w.End();
             return w.Bytes();
         }()},
        {"no MessageEnd",
         [] {
             NrbfRecordWriter w;
             w.Header(1);
             w.String(1, "x");
             return w.Bytes();
         }()},
        {"bytes after MessageEnd",
         [] {
             auto bytes = Stream(1, [](NrbfRecordWriter& w) {
                 w.Class(1, NrbfClassInfo{"A", "", {}, {}, false}, {});
             });
             // The stream is valid up to here, so the single extra byte is what must be refused.
             bytes.push_back(0);
             return bytes;
         }()},
        {"root missing", Stream(2,
                                [](NrbfRecordWriter& w) {
                                    // The object has id 1 while the header asks for root 2.
                                    w.Class(1, NrbfClassInfo{"A", "", {}, {}, false}, {});
                                })},
        {"root is a string", Stream(1, [](NrbfRecordWriter& w) { w.String(1, "x"); })},
        {"reference to an unknown id", Stream(1,
                                              [&](NrbfRecordWriter& w) {
                                                  w.Class(1, list, {});
                                                  // Forward references are legal, so an unknown id can
                                                  // be detected only once the whole stream has been
                                                  // read.
                                                  w.Reference(99);
                                                  w.Int32(0);
                                                  w.Int32(0);
                                              })},
        {"id used twice", Stream(1,
                                 [&](NrbfRecordWriter& w) {
                                     // Letting the second string win would change what earlier
                                     // references to id 1 mean.
                                     w.String(1, "x");
                                     w.String(1, "y");
                                 })},
        {"ClassWithId naming nothing", Stream(1, [](NrbfRecordWriter& w) { w.ClassWithId(1, 5); })},
        {"unknown library", Stream(1,
                                   [&](NrbfRecordWriter& w) {
                                       // Library id 3 is used without a Library record that
                                       // defines it.
                                       w.Class(1, user, {{"Game", 3}});
                                   })},
        {"unsupported primitive", Stream(1,
                                         [&](NrbfRecordWriter& w) {
                                             w.Class(1, wide, {});
                                             // Two Int32 zeros fill the eight bytes of the Double,
                                             // so the stream is complete and the type itself is
                                             // the reason to refuse it.
                                             w.Int32(0);
                                             w.Int32(0);
                                         })},
        {"record not used by our graphs", Stream(1,
                                                 [](NrbfRecordWriter& w) {
                                                     w.Byte(17); // ArraySingleString
                                                     w.Int32(1);
                                                     w.Int32(0);
                                                 })},
        {"null run outside an array", Stream(1,
                                             [&](NrbfRecordWriter& w) {
                                                 w.Class(1, list, {});
                                                 // A run of nulls can fill several array slots, but
                                                 // _items is a single member value.
                                                 w.Nulls(2);
                                                 w.Int32(0);
                                                 w.Int32(0);
                                             })},
        {"null run past the array end", Stream(1,
                                               [&](NrbfRecordWriter& w) {
                                                   w.BinaryArray(1, 3, NrbfMemberType::SystemClass(PAIR), {});
                                                   // Four nulls for three slots: the run must be
                                                   // checked against the room left before it is
                                                   // applied.
                                                   w.Nulls(4);
                                               })},
        {"string that is not UTF-8", Stream(1,
                                            [](NrbfRecordWriter& w) {
                                                // A string record written by hand: type 6, id 1,
                                                // length 2. The byte 0xc3 opens a two-byte
                                                // character, but 0x28 can't continue one.
                                                w.Byte(6);
                                                w.Int32(1);
                                                w.Byte(2);
                                                w.Byte(0xc3);
                                                w.Byte(0x28);
                                            })},
        {"multi-dimension array", Stream(1,
                                         [](NrbfRecordWriter& w) {
                                             w.Byte(7);
                                             w.Int32(1);
                                             w.Byte(2); // Rectangular
                                             // The rank, here two dimensions.
                                             w.Int32(2);
                                         })},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NrbfReader::Read(c.bytes, &error)) << c.what;
        // A refusal must also explain itself, so an empty message fails the case.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(NrbfReader, CountsThatClaimGigabytesFailFast) {
    const NrbfClassInfo list = ListLayout();
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"primitive array", Stream(1,
                                   [](NrbfRecordWriter& w) {
                                       // Claims 2147483647 four-byte numbers, about 8 GB, and then
                                       // supplies four bytes.
                                       w.PrimitiveArray(1, 0x7fffffff, NrbfPrimitive::Int32);
                                       w.Int32(0);
                                   })},
        {"array of nulls", Stream(1,
                                  [](NrbfRecordWriter& w) {
                                      w.BinaryArray(1, 0x7fffffff, NrbfMemberType::SystemClass(PAIR), {});
                                      // One short record stands for two billion nulls, so
                                      // comparing the claimed size with the bytes left would not
                                      // catch this; a budget on values does.
                                      w.Nulls(0x7fffffff);
                                  })},
        {"just over the value budget",
         Stream(1,
                [](NrbfRecordWriter& w) {
                    w.BinaryArray(1, static_cast<std::int32_t>(NrbfReader::MAX_VALUES) + 1,
                                  NrbfMemberType::SystemClass(PAIR), {});
                    // Array length and null run agree with each other, which leaves the budget as
                    // the reason for refusal.
                    w.Nulls(static_cast<std::int32_t>(NrbfReader::MAX_VALUES) + 1);
                })},
        {"member count", Stream(1,
                                [](NrbfRecordWriter& w) {
                                    w.Byte(4);
                                    w.Int32(1);
                                    w.LengthPrefixed("A");
                                    // The class name is followed by a count of members that the
                                    // stream can't possibly contain.
                                    w.Int32(0x7fffffff);
                                })},
        {"string length", Stream(1,
                                 [](NrbfRecordWriter& w) {
                                     w.Byte(6);
                                     w.Int32(1);
                                     // Lengths are stored seven bits per byte, lowest first, with
                                     // the top bit meaning that more follows. Four times 0xff
                                     // gives 28 set bits and 0x07 adds three: 2147483647.
                                     for (std::uint8_t b : {0xff, 0xff, 0xff, 0xff, 0x07})
                                         w.Byte(b);
                                 })},
        {"string length of six bytes", Stream(1,
                                              [](NrbfRecordWriter& w) {
                                                  w.Byte(6);
                                                  w.Int32(1);
                                                  // Five bytes are enough for a 32-bit length, so a
                                                  // fifth byte that still announces another is
                                                  // refused, even though the bits add up to zero.
                                                  for (std::uint8_t b : {0x80, 0x80, 0x80, 0x80, 0x80, 0x00})
                                                      w.Byte(b);
                                              })},
        {"negative length",
         Stream(1, [](NrbfRecordWriter& w) { w.PrimitiveArray(1, -1, NrbfPrimitive::Int32); })},
    };
    // Refused before anything is allocated for the claimed sizes.
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(NrbfReader::Read(bytes)) << what;

    // Exactly the budget still reads.
    const auto full = Stream(1, [](NrbfRecordWriter& w) {
        w.BinaryArray(1, static_cast<std::int32_t>(NrbfReader::MAX_VALUES), NrbfMemberType::SystemClass(PAIR),
                      {});
        // The companion of the case that was one over: the limit itself is inclusive.
        w.Nulls(static_cast<std::int32_t>(NrbfReader::MAX_VALUES));
    });
    EXPECT_TRUE(NrbfReader::Read(full));
}

TEST(NrbfReader, NestingIsLimited) {
    // Structs in place, each holding the next one.
    NrbfClassInfo box{"Game.Box", "", {}, {}, true};
    box.AddMember("inner", NrbfMemberType::SystemClass("Game.Box"));
    // Writes the root and then `depth` boxes inside it, each being the value of the previous box's
    // "inner"; the final Null closes the innermost. Ids run -2, -3, -4 and so on, so none repeats.
    const auto nested = [&](int depth) {
        return Stream(1, [&](NrbfRecordWriter& w) {
            w.Class(1, box, {});
            for (int i = 0; i < depth; ++i)
                w.ClassWithId(-2 - i, 1);
            w.Null();
        });
    };
    // The tests sit one step to either side of MAX_DEPTH and leave the exact value open, so a
    // change in how the root is counted would not show here.
    EXPECT_TRUE(NrbfReader::Read(nested(NrbfReader::MAX_DEPTH - 1)));
    EXPECT_FALSE(NrbfReader::Read(nested(NrbfReader::MAX_DEPTH + 1)));
    EXPECT_FALSE(NrbfReader::Read(nested(100000))); // no stack overflow
}
