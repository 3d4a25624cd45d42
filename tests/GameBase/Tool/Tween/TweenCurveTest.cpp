/*
 * Checks curve evaluation, first on keys written in the code and then on the curves that
 * CurveAsset loads by type. A key lists its time, its value and two slopes.
 */
#include "TweenFixture.h"

using namespace GameBase::Tool::Tween;

namespace {

TEST(TweenCurveTest, HermiteSegmentsBetweenKeys) {
    const TweenCurve linear = TweenCurve::Linear();
    // Both slopes are zero, so the curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const TweenCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Keys given out of order are sorted.
    const TweenCurve steps({{1, 2, 0, 0}, {0, 0, 0, 0}, {0.5f, 1, 0, 0}});
    // Once sorted, steps has the values 0, 1 and 2 at times 0, 0.5 and 1. Time 0.75 is the middle
    // of the second segment, so it gives 1.5.
    struct Case {
        const TweenCurve* curve;
        float t, expected;
    } cases[] = {
        {&linear, 0.0f, 0.0f},      {&linear, 0.3f, 0.3f}, {&linear, 1.0f, 1.0f},
        {&smooth, 0.25f, 0.15625f}, {&smooth, 0.5f, 0.5f}, // smoothstep
        {&steps, 0.5f, 1.0f},       {&steps, 0.75f, 1.5f}, {&steps, -1.0f, 0.0f},
        {&steps, 3.0f, 2.0f}, // ends hold
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
}

TEST(TweenCurveTest, DegenerateCurvesStayFinite) {
    EXPECT_FLOAT_EQ(TweenCurve().Evaluate(0.4f), 0.4f) << "no keys: identity, so the tween still moves";
    EXPECT_FLOAT_EQ(TweenCurve({{0, 0.7f, 0, 0}}).Evaluate(0.4f), 0.7f);
    // Two keys share time 0.5, which makes a segment of zero length; dividing by that length would
    // give infinity or NaN. The value at the jump itself is left open.
    const TweenCurve jump({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    for (float t : {0.25f, 0.5f, 0.75f})
        EXPECT_TRUE(std::isfinite(jump.Evaluate(t))) << t;
}

class CurveAssetTest : public TweenTest::TweenFixture {};

TEST_F(CurveAssetTest, AuthoredCurvesLoadByType) {
    auto asset = CurveAsset::Asset();
    ASSERT_TRUE(asset) << "assets/Asset/Tween/TweenCurve.json";
    EXPECT_EQ(asset->curveDict.size(), 3u);
    auto linear = CurveAsset::GetCurve(CurveType::Default);
    auto bounce = CurveAsset::GetCurve(CurveType::Bounce);
    auto smooth = CurveAsset::GetCurve(CurveType::Smooth);
    ASSERT_TRUE(linear && bounce && smooth);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(linear->Evaluate(t), t, 1e-5f);
    EXPECT_NEAR(smooth->Evaluate(0.25f), 0.15625f, 1e-5f);
    float peak = 0.0f;
    // Samples in steps of 0.01, because where the peak lies depends on the authored data.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, bounce->Evaluate(i / 100.0f));
    EXPECT_GT(peak, 1.05f) << "Bounce overshoots";
    EXPECT_FLOAT_EQ(bounce->Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(bounce->Evaluate(1.0f), 1.0f);
    // A type without a curve gives an empty pointer, not the Default curve.
    EXPECT_FALSE(CurveAsset::GetCurve(static_cast<CurveType>(7)));
}

TEST_F(CurveAssetTest, HeldCurveOutlivesAnUnload) {
    auto curve = CurveAsset::GetCurve(CurveType::Smooth);
    ASSERT_TRUE(curve);
    // If GetCurve handed out a plain pointer into the asset, the Evaluate below would read freed
    // memory.
    CurveAsset::Unload();
    EXPECT_NEAR(curve->Evaluate(0.5f), 0.5f, 1e-5f) << "the curve shares the asset's lifetime";
}

} // namespace
