/*
 * Checks how scene documents in JSON turn into object trees and back, and how a document that
 * cannot be used is refused. The fixture registers small component types under the names used in
 * the JSON and hands the registry and an asset resolver to SceneFile through the options. Text
 * goes through Parse and then to a loader: BuildDetached and LoadTemplate give trees outside the
 * scene, while LoadScene puts them into the engine's scene and so brings on their moments.
 * Failures arrive as SceneFileError with the file, the object path and the problem kept apart, and
 * the tests compare these parts.
 */
#include "platform/scenefile/SceneFile.h"

#include "platform/base/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <map>

namespace zindle {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The values leave a gap, and the file stores the number rather than the name or position: 2 reads
// as Spades.
enum class Suit : int { Hearts = 0, Spades = 2 };

// Stands in for an asset that components share. It adds nothing to Object but a type of its own,
// which is enough for telling a right asset from a wrong one.
class Picture : public Object {};

/// Every plain field kind.
class Everything : public Behaviour {
  public:
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    Color tint;
    Suit suit = Suit::Hearts;
    // Holds the asset's name and not the asset. Loading does not look it up: the round trip names
    // a BagPanel that the resolver has never been given.
    AssetRef icon;
    std::vector<float> weights;
};

/// Every reference kind.
class Linker : public Behaviour {
  public:
    Handle<SceneObject> target;
    Handle<Transform> anchor;
    // Writing class here declares PeerMarker in the enclosing namespace, as its definition comes
    // further down.
    Handle<class PeerMarker> marker;
    // The base type says nothing about which component is meant, so the reference in the file
    // picks it with its "component" key.
    Handle<Component> any;
    std::vector<Handle<SceneObject>> targets;
    // Filled through the resolver and shared with it, so the picture lives as long as anyone holds
    // it.
    std::shared_ptr<Picture> picture;
    // Has the same type as target but is filled from an asset: the form of the JSON value, "ref"
    // or "asset", decides where the object is looked for.
    Handle<SceneObject> prefab;
};

/// Logs its engine moments, with what its fields hold by then.
class PeerMarker : public Behaviour {
  public:
    std::string label;
    Handle<SceneObject> peer;

  protected:
    void Awake() override {
        // Writing the peer's name at this point proves that both the label and the reference were
        // set before Awake ran.
        Log::Line("Awake " + label + (peer ? " peer=" + peer->GetName() : ""));
    }
    void Start() override { Log::Line("Start " + label); }
};

// Derives from Component and not from Behaviour, so a file that tries to disable it is refused.
class Plain : public Component {};
// Left out of the registry on purpose: it has no name to be written under, and saving an object
// that carries it fails.
class Unregistered : public Component {};

/// Assets by name, and names by asset.
class TestAssets : public AssetResolver {
  public:
    // Records the pair in both directions, for loading by name and for saving by asset. The shared
    // pointer in byName keeps the asset alive, which keeps the raw address used as a key in names
    // valid.
    void Add(const AssetRef& ref, std::shared_ptr<Object> asset) {
        byName[ref.Describe()] = asset;
        names[asset.get()] = ref;
    }
    // Ignores the type asked for, so an asset of the wrong kind gets through to the loader, whose
    // own check is then put to the test. An unknown name gives null, which the loader reports as
    // not found.
    std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index) override {
        auto found = byName.find(ref.Describe());
        return found == byName.end() ? nullptr : found->second;
    }
    // Gives nothing for an asset that was never added; the search is by address, so an equal copy
    // would not be found either.
    std::optional<AssetRef> NameOf(const Object& asset) override {
        auto found = names.find(&asset);
        if (found == names.end()) return std::nullopt;
        return found->second;
    }
    std::map<std::string, std::shared_ptr<Object>> byName;
    std::map<const Object*, AssetRef> names;
};

// Picks the lines written by PeerMarker out of the log by their prefix, in the order they were
// written, so that other messages do not disturb the comparison.
std::vector<std::string> Moments(const LogCapture& capture) {
    std::vector<std::string> moments;
    for (const auto& text : capture.Texts()) {
        if (text.starts_with("Awake ") || text.starts_with("Start ")) moments.push_back(text);
    }
    return moments;
}

