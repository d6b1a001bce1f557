// Reads skeleton files (docs/skeleton.md) into SkeletonData, naming the member at fault in
// every error: "Hand.skel.json: "bones[2].parent": no earlier bone "arm"".

#include <cmath>
#include <numbers>
#include <set>

#include "platform/animation/JsonFieldReader.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/skeleton/SkeletonData.h"

namespace zindle {

// Builds one SkeletonData from JSON. Read goes through the sections in dependency order, and the
// section readers append to the object behind data_, so later sections can turn names into indexes
// by looking at what is already stored. The `at` and `where` strings carry the path of the member
// being read and end up in the error. Fail does not return: the code after a failed check relies
// on the check having held.
class SkeletonDataReader : JsonFieldReader<SkeletonDataError> {
  public:
    explicit SkeletonDataReader(std::string_view fileName) : JsonFieldReader(fileName) {}

    // The result is complete or absent: an error leaves by exception, and the partly filled data
    // is released with the local pointer.
    std::shared_ptr<const SkeletonData> Read(std::string_view text) {
        Json json = ParseObject(text, "a skeleton file");
        // Members are read in the order they depend on each other, whatever order the file
        // lists them in; the first pass only refuses unknown ones.
        Members(json, "", {"bones", "slots", "skins", "events", "mix", "animations"},
                [](const std::string&, const Json&, const std::string&) {});
        auto data = std::make_shared<SkeletonData>();
        // The other methods reach the skeleton through this raw pointer, so it has to be set
        // before the first section is read.
        data_ = data.get();
        // A missing "bones" is read as an empty list, so it ends in the same error as an empty
        // one; the other sections may be left out.
        ReadBones(json.contains("bones") ? json["bones"] : Json::array());
        if (json.contains("slots")) ReadSlots(json["slots"]);
        // Skins come after slots, whose count sizes their tables, and after bones, which mesh
        // weights name.
        if (json.contains("skins")) ReadSkins(json["skins"]);
        // Runs even when the file has no skins, so that a slot naming an attachment is still
        // refused then.
        CheckSetupAttachments();
        // Event keys take their defaults from the declared events, and mix pairs name animations,
        // hence events, animations, mix in this order.
        if (json.contains("events")) ReadEvents(json["events"]);
        if (json.contains("animations")) ReadAnimations(json["animations"]);
        if (json.contains("mix")) ReadMix(json["mix"]);
        return data;
    }

  private:
    static std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

    // Refusing empty names lets the callers use an empty string to mean "not given".
    std::string Name(const Json& value, const std::string& at) const {
        std::string name = Text(value, at);
        if (name.empty()) Fail(at, "must not be empty");
        return name;
    }

    // A value such as 2.5 is refused, not rounded.
    int Integer(const Json& value, const std::string& at) const {
        if (!value.is_number_integer()) Fail(at, "must be a whole number");
        return value.get<int>();
    }

    // Both ends are allowed. Besides colours and UVs this guards the x handles of curves.
    float UnitNumber(const Json& value, const std::string& at) const {
        float number = Number(value, at);
        if (number < 0.0f || number > 1.0f) Fail(at, "must lie in 0..1");
        return number;
    }

    // All four channels are required: [1, 0, 0] is refused instead of getting a default alpha.
    Color ReadColor(const Json& value, const std::string& at) const {
        if (!value.is_array() || value.size() != 4) Fail(at, "must be [r, g, b, a]");
        // A braced list is evaluated left to right, so the first bad channel is the one reported.
        return {UnitNumber(value[0], at + "[0]"), UnitNumber(value[1], at + "[1]"),
                UnitNumber(value[2], at + "[2]"), UnitNumber(value[3], at + "[3]")};
    }

    // Unlike FindBoneIndex this fails on an unknown name, so the result can be used as an index
    // without a check.
    int BoneIndex(const Json& value, const std::string& at) const {
        std::string name = Text(value, at);
        int index = data_->FindBoneIndex(name);
        if (index < 0) Fail(at, "no bone " + Quoted(name));
        return index;
    }

    int SlotIndex(const std::string& name, const std::string& at) const {
        int index = data_->FindSlotIndex(name);
        if (index < 0) Fail(at, "no slot " + Quoted(name));
        return index;
    }

    // ---- bones and slots -------------------------------------------------------------------

