// Skeleton files: parsing must end in data or a SkeletonDataError, and whatever parses must pose,
// play and mix every animation without reading outside what it holds.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

// Parses the input as skeleton text, then drives one Skeleton and one AnimationState, both built
// on the same parsed data, through skins, clips and eight updates. A SkeletonDataError is an
// accepted end for an input; another kind of exception escapes and stops the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zindle::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto skeletonData = zindle::SkeletonData::Parse(text, "fuzz.skel.json");
        zindle::Skeleton skeleton(skeletonData);
        zindle::AnimationState state(skeletonData);
        std::vector<zindle::SkeletonVertex> vertices;
        for (const auto& [skin, unused] : skeletonData->Skins()) skeleton.SetSkin(skin);
        int track = 0;
        for (const auto& [name, clip] : skeletonData->Animations()) {
            clip.Apply(skeleton, clip.duration * 0.5f);
            // Clips alternate between tracks 0 and 1, so with two or more clips both tracks are in
            // use when the frames below run. Clips 0, 3, 6 and so on pass true.
            state.SetAnimation(track % 2, name, track % 3 == 0);
            state.AddAnimation(track % 2, name, false, -0.1f);
            ++track;
        }
        for (int frame = 0; frame < 8; ++frame) {
            state.Update(0.1f);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            for (int slot : skeleton.DrawOrder()) skeleton.ComputeWorldVertices(slot, vertices);
            (void)skeleton.Bounds();
        }
    } catch (const zindle::SkeletonDataError&) {
    }
    // The capture is static and outlives this input, so it is emptied here.
    quiet.Clear();
    return 0;
}