class SceneFileTest : public ::testing::Test {
  protected:
    // The names given here are the ones files must use, and they need not match the class:
    // PeerMarker goes by "Tests.Marker".
    SceneFileTest() {
        registry.Register<Everything>("Tests.Everything")
            .Field("flag", &Everything::flag)
            .Field("count", &Everything::count)
            .Field("big", &Everything::big)
            .Field("ratio", &Everything::ratio)
            .Field("precise", &Everything::precise)
            .Field("label", &Everything::label)
            .Field("v2", &Everything::v2)
            .Field("v3", &Everything::v3)
            .Field("v4", &Everything::v4)
            .Field("tint", &Everything::tint)
            .Field("suit", &Everything::suit)
            .Field("icon", &Everything::icon)
            .Field("weights", &Everything::weights);
        registry.Register<Linker>("Tests.Linker")
            .Field("target", &Linker::target)
            .Field("anchor", &Linker::anchor)
            .Field("marker", &Linker::marker)
            .Field("any", &Linker::any)
            .Field("targets", &Linker::targets)
            .Field("picture", &Linker::picture)
            .Field("prefab", &Linker::prefab);
        registry.Register<PeerMarker>("Tests.Marker")
            .Field("label", &PeerMarker::label)
            .Field("peer", &PeerMarker::peer);
        registry.Register<Plain>("Tests.Plain");
        // The options keep the addresses of members of this fixture, so they must not be used
        // beyond the test that owns them.
        options.registry = &registry;
        options.assets = &assets;
    }

    // Parses and builds in one go, so a SceneFileError may come from either step. The caller owns
    // the tree through the returned pointer, and it never enters the scene.
    std::shared_ptr<SceneObject> Template(std::string_view text) {
        return SceneFile::LoadTemplate(SceneFile::Parse(text, "test.json"), "test.json", options);
    }

    Engine engine;
    ComponentRegistry registry;
    TestAssets assets;
    SceneFileOptions options;
};

// A tree written in the writer's own form (every field, placement defaults omitted), so
// loading and saving it again must give the same document.
constexpr std::string_view kRoundTrip = R"({
  "objects": [
    {
      "name": "Root",
      "tag": "Player",
      "layer": 5,
      "transform": {"position": [1.0, 2.0, 3.0], "scale": [2.0, 2.0, 1.0]},
      "components": [
        {"type": "Tests.Everything", "fields": {
          "flag": true, "count": -7, "big": 9007199254740993, "ratio": 0.25, "precise": 0.1,
          "label": "炮台", "v2": [1.5, -2.0], "v3": [1.0, 2.0, 3.0], "v4": [1.0, 2.0, 3.0, 4.0],
          "tint": [0.5, 0.25, 1.0, 0.75], "suit": 2,
          "icon": {"asset": "BagPanel", "bundle": "ui/bag"}, "weights": [0.5, 1.5]}},
        {"type": "Tests.Linker", "enabled": false, "fields": {
          "target": {"ref": "Root/Panel/Button"},
          "anchor": {"ref": "Root/Panel"},
          "marker": {"ref": "Root/Panel", "component": "Tests.Marker"},
          "any": {"ref": "Root", "component": "Tests.Everything"},
          "targets": [{"ref": "Root"}, null, {"ref": "Root/Panel/Button"}],
          "picture": {"resource": "Loading/Bar"},
          "prefab": {"asset": "Bullet", "bundle": "game/bullets"}}}
      ],
      "children": [
        {
          "name": "Panel",
          "active": false,
          "rectTransform": {"anchorMin": [0.0, 0.0], "anchorMax": [1.0, 1.0],
                            "pivot": [0.5, 0.0], "anchoredPosition": [10.0, -20.0],
                            "sizeDelta": [-40.0, 300.0]},
          "components": [{"type": "Tests.Marker", "fields": {"label": "p", "peer": null}}],
          "children": [{"name": "Button"}]
        }
      ]
    },
    {"name": "Second"}
  ]
})";