    void ReadBones(const Json& value) {
        // A bone is stored once its members are read, so its index is its place in the file. A
        // parent is searched among the bones stored so far, which keeps each parent's index below
        // its child's and rules out cycles. With root, arm and hand in that order, "parent": "arm"
        // gives hand the parent 1.
        ForEach(value, "bones", [&](const Json& item, const std::string& at) {
            BoneData bone;
            bool hasParent = false;
            Members(item, at,
                    {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "shearX", "shearY",
                     "length"},
                    [&](const std::string& key, const Json& member, const std::string& where) {
                        if (key == "name") {
                            bone.name = Name(member, where);
                            // The bone being read is not stored yet, so it cannot collide with
                            // itself.
                            if (data_->FindBoneIndex(bone.name) >= 0)
                                Fail(where, "a second bone named " + Quoted(bone.name));
                        } else if (key == "parent") {
                            std::string parent = Text(member, where);
                            // Checked before the lookup; otherwise the first bone's parent would
                            // be reported as an unknown name.
                            if (data_->bones_.empty())
                                Fail(where, "the first bone is the root and has no parent");
                            bone.parent = data_->FindBoneIndex(parent);
                            if (bone.parent < 0) Fail(where, "no earlier bone " + Quoted(parent));
                            // Tells a left-out parent apart, so that a second root can be refused
                            // below with a message of its own.
                            hasParent = true;
                        } else if (key == "length") {
                            bone.length = NonNegative(member, where);
                        } else {
                            *BoneField(bone, key) = Number(member, where);
                        }
                    });
            if (bone.name.empty()) Fail(at + ".name", "missing");
            // Without this a later bone would keep the default parent of -1 and become another
            // root.
            if (!data_->bones_.empty() && !hasParent)
                Fail(at + ".parent", "missing (only the first bone is a root)");
            data_->bones_.push_back(std::move(bone));
        });
        if (data_->bones_.empty()) Fail("bones", "a skeleton needs at least one bone");
    }

    // Anything unrecognised falls through to shearY, so the caller must have dealt with the name,
    // parent and length and let no unknown key in.
    static float* BoneField(BoneData& bone, const std::string& key) {
        if (key == "x") return &bone.x;
        if (key == "y") return &bone.y;
        if (key == "rotation") return &bone.rotation;
        if (key == "scaleX") return &bone.scaleX;
        if (key == "scaleY") return &bone.scaleY;
        if (key == "shearX") return &bone.shearX;
        return &bone.shearY;
    }

    void ReadSlots(const Json& value) {
        // The place of a slot in this list is its index, and also its place in the setup draw
        // order, which SkeletonClip::ApplyDiscrete restores by counting up from 0.
        ForEach(value, "slots", [&](const Json& item, const std::string& at) {
            SlotData slot;
            bool hasBone = false;
            Members(item, at, {"name", "bone", "attachment", "color"},
                    [&](const std::string& key, const Json& member, const std::string& where) {
                        if (key == "name") {
                            slot.name = Name(member, where);
                            if (data_->FindSlotIndex(slot.name) >= 0)
                                Fail(where, "a second slot named " + Quoted(slot.name));
                        } else if (key == "bone") {
                            slot.bone = BoneIndex(member, where);
                            // Needed because the default bone, 0, is also a valid answer: it is
                            // the root.
                            hasBone = true;
                        } else if (key == "attachment") {
                            // Null means that the slot shows nothing in the setup pose, just like
                            // leaving the member out; an empty string is an error. Whether the
                            // attachment exists can be checked only after the skins are read.
                            if (!member.is_null()) slot.attachment = Name(member, where);
                        } else {
                            slot.color = ReadColor(member, where);
                        }
                    });
            if (slot.name.empty()) Fail(at + ".name", "missing");
            if (!hasBone) Fail(at + ".bone", "missing");
            data_->slots_.push_back(std::move(slot));
        });
    }

    // ---- skins and attachments ------------------------------------------------------------

