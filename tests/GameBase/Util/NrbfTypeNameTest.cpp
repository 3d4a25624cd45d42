/*
 * Checks how generic type names are spelled and how library details are removed from them. Generic
 * and System build the nested, bracketed form; Strip walks the same form and either returns the
 * bare name or refuses it. Stripping lets names written by runtimes with different library
 * versions compare equal.
 */
#include "GameBase/Util/NrbfTypeName.h"

#include <gtest/gtest.h>

using GameBase::Util::NrbfTypeName;

TEST(NrbfTypeName, BuildsTheReferenceSpelling) {
    const std::string list =
        NrbfTypeName::Generic("System.Collections.Generic.List`1", {NrbfTypeName::System("System.Int32")});
    EXPECT_EQ(list,
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
    // Counts the whole name, so a stray space or a lost bracket shows up here as well.
    EXPECT_EQ(list.size(), 126u);
}

TEST(NrbfTypeName, StripDropsLibrariesAtEveryLevel) {
    // Each entry pairs an input with its stripped form. Double brackets enclose an argument that
    // may carry a library after its first comma; in the single-bracket form a comma separates
    // arguments, so the Dictionary name must come through unchanged. Array suffixes are kept too.
    const std::pair<const char*, const char*> cases[] = {
        {"Varkoss.Player", "Varkoss.Player"},
        {"Varkoss.SavedItemData[]", "Varkoss.SavedItemData[]"},
        {"System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, Culture=neutral, "
         "PublicKeyToken=b77a5c561934e089]]",
         "System.Collections.Generic.List`1[[System.Int32]]"},
        {"System.Collections.Generic.List`1[[System.Collections.Generic.KeyValuePair`2[[System.String, "
         "mscorlib],"
         "[System.String, mscorlib]], mscorlib, Version=4.0.0.0]]",
         "System.Collections.Generic.List`1[[System.Collections.Generic.KeyValuePair`2[[System.String],["
         "System.String]]]]"},
        {"System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib],[System.Int32, mscorlib]][]",
         "System.Collections.Generic.KeyValuePair`2[[System.Int32],[System.Int32]][]"},
        {"Dictionary`2[System.Int32,System.String]", "Dictionary`2[System.Int32,System.String]"},
    };
    for (const auto& [name, stripped] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NrbfTypeName::Strip(name), std::optional<std::string>(stripped));
    }
}

TEST(NrbfTypeName, StripRefusesMalformedNames) {
    std::string deep = "A";
    // Wraps the name forty times. The brackets balance, so it is the nesting depth that gets this
    // name refused.
    for (int i = 0; i < 40; ++i)
        deep = "G`1[[" + deep + "]]";
    // The others include missing closing brackets, closing brackets without an opening one,
    // brackets inside a library part and an argument without a name. Using c_str() keeps the list
    // to one element type, and `deep` must outlive the loop.
    for (const std::string name : {"", "List`1[[System.Int32", "List`1[[System.Int32, lib]", "A]]",
                                   "A[[B, x[y]]]", "List`1[[]]", deep.c_str()}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(NrbfTypeName::Strip(name));
    }
}