TEST_F(SceneFileTest, SavingALoadedTreeGivesBackTheSameDocument) {
    auto picture = std::make_shared<Picture>();
    auto prefab = SceneObject::CreateDetached("Bullet");
    // Both assets have to be known before the build, as the picture and prefab fields are resolved
    // while loading and turned back into names while saving.
    assets.Add(AssetRef::Resource("Loading/Bar"), picture);
    assets.Add(AssetRef::InBundle("game/bullets", "Bullet"), prefab);
    Json document = SceneFile::Parse(kRoundTrip, "round.json");

    auto roots = SceneFile::BuildDetached(document, "round.json", options);
    ASSERT_EQ(roots.size(), 2u);
    std::vector<const SceneObject*> saved{roots[0].get(), roots[1].get()};
    // The float fields use values that binary fractions hold exactly, such as 0.25 and 0.75, so
    // passing through a float gives back the same number. The 0.1, which has no exact form, is in
    // the double field.
    EXPECT_EQ(SceneFile::Save(saved, options), document);

    // Spot checks that the values really arrived, not just their text.
    SceneObject& root = *roots[0];
    EXPECT_EQ(root.GetTag(), "Player");
    EXPECT_EQ(root.GetLayer(), 5);
    EXPECT_EQ(root.GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    auto everything = root.GetComponent<Everything>();
    ASSERT_TRUE(everything);
    // This is 2^53 + 1, the first whole number that a double cannot hold; reading it by way of a
    // double would give 9007199254740992.
    EXPECT_EQ(everything->big, 9007199254740993LL);
    EXPECT_EQ(everything->suit, Suit::Spades);
    EXPECT_EQ(everything->tint, Color(0.5f, 0.25f, 1.0f, 0.75f));
    auto linker = root.GetComponent<Linker>();
    EXPECT_FALSE(linker->IsEnabled());
    EXPECT_EQ(linker->picture, picture);
    EXPECT_EQ(linker->prefab, Handle<SceneObject>(prefab));
    // Transform::Find also finds an inactive child, unlike the search by name in the scene.
    Handle<Transform> panel = root.GetTransform().Find("Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetSceneObject().activeSelf());
    // The "rectTransform" key decides which kind of transform the object gets; one made from
    // "transform" would fail this cast.
    auto* rect = dynamic_cast<RectTransform*>(panel.Get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->pivot(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(-40, 300));
}

TEST_F(SceneFileTest, RotationIsDegreesAboutZOrAQuaternion) {
    // The array is in the order x, y, z, w. Q has z = w = 0.7071068, a turn of 2 * asin(0.7071068)
    // = 90 degrees about z, and so means the same as the plain 90 of its parent.
    auto root = Template(R"({"objects": [{"name": "R", "transform": {"rotation": 90},
        "children": [{"name": "Q", "transform": {"rotation": [0, 0, 0.7071068, 0.7071068]}},
                     {"name": "X", "transform": {"rotation": [1, 0, 0, 1]}}]}]})");
    EXPECT_NEAR(root->GetTransform().GetLocalEulerZ(), 90.0f, 1e-3);
    EXPECT_NEAR(root->GetTransform().Find("Q")->GetLocalEulerZ(), 90.0f, 1e-3);
    glm::quat x = root->GetTransform().Find("X")->GetLocalRotation();
    // The file gives [1, 0, 0, 1], whose length is the square root of 2, so each part becomes 1 /
    // 1.4142136 = 0.7071068.
    EXPECT_NEAR(x.x, 0.7071068f, 1e-5);  // normalised
    EXPECT_NEAR(x.w, 0.7071068f, 1e-5);

    Json saved = SceneFile::Save({root.get()}, options)["objects"][0];
    // A turn about z alone is saved as a number of degrees; X turns about another axis, which one
    // number cannot express, and is saved as an array.
    EXPECT_NEAR(saved["transform"]["rotation"].get<double>(), 90.0, 1e-3);
    const Json& xRotation = saved["children"][1]["transform"]["rotation"];
    ASSERT_TRUE(xRotation.is_array());
    EXPECT_NEAR(xRotation[0].get<double>(), 0.7071068, 1e-5);
}