    void ReadSkins(const Json& value) {
        if (!value.is_object()) Fail("skins", "must be an object");
        for (const auto& [skinName, skinValue] : value.items()) {
            std::string at = "skins." + skinName;
            if (skinName.empty()) Fail(at, "a skin needs a name");
            Skin skin;
            skin.name = skinName;
            // One table per slot, including slots that the skin does not mention. With three slots
            // and a skin that fills just slot 2, tables 0 and 1 stay empty and lookups there
            // simply find nothing.
            skin.slots.resize(data_->slots_.size());
            if (!skinValue.is_object()) Fail(at, "must be an object");
            for (const auto& [slotName, slotValue] : skinValue.items()) {
                std::string slotAt = at + "." + slotName;
                int slot = SlotIndex(slotName, slotAt);
                if (!slotValue.is_object()) Fail(slotAt, "must be an object");
                for (const auto& [attachmentName, attachmentValue] : slotValue.items()) {
                    std::string attachmentAt = slotAt + "." + attachmentName;
                    if (attachmentName.empty()) Fail(attachmentAt, "an attachment needs a name");
                    Attachment attachment = ReadAttachment(attachmentValue, attachmentAt);
                    // The name comes from the key in the skin, since ReadAttachment sees the value
                    // alone.
                    attachment.name = attachmentName;
                    skin.slots[static_cast<std::size_t>(slot)].emplace(attachmentName,
                                                                       std::move(attachment));
                }
            }
            data_->skins_.emplace(skinName, std::move(skin));
        }
        // Taken after the last skin is in. Map nodes stay in place, so the pointer would survive
        // later inserts, but a copy of the SkeletonData would still point into the original's map.
        data_->defaultSkin_ = data_->FindSkin("default");
    }

    // One skin with the attachment is enough. Requiring it in all of them would forbid skins that
    // leave a slot bare.
    bool SlotHasAttachment(int slot, std::string_view name) const {
        for (const auto& [skinName, skin] : data_->skins_) {
            if (skin.Find(slot, name)) return true;
        }
        return false;
    }

    // Slots are read before skins, so the attachment names they hold are checked here, afterwards.
    void CheckSetupAttachments() const {
        for (std::size_t i = 0; i < data_->slots_.size(); ++i) {
            const SlotData& slot = data_->slots_[i];
            if (!slot.attachment.empty() &&
                !SlotHasAttachment(static_cast<int>(i), slot.attachment))
                Fail("slots[" + std::to_string(i) + "].attachment",
                     "no skin has an attachment " + Quoted(slot.attachment) + " for this slot");
        }
    }

    // The type is looked up ahead of the other members, because it decides which of them are
    // allowed. Without one the attachment is a region.
    Attachment ReadAttachment(const Json& value, const std::string& at) {
        if (!value.is_object()) Fail(at, "must be an object");
        Attachment attachment;
        if (value.contains("type")) {
            std::string type = Text(value["type"], at + ".type");
            if (type == "mesh") {
                attachment.type = Attachment::Type::Mesh;
            } else if (type != "region") {
                Fail(at + ".type", "must be \"region\" or \"mesh\"");
            }
        }
        bool hasSprite = false;
        // Handles the members that regions and meshes share and returns true when the caller has
        // nothing left to do for a key. "type" counts as handled because it was read above.
        auto readCommon = [&](const std::string& key, const Json& member,
                              const std::string& where) {
            if (key == "sprite") {
                attachment.sprite = ReadSprite(member, where);
                hasSprite = true;
                return true;
            }
            if (key == "color") {
                attachment.color = ReadColor(member, where);
                return true;
            }
            return key == "type";
        };
        if (attachment.type == Attachment::Type::Region) {
            ReadRegion(value, at, attachment, readCommon);
        } else {
            ReadMesh(value, at, attachment, readCommon);
        }
        if (!hasSprite) Fail(at + ".sprite", "missing");
        // Done after the check above, so that an empty reference does not enter the sprite list.
        attachment.spriteIndex = SpriteIndex(attachment.sprite);
        return attachment;
    }

    // A FieldError knows nothing of the place in this file, so it is raised again through Fail
    // with the path of the member.
    AssetRef ReadSprite(const Json& value, const std::string& at) const {
        try {
            AssetRef ref = field_detail::ReadAssetForm(value);
            if (ref.IsEmpty()) Fail(at, "names no sprite");
            return ref;
        } catch (const FieldError& error) {
            Fail(at, error.what());
        }
    }

    // Shares one entry among equal references: attachments showing A, B and A get 0, 1 and 0, and
    // the list holds two sprites. The order of first use is the order in which the sprites are
    // later resolved, so entries must not be moved or removed.
    int SpriteIndex(const AssetRef& sprite) {
        auto& sprites = data_->sprites_;
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            if (sprites[i] == sprite) return static_cast<int>(i);
        }
        sprites.push_back(sprite);
        return static_cast<int>(sprites.size() - 1);
    }

