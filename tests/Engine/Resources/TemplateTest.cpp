/*
 * Checks how JSON files become live objects and typed settings. Test types list their fields in
 * VisitFields and are registered under the names the JSON uses; a test writes a file, loads it
 * through Resources, and for templates calls Instantiate to build the object tree. References are
 * written as object paths and must resolve inside the instance they belong to, also for nested
 * templates and copies. Broken input must yield null, leave no objects in the runtime, and log the
 * asset and the field. The resource root is global, so the fixture moves it and puts it back.
 */
#include "Engine/Resources/Template.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "EngineFixture.h"

#include <fstream>

using namespace Engine;

namespace {

// A plain struct, neither component nor asset, nor registered. It can be an element of a list
// field because it has VisitFields of its own.
struct Damage {
    int amount = 0;
    float critRate = 0.0f;
    template <class V> void VisitFields(V& v) {
        v("amount", amount);
        v("critRate", critRate);
    }
};

// Refers both to an object and to another component of its own type, so one class exercises the
// two kinds of reference, a list of structs and a string.
class Gun : public Component {
public:
    Ref<SceneObject> muzzle;
    Ref<Gun> partner;
    std::vector<Damage> damages;
    std::string label;
    // Not passed to the visitor, so JSON can't set it; only Awake does.
    bool fieldsSetAtAwake = false;
    // The strings are the JSON keys, and they turn up in error messages as well. The visitor is a
    // template parameter, so this one list can serve different visitors.
    template <class V> void VisitFields(V& v) {
        v("muzzle", muzzle);
        v("partner", partner);
        v("damages", damages);
        v("label", label);
    }
    // Uses a filled label as the sign that fields were read before Awake. That works only for
    // templates that give a label.
    void Awake() override { fieldsSetAtAwake = !label.empty(); }
};

// The initial values are what remains when the JSON leaves a key out.
class TuningAsset : public Asset {
public:
    int fps = 30;
    std::vector<int> levels;
    Color tint;
    template <class V> void VisitFields(V& v) {
        v("fps", fps);
        v("levels", levels);
        v("tint", tint);
    }
};

class TemplateTest : public TestSupport::EngineTest {
protected:
    // Types must be registered before a file naming them is loaded. The temporary folder is made
    // anew for each test, so files don't carry over.
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Gun>("TestGun");
        TypeRegistry::Register<TuningAsset>("TestTuning");
        m_assets = std::make_unique<TestSupport::TempDir>();
        Resources::SetRoot(m_assets->Path());
    }
    void TearDown() override {
        Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    // Creates the parent folders first, because opening a file in a folder that doesn't exist
    // fails.
    void Write(const std::string& path, const std::string& text) {
        auto file = m_assets->Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::unique_ptr<TestSupport::TempDir> m_assets;
};

// Reference paths start below the template's root, so Body/Muzzle doesn't mention Turret, and the
// empty path is the root itself. Side is inactive and refers back to the root, which makes the two
// references a cycle.
constexpr const char* kTurret = R"({
  "name": "Turret", "position": [1, 2], "rotation": 90,
  "components": [{"type": "TestGun", "label": "main", "muzzle": "Body/Muzzle", "partner": "Body/Side",
                  "damages": [{"amount": 5, "critRate": 0.5}, {"amount": 7}]}],
  "children": [{"name": "Body", "children": [
      {"name": "Muzzle", "position": [0, 1]},
      {"name": "Side", "active": false, "components": [{"type": "TestGun", "label": "side", "partner": ""}]}]}]
})";