TEST_F(SceneFileTest, ReferencesFindTheFirstObjectOnEachPathAndTheNamedComponent) {
    // The linker comes first: references may point forward in the file.
    auto roots = SceneFile::BuildDetached(SceneFile::Parse(R"({"objects": [
        {"name": "Links", "components": [{"type": "Tests.Linker", "fields": {
            "target": {"ref": "Canvas/Panel"},
            "anchor": {"ref": "Canvas"},
            "marker": {"ref": "Canvas/Box"},
            "any": {"ref": "Canvas/Box", "component": "Tests.Plain"},
            "targets": [{"ref": "Canvas/Box"}, {"ref": "Canvas/Panel/Deep"}, null]}}]},
        {"name": "Canvas", "children": [
            {"name": "Panel", "children": [{"name": "Deep"}]},
            {"name": "Panel"},
            {"name": "Box", "components": [{"type": "Tests.Marker"}, {"type": "Tests.Plain"}]}]}
        ]})",
                                                           "refs.json"),
                                          "refs.json", options);
    const Linker& linker = *roots[0]->GetComponent<Linker>();
    Transform& canvas = roots[1]->GetTransform();
    // Two children are called Panel. A path leads to the first of them, and this is the one that
    // has Deep below it.
    SceneObject& firstPanel = canvas.GetChild(0).GetSceneObject();
    SceneObject& box = canvas.GetChild(2).GetSceneObject();

    EXPECT_EQ(linker.target.Get(), &firstPanel);
    EXPECT_EQ(linker.anchor.Get(), &canvas);
    // The reference names no component, so the type of the field decides which one is taken from
    // Box.
    EXPECT_EQ(linker.marker, box.GetComponent<PeerMarker>());
    EXPECT_EQ(linker.any, box.GetComponent<Plain>());
    ASSERT_EQ(linker.targets.size(), 3u);
    EXPECT_EQ(linker.targets[0].Get(), &box);
    EXPECT_EQ(linker.targets[1].Get(), &firstPanel.GetTransform().GetChild(0).GetSceneObject());
    // The null keeps its place in the list as an empty handle, so the positions of the other
    // elements do not shift.
    EXPECT_FALSE(linker.targets[2]);
}

TEST_F(SceneFileTest, LoadingASceneRunsEveryAwakeWithFieldsSetBeforeAnyStart) {
    LogCapture capture;
    constexpr std::string_view scene = R"({"objects": [
        {"name": "First", "components": [
            {"type": "Tests.Marker", "fields": {"label": "a", "peer": {"ref": "Second"}}}],
         "children": [{"name": "Child", "components": [
            {"type": "Tests.Marker", "fields": {"label": "b"}}]}]},
        {"name": "Second", "components": [
            {"type": "Tests.Marker", "enabled": false, "fields": {"label": "off"}},
            {"type": "Tests.Marker", "fields": {"label": "c", "peer": {"ref": "First"}}}]},
        {"name": "Asleep", "active": false, "components": [
            {"type": "Tests.Marker", "fields": {"label": "never"}}]}
        ]})";
    // The same scene is loaded in both modes, and the moments must come out alike; just the fate
    // of the object already present differs.
    for (SceneLoadMode mode : {SceneLoadMode::Single, SceneLoadMode::Additive}) {
        SCOPED_TRACE(mode == SceneLoadMode::Single ? "single" : "additive");
        capture.Clear();
        // Clears away what the previous round loaded, so that each mode starts with Old as its
        // only object.
        engine.GetScene().Unload();
        auto old = engine.GetScene().CreateObject("Old");
        auto loaded = SceneFile::LoadScene(SceneFile::Parse(scene, "scene.json"), "scene.json",
                                           options, mode);
        // The second frame would bring out an Awake or Start that is run twice.
        engine.RunFrames(2);

        // All Awakes precede the first Start. The disabled marker "off" gets its Awake but no
        // Start, and "never" gets neither because its object is inactive. "Awake a peer=Second"
        // shows a reference to an object further down the file already in place.
        EXPECT_THAT(Moments(capture),
                    ElementsAre("Awake a peer=Second", "Awake b", "Awake off", "Awake c peer=First",
                                "Start a", "Start b", "Start c"));
        ASSERT_EQ(loaded.size(), 3u);
        EXPECT_EQ(loaded[0]->GetName(), "First");
        EXPECT_FALSE(loaded[2]->activeSelf());
        EXPECT_TRUE(loaded[1]->GetScene() == &engine.GetScene());
        EXPECT_EQ(static_cast<bool>(old), mode == SceneLoadMode::Additive);
        // The loaded roots go to the end in file order, behind Old when it is kept, and the
        // inactive one is listed too.
        EXPECT_EQ(engine.GetScene().Roots().back(), loaded[2]);
    }
}

TEST_F(SceneFileTest, ATemplateStaysDetachedAndRunsNothing) {
    LogCapture capture;
    auto root =
        Template(R"({"objects": [{"name": "T", "components": [{"type": "Tests.Marker"}]}]})");
    // A frame is run to give the marker its chance, since moments that were merely put off would
    // show up here.
    engine.RunFrames(1);
    EXPECT_TRUE(root->IsDetached());
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
    EXPECT_TRUE(Moments(capture).empty());
}

