/*
 * Checks the reading of skeleton files from both sides. One valid JSON document is the base: the
 * first test parses it and looks up bones, slots, skins, sprites, mix times and events, while the
 * second damages a copy in one place per case and expects a SkeletonDataError that names the file
 * and the member at fault. Both pass the document on as text through dump(), so they take the same
 * path as a file's contents. Names, indices and counts in the base are repeated in the checks and
 * in the damage paths, so changing it means changing them too.
 */
#include "platform/skeleton/SkeletonData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/reflect/FieldKind.h"

namespace zindle {
namespace {

using ::testing::HasSubstr;

// A small file touching every kind of member; the damaged cases below break one thing each.
Json GoodSkeletonFile() {
    // Some members are left out on purpose to exercise defaults: "open" gives no type and is read
    // as a region, the bones give no scale, and the first mesh vertex gives only x. A null
    // attachment name is valid and means that the slot shows nothing.
    return Json::parse(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 40, "length": 120}],
      "slots": [{"name": "shadow", "bone": "root", "attachment": "shadow", "color": [1, 1, 1, 0.5]},
                {"name": "hand", "bone": "arm", "attachment": "open"}],
      "skins": {
        "default": {
          "shadow": {"shadow": {"type": "region", "sprite": {"asset": "shadow", "bundle": "race"},
                                "width": 80, "height": 20}},
          "hand": {
            "open": {"sprite": {"asset": "hand_open", "bundle": "race"}, "width": 64, "height": 96},
            "press": {"type": "mesh", "sprite": {"asset": "hand_press", "bundle": "race"},
                      "triangles": [0, 1, 2],
                      "vertices": [{"uv": [0, 0], "x": -32},
                                   {"uv": [1, 0], "weights": [{"bone": "arm", "x": 32, "weight": 0.5},
                                                              {"bone": "root", "x": 32, "y": 40, "weight": 0.5}]},
                                   {"uv": [1, 1], "x": 32, "y": 96}]}
          }
        },
        "gold": {"hand": {"open": {"sprite": {"asset": "hand_gold", "bundle": "race"},
                                   "width": 64, "height": 96}}}
      },
      "events": {"tap": {"int": 3, "float": 0.25, "string": "declared"}},
      "mix": {"default": 0.1, "pairs": [{"from": "idle", "to": "tap", "duration": 0.15}]},
      "animations": {
        "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}},
        "tap": {
          "slots": {"hand": {"attachment": [{"time": 0, "name": "press"}, {"time": 0.3, "name": null}]}},
          "drawOrder": [{"time": 0.1, "order": ["hand", "shadow"]}, {"time": 0.5}],
          "events": [{"time": 0.2, "name": "tap", "string": "down"}]
        }
      }
    })");
}

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsEventsMixesAndSprites) {
    auto data = SkeletonData::Parse(GoodSkeletonFile().dump(), "Hand.skel.json");
    ASSERT_EQ(data->Bones().size(), 2u);
    // Parents are kept as indices into the bone list, and a parent has to come earlier in the file
    // than its child.
    EXPECT_EQ(data->Bones()[1].parent, 0);
    EXPECT_FLOAT_EQ(data->Bones()[1].y, 40.0f);
    EXPECT_FLOAT_EQ(data->Bones()[1].scaleX, 1.0f) << "scales default to 1";
    EXPECT_EQ(data->FindSlotIndex("hand"), 1);
    // An unknown name gives -1 rather than an exception, so callers must test the result before
    // using it as an index.
    EXPECT_EQ(data->FindBoneIndex("leg"), -1);
    EXPECT_FLOAT_EQ(data->Slots()[0].color.a, 0.5f);

    // With no skin given the search goes to the default skin. The 1 is the index of slot "hand",
    // because attachments are looked up per slot.
    const Attachment* press = data->FindAttachment(nullptr, 1, "press");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->VertexCount(), 3u);
    EXPECT_EQ(press->vertexWeights[1], std::make_pair(1, 2)) << "the second vertex has two weights";
    const Skin* gold = data->FindSkin("gold");
    EXPECT_EQ(data->FindAttachment(gold, 1, "open")->sprite.name, "hand_gold");
    // The gold skin replaces only "open", so "press" comes back as the very same object that the
    // default skin holds, not as a copy.
    EXPECT_EQ(data->FindAttachment(gold, 1, "press"), press) << "the default skin fills in";

    // Four pictures are named across both skins: shadow, hand_open, hand_press and hand_gold. An
    // attachment's spriteIndex points into this list.
    ASSERT_EQ(data->Sprites().size(), 4u);
    EXPECT_EQ(data->Sprites()[static_cast<std::size_t>(press->spriteIndex)],
              AssetRef::InBundle("race", "hand_press"));

    EXPECT_FLOAT_EQ(data->MixDuration("idle", "tap"), 0.15f);
    // Only idle to tap is listed as a pair, so the way back falls to the default of 0.1.
    EXPECT_FLOAT_EQ(data->MixDuration("tap", "idle"), 0.1f) << "pairs have a direction";

    const SkeletonClip* tap = data->FindAnimation("tap");
    ASSERT_NE(tap, nullptr);
    // The attachment keys end at 0.3 and the event is at 0.2, but the draw order has a key at 0.5.
    EXPECT_FLOAT_EQ(tap->duration, 0.5f) << "the last key of any timeline";
    ASSERT_EQ(tap->events.size(), 1u);
    const SkeletonEvent& event = tap->events[0];
    // The key gives neither int nor float, so both come from the declaration under "events"; only
    // its string is overridden.
    EXPECT_EQ(event.intValue, 3);
    EXPECT_FLOAT_EQ(event.floatValue, 0.25f);
    EXPECT_EQ(event.stringValue, "down") << "the key's own value wins";
    EXPECT_TRUE(tap->drawOrder[1].order.empty()) << "no order means the setup order";
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 1.0f);
}