TEST_F(TemplateTest, InstantiatesTreeWithReferencesInsideIt) {
    Write("Prefab/Turret.json", kTurret);
    auto tmpl = Resources::Load<Template>("Prefab/Turret");
    ASSERT_TRUE(tmpl);
    SceneObject* turret = Instantiate(*tmpl);
    ASSERT_TRUE(turret);
    EXPECT_EQ(turret->Name(), "Turret");
    // The angle is compared with a tolerance because it comes back out of floating-point rotation
    // maths.
    EXPECT_NEAR(turret->GetTransform().EulerZ(), 90.0f, 1e-4);
    auto* gun = turret->GetComponent<Gun>();
    ASSERT_TRUE(gun);
    EXPECT_TRUE(gun->fieldsSetAtAwake) << "Awake runs after every field is set";
    EXPECT_EQ(gun->muzzle.Get(), turret->Find("Body/Muzzle"));
    SceneObject* side = turret->Find("Body/Side");
    ASSERT_TRUE(side);
    EXPECT_FALSE(side->ActiveSelf());
    EXPECT_EQ(gun->partner.Get(), side->GetComponent<Gun>())
        << "a component reference resolves on an inactive object";
    EXPECT_EQ(side->GetComponent<Gun>()->partner.Get(), gun) << "\"\" is the template's root";
    ASSERT_EQ(gun->damages.size(), 2u);
    EXPECT_EQ(gun->damages[1].amount, 7);
    EXPECT_FLOAT_EQ(gun->damages[0].critRate, 0.5f);
    // The muzzle sits at local (0, 1). A turn of 90° takes that to (-1, 0), and the turret's
    // position (1, 2) moves it to (0, 2).
    glm::vec3 muzzleWorld = turret->Find("Body/Muzzle")->GetTransform().Position();
    EXPECT_NEAR(muzzleWorld.x, 0.0f, 1e-4) << "rotated 90°: local up points to world -x";
    EXPECT_NEAR(muzzleWorld.y, 2.0f, 1e-4);

    // Two instances are independent; a copy of a live object keeps its inner references inner.
    SceneObject* second = Instantiate(*tmpl);
    EXPECT_NE(second->GetComponent<Gun>()->muzzle.Get(), gun->muzzle.Get());
    // Here the source is a live object, not a template. Its references must be redirected to the
    // copy's own children; copied as they are, they would still point into the first turret.
    SceneObject* copy = Instantiate(*turret);
    ASSERT_TRUE(copy);
    auto* copiedGun = copy->GetComponent<Gun>();
    EXPECT_EQ(copiedGun->muzzle.Get(), copy->Find("Body/Muzzle"));
    EXPECT_EQ(copiedGun->label, "main");
}

// The turret's Body/Muzzle is looked up from the turret's own root even when that root is a child
// of another template. From the car's root the path would find nothing.
TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnReferences) {
    Write("Prefab/Turret.json", kTurret);
    Write("Prefab/Car.json", R"({"name": "Car", "children": [
        {"template": "Prefab/Turret", "name": "Slot0", "position": [0, -2]}]})");
    auto car = Resources::Load<Template>("Prefab/Car");
    ASSERT_TRUE(car);
    SceneObject* obj = Instantiate(*car);
    ASSERT_TRUE(obj);
    SceneObject* slot = obj->Find("Slot0");
    ASSERT_TRUE(slot);
    // The position beside the template key replaces the one in the turret's file: y is -2, not 2.
    // The name is replaced too, which is why Find uses Slot0.
    EXPECT_FLOAT_EQ(slot->GetTransform().localPosition.y, -2.0f);
    EXPECT_EQ(slot->GetComponent<Gun>()->muzzle.Get(), slot->Find("Body/Muzzle"));
}

TEST_F(TemplateTest, SelfIncludingTemplateIsRefused) {
    Write("Prefab/Loop.json", R"({"name": "Loop", "children": [{"template": "Prefab/Loop"}]})");
    TestSupport::LogCapture log;
    auto tmpl = Resources::Load<Template>("Prefab/Loop");
    // Loading succeeds, since the file is well formed by itself. The endless nesting is noticed
    // only on instantiation, where a limit on depth stops it.
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(Instantiate(*tmpl), nullptr);
    EXPECT_TRUE(log.Contains("nested too deep"));
    EXPECT_TRUE(RT().Roots().empty()) << "a broken template leaves nothing behind";
}

// The fragment is searched for within the log, so a case states only the part of the message that
// matters.
struct BadCase {
    const char* name;
    const char* json;
    const char* logFragment;
};