TEST_F(SceneFileTest, LoadsFromAFileAndNamesAFileItCannotRead) {
    tovrin::test::TempDir dir;
    auto file =
        dir.Write("resources/Start.scene.json", R"({"objects": [{"name": "GameManager"}]})");
    auto loaded = SceneFile::LoadScene(file, options);
    ASSERT_EQ(loaded.size(), 1u);
    // The handle returned by the loader and the object found in the scene are the same, so the
    // file's tree was placed there itself and not as a copy.
    EXPECT_EQ(engine.GetScene().Find("GameManager"), loaded[0]);

    auto missing = dir.Path() / "missing.json";
    // The exception is caught by hand because its parts are compared below; the ADD_FAILURE makes
    // the test fail if nothing is thrown.
    try {
        SceneFile::LoadTemplate(missing, options);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const SceneFileError& error) {
        EXPECT_EQ(error.File(), missing.string());
        // With no object to blame, the message goes straight from the file to the problem.
        EXPECT_EQ(std::string(error.what()), missing.string() + ": cannot read the file");
    }
}

TEST_F(SceneFileTest, EachProblemNamesTheFileTheObjectAndTheProblem) {
    struct Case {
        const char* text;
        // Names from the root down, joined by slashes, or empty when the fault lies in the
        // document as a whole. An object without a usable name appears by its index: the second
        // child of A is "A/[1]".
        const char* path;
        // Compared as a part of the error's problem text, so a case may leave out the beginning,
        // such as the component's name.
        const char* problem;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A",)", "", "malformed JSON"},
        {R"([])", "", R"(expected a JSON object with "objects", got array)"},
        {R"({"objects": {}})", "", R"(expected an "objects" array)"},
        {R"({"objects": [], "extra": 1})", "", R"(unknown key "extra")"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "No.Such"}]}]}]})",
         "A/B", R"(unknown component type "No.Such")"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Marker", "fields": {"labl": "x"}}]}]})",
         "A", R"(component Tests.Marker: unknown field "labl")"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Everything", "fields": {"count": "7"}}]}]})",
         "A", R"(component Tests.Everything field "count": expected int32, got string "7")"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Marker", "fields": {"peer": {"ref": "A/Nope"}}}]}]})",
         "A", R"(component Tests.Marker field "peer": no object at path "A/Nope")"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Linker", "fields": {"marker": {"ref": "A"}}}]}]})",
         "A", R"(field "marker": the object "A" has no component Tests.Marker)"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Linker", "fields": {"any": {"ref": "A", "component": "X.Y"}}}]}]})",
         "A", R"(field "any": unknown component type "X.Y")"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Linker", "fields": {"picture": {"asset": "P", "bundle": "b"}}}]}]})",
         "A", R"(field "picture": asset b:P not found)"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Linker", "fields": {"picture": {"resource": "Wrong/Kind"}}}]}]})",
         "A", R"(field "picture": asset resource:Wrong/Kind is of another kind)"},
        {R"({"objects": [{"name": "A", "components": [
            {"type": "Tests.Linker", "fields": {"targets": [{"ref": "A"}, {"ref": "B"}]}}]}]})",
         "A", R"(field "targets": element 1: no object at path "B")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Plain",
            "enabled": false}]}]})",
         "A", "component Tests.Plain cannot be disabled"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"tag": "x"}]}]})", "A/[1]",
         R"(an object needs a "name" text)"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "A", R"(unknown key "colour" in object)"},
        {R"({"objects": [{"name": "A", "transform": {}, "rectTransform": {}}]})", "A",
         R"(either "transform" or "rectTransform")"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1]}}]})", "A",
         R"(transform "position": expected vec3 (an array of 2 or 3 numbers), got [1])"},
        {R"({"objects": [{"name": "A", "transform": {"rotation": "left"}}]})", "A",
         R"(transform "rotation": expected degrees about z or a quaternion)"},
        {R"({"objects": [{"name": "A", "transform": {"pivot": [0, 0]}}]})", "A",
         R"(unknown key "pivot" in transform)"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "A", "out of range for layer"},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})", "A",
         R"(a component needs a "type" name)"},
    };
    // Gives the resolver a scene object under a name that one case uses for a picture, which
    // brings about the "of another kind" problem.
    assets.Add(AssetRef::Resource("Wrong/Kind"), SceneObject::CreateDetached("NotAPicture"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Parsing is inside the try as well, since some of the cases already fail there.
            SceneFile::LoadScene(SceneFile::Parse(c.text, "scenes/Bad.json"), "scenes/Bad.json",
                                 options, SceneLoadMode::Additive);
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& error) {
            EXPECT_EQ(error.File(), "scenes/Bad.json");
            EXPECT_EQ(error.ObjectPath(), c.path);
            EXPECT_THAT(error.Problem(), HasSubstr(c.problem));
            // Rebuilds the prefix that the full message should have: the path "A/B" gives object
            // "A/B": and an empty path gives nothing.
            std::string where = *c.path ? std::string("object \"") + c.path + "\": " : "";
            EXPECT_EQ(error.what(), "scenes/Bad.json: " + where + error.Problem());
        }
        // A refused file leaves no half-built objects in the scene. Additive mode is used, so the
        // count cannot be zero just because a load replaced the contents.
        EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
    }
}

