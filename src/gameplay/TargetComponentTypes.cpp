#include "gameplay/TargetComponentTypes.h"

#include "gameplay/RankShip.h"
#include "platform/reflect/ComponentRegistry.h"

namespace tovrin {

void RegisterTargetComponentTypes(zindle::ComponentRegistry& registry) {
    using R = RankShip;
    registry.Register<R>("RankShip")
        .Field("Speed", &R::Speed)
        .Field("IsNPC", &R::IsNPC)
        .Field("IsStart", &R::IsStart)
        .Field("Tips", &R::Tips)
        .Field("TapSkeleton", &R::TapSkeleton)
        .Field("BG", &R::BG)
        .Field("FishNum", &R::FishNum)
        .Field("BGSpped", &R::BGSpped);
}

}  // namespace tovrin