    // Turns an image rectangle into the same vertices, weights and triangles that a mesh has, so
    // that users of an Attachment need no separate path for regions. Position, rotation and scale
    // are used up here and not kept.
    template <class Common>
    void ReadRegion(const Json& value, const std::string& at, Attachment& attachment,
                    Common& readCommon) {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
        bool hasWidth = false, hasHeight = false;
        Members(value, at,
                {"type", "sprite", "color", "x", "y", "rotation", "scaleX", "scaleY", "width",
                 "height"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (readCommon(key, member, where)) return;
                    if (key == "width") {
                        width = NonNegative(member, where);
                        hasWidth = true;
                    } else if (key == "height") {
                        height = NonNegative(member, where);
                        hasHeight = true;
                    } else {
                        // The known list and the branches above leave just these five names, so
                        // exactly one assignment applies.
                        float number = Number(member, where);
                        if (key == "x") x = number;
                        if (key == "y") y = number;
                        if (key == "rotation") rotation = number;
                        if (key == "scaleX") scaleX = number;
                        if (key == "scaleY") scaleY = number;
                    }
                });
        // The size has no default and is not taken from the sprite, so both members must be
        // written out.
        if (!hasWidth) Fail(at + ".width", "missing");
        if (!hasHeight) Fail(at + ".height", "missing");
        // The quad's corners in the bone's space, fixed once: scaled, turned, then moved.
        float radians = rotation * std::numbers::pi_v<float> / 180.0f;
        float cosine = std::cos(radians), sine = std::sin(radians);
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // The order of the corners is bottom left, bottom right, top right, top left, which the
        // triangle indices below depend on. With width 100, height 50, rotation 90 and x 10, the
        // bottom right corner is (50, -25) before turning and (35, 50) after turning and moving.
        for (const auto& corner : corners) {
            // Scaled before turning, so the scale follows the image's own axes; a negative factor
            // mirrors the image.
            float localX = corner[0] * width * scaleX;
            float localY = corner[1] * height * scaleY;
            // The start is the number of weights so far, so it must be taken before the push. The
            // four corners get the ranges (0, 1), (1, 1), (2, 1) and (3, 1).
            attachment.vertexWeights.emplace_back(static_cast<int>(attachment.weights.size()), 1);
            attachment.weights.push_back(
                {-1, x + cosine * localX - sine * localY, y + sine * localX + cosine * localY, 1});
            // Derived from the unscaled corner: -0.5 becomes 0 and 0.5 becomes 1, so the quad
            // shows the whole sprite whatever its size.
            attachment.uvs.push_back(corner[0] + 0.5f);
            attachment.uvs.push_back(corner[1] + 0.5f);
        }
        // Two triangles sharing the diagonal from bottom left to top right, both counter-clockwise
        // with y up unless the scale mirrors them.
        attachment.triangles = {0, 1, 2, 0, 2, 3};
    }

    // Collects vertices and triangles in whatever order the members come, then checks them
    // together. The indices cannot be judged while reading, because "triangles" may be visited
    // before "vertices".
    template <class Common>
    void ReadMesh(const Json& value, const std::string& at, Attachment& attachment,
                  Common& readCommon) {
        bool hasVertices = false, hasTriangles = false;
        Members(value, at, {"type", "sprite", "color", "triangles", "vertices"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (readCommon(key, member, where)) return;
                    if (key == "vertices") {
                        ForEach(member, where, [&](const Json& item, const std::string& v) {
                            ReadMeshVertex(item, v, attachment);
                        });
                        hasVertices = true;
                    } else {
                        // Just a whole number is required here; the range is checked below, once
                        // the vertex count is known.
                        ForEach(member, where, [&](const Json& item, const std::string& t) {
                            attachment.triangles.push_back(Integer(item, t));
                        });
                        hasTriangles = true;
                    }
                });
        if (!hasVertices || attachment.VertexCount() < 3)
            Fail(at + ".vertices", "a mesh needs at least three vertices");
        if (!hasTriangles || attachment.triangles.empty())
            Fail(at + ".triangles", "a mesh needs at least one triangle");
        // Seven indices, for example, would be two triangles and a stray one.
        if (attachment.triangles.size() % 3 != 0)
            Fail(at + ".triangles", "must hold three indices per triangle");
        // Drawing code can index the vertices without a check thanks to this. A mesh of four
        // vertices accepts 0 to 3, and the message gives the position of the bad entry.
        for (std::size_t i = 0; i < attachment.triangles.size(); ++i) {
            int index = attachment.triangles[i];
            if (index < 0 || static_cast<std::size_t>(index) >= attachment.VertexCount())
                Fail(at + ".triangles[" + std::to_string(i) + "]",
                     "no vertex " + std::to_string(index) + " (the mesh has " +
                         std::to_string(attachment.VertexCount()) + ")");
        }
    }