TEST_F(SceneFileTest, NumbersPastWhatTheFieldHoldsAreRefusedNamingTheField) {
    // Wraps the given fields in a document with a single Tests.Everything component on object A,
    // so each case shows just the value that matters.
    auto fields = [](const std::string& json) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Tests.Everything",
            "fields": )" +
               json + "}]}]}";
    };
    auto placement = [](const std::string& json) {
        return R"({"objects": [{"name": "A", )" + json + "}]}";
    };
    // The text is a std::string because it is put together at run time; a plain pointer would be
    // left pointing at a temporary.
    struct Case {
        std::string text;
        const char* problem;
    };
    // The limits are those of the field's type. A float ends near 3.4028e38, so -3.5e38 is
    // refused; 2147483648 and -2147483649 lie one past either end of int32. The number 1e400 is
    // too large even for a double, so it already fails in the parser, and no field is named.
    const Case cases[] = {
        {fields(R"({"ratio": 1e300})"),
         R"(component Tests.Everything field "ratio": value 1e+300 is out of range for float)"},
        {fields(R"({"ratio": -3.5e38})"), R"(field "ratio": value -3.5e+38 is out of range)"},
        {fields(R"({"v2": [0, 1e300]})"), R"(field "v2": value 1e+300 is out of range for vec2)"},
        {fields(R"({"tint": [1, 1, 1e39]})"), R"(field "tint": value 1e+39 is out of range)"},
        {fields(R"({"weights": [1, -1e300]})"), R"(field "weights": element 1: value -1e+300)"},
        {fields(R"({"ratio": 1e400})"), "malformed JSON"},
        {fields(R"({"count": 2147483648})"), R"(field "count": value 2147483648 is out of range)"},
        {fields(R"({"count": -2147483649})"), R"(field "count": value -2147483649 is out of)"},
        {placement(R"("transform": {"position": [1e300, 0]})"),
         R"(transform "position": value 1e+300 is out of range for vec3)"},
        {placement(R"("transform": {"scale": [1, 1, -1e300]})"), R"(transform "scale": value)"},
        {placement(R"("transform": {"rotation": 1e300})"),
         R"(transform "rotation": value 1e+300 is out of range for degrees)"},
        {placement(R"("rectTransform": {"anchoredPosition": [1e300, -1e300]})"),
         R"(rectTransform "anchoredPosition": value 1e+300 is out of range)"},
        {placement(R"("rectTransform": {"sizeDelta": [1, 1e300]})"),
         R"(rectTransform "sizeDelta": value 1e+300)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SceneFile::LoadScene(SceneFile::Parse(c.text, "scenes/Bad.json"), "scenes/Bad.json",
                                 options, SceneLoadMode::Additive);
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& error) {
            EXPECT_THAT(error.Problem(), HasSubstr(c.problem));
        }
        // Counted after each case, so the final Find("A") below can only meet the object from the
        // good file.
        EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
    }
    // The largest floats still load.
    SceneFile::LoadScene(
        SceneFile::Parse(fields(R"({"ratio": -3.4e38, "v2": [3.4e38, 0]})"), "scenes/Good.json"),
        "scenes/Good.json", options, SceneLoadMode::Additive);
    EXPECT_FLOAT_EQ(engine.GetScene().Find("A")->GetComponent<Everything>()->ratio, -3.4e38f);
}