TEST_F(TemplateTest, BrokenTemplatesAreReportedWithPathAndFieldAndYieldNothing) {
    // The field paths give the component's index, its type and the list element, so an author can
    // find the spot in a large file.
    const BadCase cases[] = {
        {"NotJson", "{ name: ", "not valid JSON"},
        {"UnknownType", R"({"components": [{"type": "NoSuchThing"}]})",
         "unknown component type 'NoSuchThing'"},
        {"WrongFieldType", R"({"components": [{"type": "TestGun", "label": 5}]})",
         "field 'components[0](TestGun).label': expected a string"},
        {"WrongNested", R"({"components": [{"type": "TestGun", "damages": [{"amount": "x"}]}]})",
         "damages[0].amount"},
        {"DanglingRef", R"({"components": [{"type": "TestGun", "muzzle": "Nope"}]})", "no object at 'Nope'"},
        {"BadLayer", R"({"layer": "NoSuchLayer"})", "field 'layer'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("Prefab/") + c.name + ".json", c.json);
        TestSupport::LogCapture log;
        auto tmpl = Resources::Load<Template>(std::string("Prefab/") + c.name);
        // Some faults show on loading, others on instantiating. Both count here, as long as no
        // object results.
        SceneObject* obj = tmpl ? Instantiate(*tmpl) : nullptr;
        EXPECT_EQ(obj, nullptr);
        EXPECT_TRUE(log.Contains(c.logFragment))
            << (log.Lines().empty() ? "(no log)" : log.Lines().back().text);
        EXPECT_TRUE(log.Contains(std::string("Prefab/") + c.name)) << "the message names the asset";
    }
    // Checked after all the cases: an object half built before a fault was found would still be
    // among the roots.
    EXPECT_TRUE(RT().Roots().empty());
}

TEST_F(TemplateTest, SettingsAssetsLoadTypedAndRefuseBadInput) {
    Write("Setting/Tuning.json",
          R"({"type": "TestTuning", "fps": 45, "levels": [1, 2, 3], "tint": "#FF000080"})");
    auto tuning = Resources::Load<TuningAsset>("Setting/Tuning");
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->fps, 45);
    EXPECT_EQ(tuning->levels, (std::vector<int>{1, 2, 3}));
    // The last two digits of the colour are alpha: hexadecimal 80 is 128, so 128 / 255.
    EXPECT_NEAR(tuning->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(tuning->ResourcePath(), "Setting/Tuning");
    // Without a type argument the load returns the base class, yet the object behind it is still
    // the registered type.
    EXPECT_TRUE(std::dynamic_pointer_cast<TuningAsset>(Resources::Load("Setting/Tuning"))) << "untyped load";

    // The overflowing number, 99999999999, is beyond the 2147483647 a 32-bit int holds. It must be
    // refused, not wrapped round to some other value.
    const BadCase cases[] = {
        {"Unknown", R"({"type": "Nope", "fps": 1})", "unknown type 'Nope'"},
        {"Wrong", R"({"type": "TestTuning", "fps": "fast"})", "field 'fps': expected a whole number"},
        {"Overflow", R"({"type": "TestTuning", "fps": 99999999999})", "field 'fps'"},
        {"Element", R"({"type": "TestTuning", "levels": [1, true]})", "field 'levels[1]'"},
        {"Colour", R"({"type": "TestTuning", "tint": "#GG0000"})", "field 'tint'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("Setting/") + c.name + ".json", c.json);
        TestSupport::LogCapture log;
        EXPECT_EQ(Resources::Load<TuningAsset>(std::string("Setting/") + c.name), nullptr);
        EXPECT_TRUE(log.Contains(c.logFragment))
            << (log.Lines().empty() ? "(no log)" : log.Lines().back().text);
    }
    TestSupport::LogCapture log;
    // Misspelt keys are gentler than wrong values: the asset still loads, with a warning that
    // names the key.
    Write("Setting/Typo.json", R"({"type": "TestTuning", "fsp": 1})");
    EXPECT_TRUE(Resources::Load<TuningAsset>("Setting/Typo")) << "an unknown key only warns";
    EXPECT_TRUE(log.Contains("unknown field 'fsp'"));
    EXPECT_EQ(Resources::Load<TuningAsset>("Setting/Missing"), nullptr);
}

TEST_F(TemplateTest, PathsCannotLeaveTheAssetsFolder) {
    // Four ways out of the folder: a parent step at the start, an absolute path, parent steps
    // hidden behind a real folder name, and a backslash, which some platforms take as a separator.
    for (const char* path : {"../secret", "/etc/passwd", "Setting/../../x", "a\\b"}) {
        TestSupport::LogCapture log;
        EXPECT_EQ(Resources::Load(path), nullptr) << path;
        // Null alone would also be the answer for a file that isn't there. The message shows that
        // the path itself was turned down.
        EXPECT_TRUE(log.Contains("refused resource path")) << path;
    }
}

} // namespace