    // Appends one vertex as two UV numbers, its weights and the range that covers them. All three
    // lists must grow together, or later vertices would pick up the wrong entries.
    void ReadMeshVertex(const Json& value, const std::string& at, Attachment& attachment) {
        float x = 0, y = 0;
        bool hasUv = false, hasPosition = false, hasWeights = false;
        // Remembered before the members are read, since ReadWeights appends directly to the shared
        // list. An unweighted vertex followed by one with three weights gives the ranges (0, 1)
        // and (1, 3).
        int first = static_cast<int>(attachment.weights.size());
        Members(value, at, {"uv", "x", "y", "weights"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "uv") {
                        if (!member.is_array() || member.size() != 2) Fail(where, "must be [u, v]");
                        // Goes straight into the list; the check below makes sure that no vertex
                        // leaves its pair out, which would shift the UVs of those after it.
                        attachment.uvs.push_back(UnitNumber(member[0], where + "[0]"));
                        attachment.uvs.push_back(UnitNumber(member[1], where + "[1]"));
                        hasUv = true;
                    } else if (key == "weights") {
                        ReadWeights(member, where, attachment);
                        hasWeights = true;
                    } else {
                        (key == "x" ? x : y) = Number(member, where);
                        hasPosition = true;
                    }
                });
        if (!hasUv) Fail(at + ".uv", "missing");
        // One coordinate is enough to count as a position, so x alone beside weights is refused
        // too.
        if (hasWeights && hasPosition)
            Fail(at, "a vertex has either x and y (in its slot's bone) or weights, not both");
        // A plain vertex becomes a single full weight on bone -1, the slot's bone. A left-out x or
        // y counts as 0.
        if (!hasWeights) attachment.weights.push_back({-1, x, y, 1});
        attachment.vertexWeights.emplace_back(first,
                                              static_cast<int>(attachment.weights.size()) - first);
    }

    // Appends the weights of one vertex. Each entry has its own position, given in the space of
    // the bone it names; a left-out x or y is 0 there.
    void ReadWeights(const Json& value, const std::string& at, Attachment& attachment) {
        double sum = 0;
        // The list already holds the weights of earlier vertices, so emptiness is judged by
        // growth, not by size.
        std::size_t before = attachment.weights.size();
        ForEach(value, at, [&](const Json& item, const std::string& w) {
            MeshWeight weight;
            bool hasBone = false, hasWeight = false;
            Members(item, w, {"bone", "x", "y", "weight"},
                    [&](const std::string& key, const Json& member, const std::string& where) {
                        if (key == "bone") {
                            weight.bone = BoneIndex(member, where);
                            hasBone = true;
                        } else if (key == "weight") {
                            weight.weight = NonNegative(member, where);
                            hasWeight = true;
                        } else {
                            (key == "x" ? weight.x : weight.y) = Number(member, where);
                        }
                    });
            // Bone and weight have defaults meant for unweighted vertices, so leaving them out has
            // to be caught explicitly.
            if (!hasBone) Fail(w + ".bone", "missing");
            if (!hasWeight) Fail(w + ".weight", "missing");
            sum += weight.weight;
            attachment.weights.push_back(weight);
        });
        if (attachment.weights.size() == before) Fail(at, "needs at least one weight");
        // The margin lets rounded figures through: three times 0.3333 is 0.9999 and passes, three
        // times 0.33 is 0.99 and fails. The weights are stored as written, not rescaled to 1.
        if (sum < 0.999 || sum > 1.001)
            Fail(at, "the weights sum to " + std::to_string(sum) + ", not 1");
    }

    // ---- events and the mix table ---------------------------------------------------------

    void ReadEvents(const Json& value) {
        // Declares the events that animations may raise. Values left out stay 0 or empty and
        // become the defaults of keys that do not override them.
        if (!value.is_object()) Fail("events", "must be an object");
        for (const auto& [name, item] : value.items()) {
            std::string at = "events." + name;
            if (name.empty()) Fail(at, "an event needs a name");
            EventData event;
            Members(item, at, {"int", "float", "string"},
                    [&](const std::string& key, const Json& member, const std::string& where) {
                        if (key == "int") event.intValue = Integer(member, where);
                        if (key == "float") event.floatValue = Number(member, where);
                        if (key == "string") event.stringValue = Text(member, where);
                    });
            data_->events_.emplace(name, std::move(event));
        }
    }

    // The default covers the pairs that are not listed and stays 0 if the file gives none, as does
    // the table when "pairs" is missing.
    void ReadMix(const Json& value) {
        Members(value, "mix", {"default", "pairs"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "default") {
                        data_->defaultMix_ = NonNegative(member, where);
                        return;
                    }
                    ForEach(member, where, [&](const Json& item, const std::string& at) {
                        ReadMixPair(item, at);
                    });
                });
    }

    // Adds one directed pair. Both names must belong to animations already read, so a misspelt one
    // is an error and not an entry that no lookup would match.
    void ReadMixPair(const Json& value, const std::string& at) {
        std::string from, to;
        float duration = 0;
        bool hasDuration = false;
        Members(value, at, {"from", "to", "duration"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "duration") {
                        duration = NonNegative(member, where);
                        hasDuration = true;
                        return;
                    }
                    std::string name = Text(member, where);
                    if (!data_->FindAnimation(name)) Fail(where, "no animation " + Quoted(name));
                    (key == "from" ? from : to) = name;
                });
        // An empty string can only mean that the member is absent, since no animation has an empty
        // name and the lookup above would have failed.
        if (from.empty()) Fail(at + ".from", "missing");
        if (to.empty()) Fail(at + ".to", "missing");
        if (!hasDuration) Fail(at + ".duration", "missing");
        // Creates the inner table on first use. If a pair is listed twice, the later duration
        // replaces the earlier one.
        data_->mixes_[from][to] = duration;
    }

    // ---- animations -----------------------------------------------------------------------

    void ReadAnimations(const Json& value) {
        if (!value.is_object()) Fail("animations", "must be an object");
        for (const auto& [name, item] : value.items()) {
            std::string at = "animations." + name;
            if (name.empty()) Fail(at, "an animation needs a name");
            // The duration starts at 0 and is raised by each timeline read into the clip. With
            // bone keys up to 1.5 and a last event at 2 it ends at 2; a clip without timelines
            // keeps 0.
            SkeletonClip clip;
            clip.name = name;
            Members(item, at, {"bones", "slots", "drawOrder", "events"},
                    [&](const std::string& key, const Json& member, const std::string& where) {
                        if (key == "bones") ReadBoneTimelines(member, where, clip);
                        if (key == "slots") ReadSlotTimelines(member, where, clip);
                        if (key == "drawOrder") ReadDrawOrder(member, where, clip);
                        if (key == "events") ReadEventKeys(member, where, clip);
                    });
            data_->animations_.emplace(name, std::move(clip));
        }
    }

    // Accepts a name or four handle numbers; an unknown name or an array of another length falls
    // through to the error at the end.
    SkeletonCurve ReadCurve(const Json& value, const std::string& at) const {
        if (value.is_string()) {
            std::string name = value.get<std::string>();
            if (name == "linear") return {};
            if (name == "stepped") return {SkeletonCurve::Kind::Stepped};
        } else if (value.is_array() && value.size() == 4) {
            // The x handles are held to 0..1, so that time runs forwards along the curve. The y
            // handles are free: a y of 1.5 can carry the value past the next key before it
            // settles.
            return SkeletonCurve::Bezier(
                UnitNumber(value[0], at + "[0]"), Number(value[1], at + "[1]"),
                UnitNumber(value[2], at + "[2]"), Number(value[3], at + "[3]"));
        }
        Fail(at, "must be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
    }

    // Reads the keys of one timeline: each key's time (in increasing order) and, through
    // `readMember`, its other members; widens the clip's duration to the last key.
    template <class Key, class ReadMember>
    std::vector<Key> ReadKeys(const Json& value, const std::string& at,
                              std::initializer_list<const char*> known, SkeletonClip& clip,
                              ReadMember&& readMember, const Key& prototype = Key{}) {
        std::vector<Key> keys;
        ForEach(value, at, [&](const Json& item, const std::string& k) {
            // Starting from the prototype gives left-out members a neutral value. A scale key with
            // just "x": 2 keeps y at 1.
            Key key = prototype;
            Members(item, k, known,
                    [&](const std::string& name, const Json& member, const std::string& where) {
                        if (name == "time") {
                            // A key without a time stays at 0, which is accepted only while no
                            // earlier key lies above 0.
                            key.time = NonNegative(member, where);
                        } else {
                            readMember(key, name, member, where);
                        }
                    });
            // Equal times are allowed and make a sudden jump: the lookups in SkeletonClip take the
            // last key at that time. Decreasing times would break their binary search.
            if (!keys.empty() && key.time < keys.back().time)
                Fail(k + ".time", "keys must come in increasing time");
            keys.push_back(std::move(key));
        });
        // SkeletonClip reads the first key of a timeline without checking that there is one.
        if (keys.empty()) Fail(at, "a timeline needs at least one key");
        // The keys are in order, so the last one is the latest.
        clip.duration = std::max(clip.duration, keys.back().time);
        return keys;
    }

    // Adds a separate timeline for each kind of movement a bone has, so a bone with "rotate" and
    // "scale" yields two entries with the same bone index and independent key times.
    void ReadBoneTimelines(const Json& value, const std::string& at, SkeletonClip& clip) {
        if (!value.is_object()) Fail(at, "must be an object");
        for (const auto& [boneName, timelines] : value.items()) {
            std::string boneAt = at + "." + boneName;
            int bone = data_->FindBoneIndex(boneName);
            if (bone < 0) Fail(boneAt, "no bone " + Quoted(boneName));
            Members(timelines, boneAt, {"rotate", "translate", "scale", "shear"},
                    [&](const std::string& kind, const Json& member, const std::string& where) {
                        BoneTimeline timeline;
                        timeline.bone = bone;
                        bool rotate = kind == "rotate";
                        // Scale keys multiply the setup value and the others are added to it, so
                        // an axis left out has to be 1 for scale and 0 elsewhere to change
                        // nothing.
                        float neutral = kind == "scale" ? 1.0f : 0.0f;
                        timeline.property = rotate                ? BoneProperty::Rotate
                                            : kind == "translate" ? BoneProperty::Translate
                                            : kind == "scale"     ? BoneProperty::Scale
                                                                  : BoneProperty::Shear;
                        // Rotation allows other member names than the two-axis kinds but shares
                        // the rest. Whatever is neither "curve" nor "y" goes to x, and that is how
                        // "angle" gets there.
                        auto readKeys = [&](std::initializer_list<const char*> known) {
                            return ReadKeys<BoneKey>(
                                member, where, known, clip,
                                [&](BoneKey& key, const std::string& name, const Json& field,
                                    const std::string& w) {
                                    if (name == "curve") {
                                        key.curve = ReadCurve(field, w);
                                    } else {
                                        (name == "y" ? key.y : key.x) = Number(field, w);
                                    }
                                },
                                BoneKey{0.0f, neutral, neutral, {}});
                        };
                        // The lists live until each call returns; Members keeps no copy.
                        timeline.keys = rotate ? readKeys({"time", "angle", "curve"})
                                               : readKeys({"time", "x", "y", "curve"});
                        clip.bones.push_back(std::move(timeline));
                    });
        }
    }

    // A slot can have a colour timeline, which is interpolated, and an attachment timeline, which
    // switches at its keys and therefore accepts no curve.
    void ReadSlotTimelines(const Json& value, const std::string& at, SkeletonClip& clip) {
        if (!value.is_object()) Fail(at, "must be an object");
        for (const auto& [slotName, timelines] : value.items()) {
            std::string slotAt = at + "." + slotName;
            int slot = SlotIndex(slotName, slotAt);
            // A plain name for the lambda: clang 14 cannot capture a structured binding.
            const std::string& slotLabel = slotName;
            Members(timelines, slotAt, {"color", "attachment"},
                    [&](const std::string& kind, const Json& member, const std::string& where) {
                        if (kind == "color") {
                            SlotColorTimeline timeline{slot, {}};
                            timeline.keys =
                                ReadKeys<ColorKey>(member, where, {"time", "color", "curve"}, clip,
                                                   [&](ColorKey& key, const std::string& name,
                                                       const Json& field, const std::string& w) {
                                                       if (name == "curve") {
                                                           key.curve = ReadCurve(field, w);
                                                       } else {
                                                           key.color = ReadColor(field, w);
                                                       }
                                                   });
                            clip.colors.push_back(std::move(timeline));
                            // Leaves the handler for this member alone; the other timeline of the
                            // slot is still visited.
                            return;
                        }
                        AttachmentTimeline timeline{slot, {}};
                        timeline.keys = ReadKeys<AttachmentKey>(
                            member, where, {"time", "name"}, clip,
                            [&](AttachmentKey& key, const std::string&, const Json& field,
                                const std::string& w) {
                                // A null name keeps the empty string, which hides the slot from
                                // this key on. Since Name refuses "", null or leaving the member
                                // out is the way to write it.
                                if (field.is_null()) return;
                                key.name = Name(field, w);
                                // Checked against all skins, as the skin worn during playback is
                                // not known while reading.
                                if (!SlotHasAttachment(slot, key.name))
                                    Fail(w, "no skin has an attachment " + Quoted(key.name) +
                                                " for slot " + Quoted(slotLabel));
                            });
                        clip.attachments.push_back(std::move(timeline));
                    });
        }
    }

    // Keys hold complete orders, not changes, so one can be applied without looking at those
    // before it. A key without "order" keeps an empty list and stands for the setup order.
    void ReadDrawOrder(const Json& value, const std::string& at, SkeletonClip& clip) {
        std::size_t slotCount = data_->slots_.size();
        clip.drawOrder = ReadKeys<DrawOrderKey>(
            value, at, {"time", "order"}, clip,
            [&](DrawOrderKey& key, const std::string&, const Json& field, const std::string& w) {
                // Started afresh for each key. No slot twice plus the right count means each slot
                // appears exactly once: with three slots, 2, 0, 1 is accepted, while 2, 0 fails
                // the count and 2, 0, 2 fails as a repeat.
                std::vector<bool> listed(slotCount, false);
                ForEach(field, w, [&](const Json& item, const std::string& o) {
                    int slot = SlotIndex(Text(item, o), o);
                    if (listed[static_cast<std::size_t>(slot)])
                        Fail(o, "slot " + Quoted(item.get<std::string>()) + " listed twice");
                    listed[static_cast<std::size_t>(slot)] = true;
                    key.order.push_back(slot);
                });
                // SkeletonClip::ApplyDiscrete copies the list over the skeleton's order, so a
                // shorter one would leave old entries behind.
                if (key.order.size() != slotCount)
                    Fail(w, "must list every slot once (" + std::to_string(slotCount) + " slots, " +
                                std::to_string(key.order.size()) + " listed)");
            });
    }

    // Works in two passes: ReadKeys takes what the keys state, then the loop below looks up each
    // declaration and fills the gaps.
    void ReadEventKeys(const Json& value, const std::string& at, SkeletonClip& clip) {
        clip.events =
            ReadKeys<SkeletonEvent>(value, at, {"time", "name", "int", "float", "string"}, clip,
                                    [&](SkeletonEvent& key, const std::string& name,
                                        const Json& field, const std::string& w) {
                                        if (name == "int") key.intValue = Integer(field, w);
                                        if (name == "float") key.floatValue = Number(field, w);
                                        if (name == "string") key.stringValue = Text(field, w);
                                        if (name == "name") key.name = Text(field, w);
                                    });
        // The declared values fill what a key leaves out.
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            SkeletonEvent& key = clip.events[i];
            std::string k = at + "[" + std::to_string(i) + "]";
            // ReadKeys stores one key per item in file order, so index i means the same event in
            // both lists.
            const Json& item = value[i];
            // Comes before the lookup, so that a forgotten name is reported as missing and not as
            // an undeclared event.
            if (!item.contains("name")) Fail(k + ".name", "missing");
            auto declared = data_->events_.find(key.name);
            if (declared == data_->events_.end())
                Fail(k + ".name", "no event " + Quoted(key.name) + " is declared");
            // Asks the JSON whether the member is there, because the stored 0 does not tell. With
            // a declared value of 5, a key saying "int": 0 keeps 0 and a key without "int" gets 5.
            if (!item.contains("int")) key.intValue = declared->second.intValue;
            if (!item.contains("float")) key.floatValue = declared->second.floatValue;
            if (!item.contains("string")) key.stringValue = declared->second.stringValue;
        }
    }

    // Not owned: it points at the object that Read holds and returns, and it is null until Read
    // sets it.
    SkeletonData* data_ = nullptr;
};

// Makes a new reader for each call, so no data_ pointer is carried from one file to the next.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json,
                                                        const std::string& fileName) {
    return SkeletonDataReader(fileName).Read(json);
}

}  // namespace zindle
