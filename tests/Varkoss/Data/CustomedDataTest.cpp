/*
 * Checks how parameter text made of key:value pieces joined by '|' becomes typed values, and how
 * the ParamText helpers read and write numbers. A CustomedData starts with only its text; the
 * first look-up splits it into pairs, and later look-ups reuse them. A test therefore has to set
 * the text before its first getter call, or copy the object to have changed text read.
 */
#include "Varkoss/Data/CustomedData.h"
#include "Varkoss/Data/ParamText.h"

#include <gtest/gtest.h>

using Varkoss::CustomedData;

namespace {
// The text goes in before any getter has run, so the returned object still has its pairs to build.
CustomedData WithParams(const std::string& text) {
    CustomedData d;
    d.customData = text;
    return d;
}
} // namespace

TEST(CustomedDataTest, TypedGettersFallBackToTheirDefaults) {
    const CustomedData d = WithParams("A:1|B:x|C|Radius:2.5|Neg:-3|Flag:True|Off:false|One:1|D:1:2");
    EXPECT_EQ(d.GetInt("A"), 1);
    EXPECT_EQ(d.GetInt("B", 7), 7);                 // present but not a number
    EXPECT_EQ(d.GetCustomValue("C"), std::nullopt); // no ':' is not a pair
    EXPECT_EQ(d.GetCustomValue("D"), std::nullopt); // two ':' is not a pair
    EXPECT_EQ(d.GetCustomValue("B"), "x");
    EXPECT_FLOAT_EQ(d.GetFloat("Radius"), 2.5f);
    EXPECT_EQ(d.GetInt("Radius", 9), 9); // "2.5" is no integer
    EXPECT_EQ(d.GetInt("Neg"), -3);
    EXPECT_TRUE(d.GetBool("Flag"));
    EXPECT_FALSE(d.GetBool("Off", true));
    EXPECT_TRUE(d.GetBool("One", true)); // "1" is not a boolean: default
    EXPECT_FALSE(d.GetBool("One", false));
    EXPECT_EQ(d.GetInt("Missing", 4), 4);
    EXPECT_FLOAT_EQ(d.GetFloat("Missing", 0.5f), 0.5f);
}

TEST(CustomedDataTest, EmptyTextGivesEveryDefault) {
    const CustomedData d;
    EXPECT_TRUE(d.CustomDataDict().empty());
    EXPECT_EQ(d.GetInt("Radius", 3), 3);
    EXPECT_FLOAT_EQ(d.GetFloat("Radius", 1.5f), 1.5f);
    EXPECT_TRUE(d.GetBool("Radius", true));
    EXPECT_EQ(d.GetCustomValue("Radius"), std::nullopt);
}

TEST(CustomedDataTest, KeysAndValuesAreKeptAsWritten) {
    // The leading blank belongs to the key, so " Key" and "Key" are two entries and neither hides
    // the other.
    const CustomedData d = WithParams(" Key: 5|Key:6|Distance:3.5");
    EXPECT_EQ(d.GetCustomValue(" Key"), " 5");
    EXPECT_EQ(d.GetCustomValue("Key"), "6");
    EXPECT_EQ(d.GetInt(" Key"), 5); // number parsing tolerates the blank
    EXPECT_EQ(d.GetCustomValue("Distance"), "3.5");
}

TEST(CustomedDataTest, ParsedOnceAndCopiesParseTheirOwnText) {
    CustomedData d = WithParams("Heal:30");
    EXPECT_EQ(d.GetInt("Heal"), 30);
    d.customData = "Heal:99";
    EXPECT_EQ(d.GetInt("Heal"), 30); // built on first use, never rebuilt

    CustomedData copy(d);
    EXPECT_EQ(copy.GetInt("Heal"), 99); // the copy takes the text, not the old pairs
    CustomedData assigned;
    EXPECT_EQ(assigned.GetInt("Heal"), 0);
    assigned = d;
    EXPECT_EQ(assigned.GetInt("Heal"), 99);
}

TEST(ParamTextTest, NumbersAndLists) {
    // The unreadable x and the empty piece between the two bars are dropped, not turned into 0, so
    // positions in the result can shift.
    EXPECT_EQ(Varkoss::ParamText::ParseIntList("3|4|x||5"), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(Varkoss::ParamText::ParseIntList("").empty());
    // Too large for a 32-bit int: the result is empty rather than clamped or wrapped.
    EXPECT_EQ(Varkoss::ParamText::ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(Varkoss::ParamText::ParseInt("12abc"), std::nullopt);
    EXPECT_EQ(Varkoss::ParamText::ParseFloat("nan"), std::nullopt);
    EXPECT_EQ(Varkoss::ParamText::ParseFloat("1,5"), std::nullopt);
    EXPECT_EQ(Varkoss::ParamText::FormatFloat(1.5f), "1.5");
    EXPECT_EQ(Varkoss::ParamText::FormatFloat(10.0f), "10");
    EXPECT_EQ(Varkoss::ParamText::FormatFloat(0.1f), "0.1");
}