TEST_F(SceneFileTest, DeepNestingIsRefusedAndLongValuesAreQuotedInShort) {
    // Each level opens an object and its children array, and the wrapper opens two more, so the
    // depth is 2 + 2 * levels: 249 gives 500 and 250 gives 502.
    auto nestedChildren = [](int levels) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text + "]}";
    };
    // 249 levels of children take 500 levels of nesting: the most a file may hold.
    EXPECT_EQ(Template(nestedChildren(249))->GetName(), "n");
    // Puts the depth into a field's value instead of the object tree, so the limit must count
    // brackets wherever they occur.
    const std::string deepArray = R"({"objects": [{"name": "A", "components": [{"type":
        "Tests.Everything", "fields": {"v2": )" +
                                  std::string(100000, '[') + std::string(100000, ']') + "}}]}]}";
    for (const std::string& text : {nestedChildren(250), nestedChildren(100000), deepArray}) {
        try {
            // Parse alone has to refuse the text, before any tree is built from it.
            SceneFile::Parse(text, "deep.json");
            ADD_FAILURE() << "parsed " << text.size() << " bytes";
        } catch (const SceneFileError& error) {
            EXPECT_STREQ(error.what(),
                         "deep.json: arrays and objects nested deeper than 500 levels");
        }
    }

    // A million numbers for a field that takes two: the message must quote the value without
    // carrying all of it.
    std::string numbers = "[0";
    for (int i = 1; i < 1000000; ++i) numbers += ",0";
    numbers += "]";
    try {
        Template(R"({"objects": [{"name": "A", "components": [{"type": "Tests.Everything",
            "fields": {"v2": )" +
                 numbers + "}}]}]}");
        ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& error) {
        // Sixty characters of the value, then "...".
        std::string excerpt = "[";
        // The opening bracket, 29 times "0," and the last "0" make 1 + 58 + 1 = 60 characters.
        for (int i = 0; i < 29; ++i) excerpt += "0,";
        EXPECT_EQ(
            error.Problem(),
            R"(component Tests.Everything field "v2": expected vec2 (an array of 2 numbers), )"
            "got " +
                excerpt + "0...");
    }
    Json deep = Json::array();
    // Each turn wraps the value so far in a new array, which ends up 100000 levels deep. The move
    // hands the inner value over, where a copy would repeat the whole depth every turn.
    for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep), 1});
    // This value never went through Parse, so its depth limit does not help, and the excerpt must
    // stop by itself: eight levels are written out and the ninth is cut to "[...]".
    EXPECT_EQ(JsonExcerpt(deep), "[[[[[[[[[...],1],1],1],1],1],1],1],1]");
}

TEST_F(SceneFileTest, ATemplateHoldsExactlyOneTree) {
    try {
        // Both objects are valid, so the number of roots is the one thing left to refuse.
        Template(R"({"objects": [{"name": "A"}, {"name": "B"}]})");
        ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("test.json: a template holds exactly one object tree"));
    }
}

