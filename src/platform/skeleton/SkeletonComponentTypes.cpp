/*
 * Describes the two skeleton components to a ComponentRegistry under their type names.
 * SkeletonFields adds the properties that both share, and each registration then chains the ones
 * of its own component onto the returned builder. The name strings are how the registry is told
 * about types and fields, so they must stay in step with whatever refers to them.
 */
#include "platform/skeleton/SkeletonComponentTypes.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace zindle {

namespace {

/// The fields both components have.
template <class T>
ComponentTypeBuilder<T>& SkeletonFields(ComponentTypeBuilder<T>& builder) {
    // The accessors are taken from T itself, so both classes must offer getters and setters with
    // exactly these names.
    return builder.Property("skeletonData", &T::skeletonData, &T::setSkeletonData)
        .Property("skin", &T::skin, &T::setSkin)
        .Property("animationName", &T::animationName, &T::setAnimationName)
        .Property("loop", &T::loop, &T::setLoop)
        .Property("timeScale", &T::timeScale, &T::setTimeScale);
}

}  // namespace

void RegisterSkeletonComponentTypes(ComponentRegistry& registry) {
    auto world = registry.Register<SkeletonAnimation>("ZindleEngine.SkeletonAnimation");
    SkeletonFields(world)
        .Field("color", &SkeletonAnimation::color)
        .Property("sortingOrder", &SkeletonAnimation::sortingOrder,
                  &SkeletonAnimation::setSortingOrder)
        .Property("sortingLayer", &SkeletonAnimation::sortingLayer,
                  &SkeletonAnimation::setSortingLayer)
        .Property("sharedMaterial", &SkeletonAnimation::sharedMaterial,
                  &SkeletonAnimation::setSharedMaterial);
    // Colour is registered with a getter and setter here, whereas the world component registers a
    // single member.
    auto ui = registry.Register<SkeletonGraphic>("ZindleEngine.UI.SkeletonGraphic");
    SkeletonFields(ui)
        .Property("color", &SkeletonGraphic::color, &SkeletonGraphic::setColor)
        .Property("raycastTarget", &SkeletonGraphic::raycastTarget,
                  &SkeletonGraphic::setRaycastTarget)
        .Property("material", &SkeletonGraphic::material, &SkeletonGraphic::setMaterial);
}

}  // namespace zindle