// Each case must fail for its own reason, so a damage has to leave the rest of the file valid;
// otherwise an earlier check could report another member.
TEST(SkeletonDataTest, RefusesDamagedFilesNamingTheMember) {
    struct Case {
        // The start of the message after the file name: the quoted path of the member and then the
        // complaint, which may go on beyond this text.
        const char* expected;
        // Edits the file in place. Indexing a Json that is not const creates missing members, so a
        // misspelt path here adds something new instead of failing at once, and the case then ends
        // with the wrong message.
        std::function<void(Json&)> damage;
    };
    // The path names the place where the reader notices the fault, which is not always the place
    // edited. Moving the first rotate key to time 2 is reported at the second key, whose time 1 is
    // then no longer later.
    const Case cases[] = {
        {"\"bones[1].rotaton\": unknown member", [](Json& f) { f["bones"][1]["rotaton"] = 1; }},
        {"\"bones[1].parent\": no earlier bone \"leg\"",
         [](Json& f) { f["bones"][1]["parent"] = "leg"; }},
        {"\"bones[1].parent\": missing", [](Json& f) { f["bones"][1].erase("parent"); }},
        {"\"bones[0].parent\": the first bone is the root",
         [](Json& f) { f["bones"][0]["parent"] = "arm"; }},
        {"\"bones[1].name\": a second bone named \"root\"",
         [](Json& f) { f["bones"][1]["name"] = "root"; }},
        {"\"bones\": a skeleton needs at least one bone",
         [](Json& f) { f["bones"] = Json::array(); }},
        {"\"slots[1].bone\": no bone \"leg\"", [](Json& f) { f["slots"][1]["bone"] = "leg"; }},
        {"\"slots[0].color[3]\": must lie in 0..1", [](Json& f) { f["slots"][0]["color"][3] = 2; }},
        {"\"slots[1].attachment\": no skin has an attachment \"fist\"",
         [](Json& f) { f["slots"][1]["attachment"] = "fist"; }},
        {"\"skins.default.foot\": no slot \"foot\"",
         [](Json& f) { f["skins"]["default"]["foot"] = Json::object(); }},
        {"\"skins.default.hand.open.type\": must be \"region\" or \"mesh\"",
         [](Json& f) { f["skins"]["default"]["hand"]["open"]["type"] = "clipping"; }},
        {"\"skins.default.hand.open.height\": missing",
         [](Json& f) { f["skins"]["default"]["hand"]["open"].erase("height"); }},
        {"\"skins.default.hand.open.sprite\": missing",
         [](Json& f) { f["skins"]["default"]["hand"]["open"].erase("sprite"); }},
        {"\"skins.default.hand.open.triangles\": unknown member",
         [](Json& f) { f["skins"]["default"]["hand"]["open"]["triangles"] = Json::array(); }},
        {"\"skins.default.hand.press.triangles\": must hold three indices per triangle",
         [](Json& f) { f["skins"]["default"]["hand"]["press"]["triangles"].push_back(0); }},
        {"\"skins.default.hand.press.triangles[2]\": no vertex 3",
         [](Json& f) { f["skins"]["default"]["hand"]["press"]["triangles"][2] = 3; }},
        {"\"skins.default.hand.press.vertices[1].weights\": the weights sum to 0.9",
         [](Json& f) {
             // The other weight stays 0.5, so the sum is 0.4 + 0.5 = 0.9 instead of 1.
             f["skins"]["default"]["hand"]["press"]["vertices"][1]["weights"][0]["weight"] = 0.4;
         }},
        {"\"skins.default.hand.press.vertices[1].weights[1].bone\": no bone \"leg\"",
         [](Json& f) {
             // The second weight is damaged, so the message must carry index 1 for the weight as
             // well as for the vertex.
             f["skins"]["default"]["hand"]["press"]["vertices"][1]["weights"][1]["bone"] = "leg";
         }},
        {"\"skins.default.hand.press.vertices[2]\": a vertex has either x and y",
         [](Json& f) {
             // Vertex 2 already has x and y. Giving it the valid weights of vertex 1 as well makes
             // only the combination wrong, not either part.
             auto& vertices = f["skins"]["default"]["hand"]["press"]["vertices"];
             vertices[2]["weights"] = vertices[1]["weights"];
         }},
        {"\"skins.default.hand.press.vertices[0].uv\": missing",
         [](Json& f) { f["skins"]["default"]["hand"]["press"]["vertices"][0].erase("uv"); }},
        {"\"events.tap.int\": must be a whole number",
         [](Json& f) { f["events"]["tap"]["int"] = 0.5; }},
        {"\"mix.pairs[0].to\": no animation \"jump\"",
         [](Json& f) { f["mix"]["pairs"][0]["to"] = "jump"; }},
        {"\"mix.default\": must not be negative", [](Json& f) { f["mix"]["default"] = -1; }},
        {"\"animations.idle.bones.leg\": no bone \"leg\"",
         [](Json& f) { f["animations"]["idle"]["bones"]["leg"] = Json::object(); }},
        {"\"animations.idle.bones.arm.rotate[1].time\": keys must come in increasing time",
         [](Json& f) { f["animations"]["idle"]["bones"]["arm"]["rotate"][0]["time"] = 2; }},
        {"\"animations.idle.bones.arm.rotate[0].x\": unknown member",
         [](Json& f) { f["animations"]["idle"]["bones"]["arm"]["rotate"][0]["x"] = 1; }},
        {"\"animations.idle.bones.arm.rotate[0].curve\": must be \"linear\", \"stepped\"",
         [](Json& f) { f["animations"]["idle"]["bones"]["arm"]["rotate"][0]["curve"] = "ease"; }},
        {"\"animations.idle.bones.arm.rotate[0].curve[2]\": must lie in 0..1",
         [](Json& f) {
             // The 1.5 is the x of the second handle. Handle x values are times and are held to
             // 0..1.
             f["animations"]["idle"]["bones"]["arm"]["rotate"][0]["curve"] = {0.25, 0, 1.5, 1};
         }},
        {"\"animations.tap.slots.hand.attachment[0].name\": no skin has an attachment \"fist\"",
         [](Json& f) {
             // The good file uses "press" here. The name must be one that some skin offers for
             // this slot.
             f["animations"]["tap"]["slots"]["hand"]["attachment"][0]["name"] = "fist";
         }},
        {"\"animations.tap.drawOrder[0].order\": must list every slot once",
         [](Json& f) { f["animations"]["tap"]["drawOrder"][0]["order"] = {"hand"}; }},
        {"\"animations.tap.drawOrder[0].order[1]\": slot \"hand\" listed twice",
         [](Json& f) {
             // Two entries match the number of slots, so the length is right and the repeated name
             // is what gets refused. The case above has one entry and fails on the length.
             f["animations"]["tap"]["drawOrder"][0]["order"] = {"hand", "hand"};
         }},
        {"\"animations.tap.events[0].name\": no event \"clap\" is declared",
         [](Json& f) { f["animations"]["tap"]["events"][0]["name"] = "clap"; }},
        {"\"skinz\": unknown member", [](Json& f) { f["skinz"] = Json::object(); }},
    };
    for (const Case& c : cases) {
        // Each case starts from an undamaged file, so damages never add up.
        Json file = GoodSkeletonFile();
        c.damage(file);
        try {
            SkeletonData::Parse(file.dump(), "Hand.skel.json");
            // Reached only when Parse accepts the damaged file. It records a failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted, expected " << c.expected;
        } catch (const SkeletonDataError& error) {
            // Joining the file name to the expected text requires the member's path to follow it
            // directly. An exception of another type is not caught here and fails the test.
            EXPECT_THAT(error.what(), HasSubstr(std::string("Hand.skel.json: ") + c.expected));
        }
    }
    // Valid JSON whose top level is a list instead of an object.
    EXPECT_THROW(SkeletonData::Parse("[1]", "A.skel.json"), SkeletonDataError);
    // Text that breaks off in the middle. The JSON parser's own error must reach the caller as a
    // SkeletonDataError too.
    EXPECT_THROW(SkeletonData::Parse("{\"bones\": ", "A.skel.json"), SkeletonDataError);
}

}  // namespace
}  // namespace zindle