TEST_F(SceneFileTest, ListsEveryAssetTheFileNamesWithoutKnowingTheTypes) {
    Json document = SceneFile::Parse(R"({"objects": [
        {"name": "Canvas", "components": [
            {"type": "Game.Unknown", "fields": {
                "icon": {"asset": "dot", "bundle": "ui/common"}, "count": 3,
                "target": {"ref": "Canvas"}}}],
         "children": [{"name": "Bag", "components": [
            {"type": "ZindleEngine.UI.Image", "fields": {
                "sprites": [{"asset": "BagPanel", "bundle": "ui/bag"}, null,
                            {"resource": "Loading/Bar"}],
                "prefab": {"asset": "Coin", "bundle": "ui/common"}}}]}]}
        ]})",
                                     "list.json");

    // Works on the JSON alone, with no registry or resolver passed in, which is why types that are
    // not registered do no harm. The count, the "ref" and the null are passed over, leaving four
    // references.
    auto references = SceneFile::ListAssetReferences(document, "list.json");
    ASSERT_EQ(references.size(), 4u);
    EXPECT_EQ(references[0].asset, AssetRef::InBundle("ui/common", "dot"));
    EXPECT_EQ(references[0].objectPath, "Canvas");
    EXPECT_EQ(references[0].componentType, "Game.Unknown");
    EXPECT_EQ(references[0].field, "icon");
    // The order follows the file: a parent before its children, and "sprites" before "prefab" as
    // they are written.
    EXPECT_EQ(references[1].asset, AssetRef::InBundle("ui/bag", "BagPanel"));
    EXPECT_EQ(references[1].objectPath, "Canvas/Bag");
    // An asset inside a list is reported under the name of the field, without its index.
    EXPECT_EQ(references[1].field, "sprites");
    EXPECT_EQ(references[2].asset, AssetRef::Resource("Loading/Bar"));
    EXPECT_EQ(references[3].asset, AssetRef::InBundle("ui/common", "Coin"));
    // The bundle ui/common is used twice but listed once, and the resource adds none because it
    // belongs to no bundle. ui/bag comes first although the file names ui/common earlier.
    EXPECT_THAT(SceneFile::BundlesReferenced(document, "list.json"),
                ElementsAre("ui/bag", "ui/common"));

    // An asset name without its bundle is incomplete, and listing reports it with the same details
    // as loading does.
    Json bad = SceneFile::Parse(
        R"({"objects": [{"name": "A", "components": [{"type": "T", "fields": {
            "icon": {"asset": "x"}}}]}]})",
        "bad.json");
    try {
        SceneFile::ListAssetReferences(bad, "bad.json");
        ADD_FAILURE() << "listed";
    } catch (const SceneFileError& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr(R"(bad.json: object "A": component T field "icon": expected asset)"));
    }
}

TEST_F(SceneFileTest, SavingRefusesWhatItCannotName) {
    // Taking element 0 into an auto variable copies the shared pointer, so the tree outlives the
    // temporary vector it came from.
    auto root = SceneFile::BuildDetached(SceneFile::Parse(R"({"objects": [
        {"name": "Root", "children": [{"name": "Twin"}, {"name": "Twin"}],
         "components": [{"type": "Tests.Marker"}]}]})",
                                                          "save.json"),
                                         "save.json", options)[0];
    auto marker = root->GetComponent<PeerMarker>();
    // The second of two siblings with the same name. The path Root/Twin leads to the first, so a
    // reference to this one could not be read back correctly.
    SceneObject& hiddenTwin = root->GetTransform().GetChild(1).GetSceneObject();
    auto outside = SceneObject::CreateDetached("Outside");

    struct Case {
        // Changes the one shared tree before the save is tried. The cases run in order, each on
        // the state left by the one before.
        std::function<void()> arrange;
        const char* path;
        const char* problem;
    };
    const Case cases[] = {
        {[&] { marker->peer = outside; }, "Root",
         R"(component Tests.Marker field "peer": refers to the object "Outside" outside the written objects)"},
        {[&] { marker->peer = hiddenTwin.Self(); }, "Root",
         R"(refers to "Root/Twin", which no path names)"},
        {[&] {
             // Clears the bad reference from the previous case, which would otherwise be reported
             // on Root before the unregistered component is reached.
             marker->peer = {};
             hiddenTwin.AddComponent<Unregistered>();
         },
         "Root/Twin", "is not registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        c.arrange();
        try {
            SceneFile::Save({root.get()}, options);
            ADD_FAILURE() << "saved";
        } catch (const SceneFileError& error) {
            // The path names the object that holds the trouble: Root for its marker's reference,
            // Root/Twin for the component without a registered name.
            EXPECT_EQ(error.ObjectPath(), c.path);
            EXPECT_THAT(error.Problem(), HasSubstr(c.problem));
        }
    }
}

TEST_F(SceneFileTest, SaveToFileWritesADocumentThatLoadsAgain) {
    tovrin::test::TempDir dir;
    auto root = Template(R"({"objects": [{"name": "T", "components": [
        {"type": "Tests.Marker", "fields": {"label": "x", "peer": {"ref": "T/C"}}}],
        "children": [{"name": "C"}]}]})");
    auto file = dir.Path() / "T.prefab.json";
    SceneFile::SaveToFile(file, {root.get()}, options);
    auto again = SceneFile::LoadTemplate(file, options);
    auto marker = again->GetComponent<PeerMarker>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->label, "x");
    // The first tree is still alive, so this comparison shows that the reference was found again
    // by its path within the new tree and does not point back into the old one.
    EXPECT_EQ(marker->peer.Get(), &again->GetTransform().GetChild(0).GetSceneObject());
}

}  // namespace
}  // namespace zindle
