// Renderers of world objects ("ZindleEngine"): the base with its sorting order and materials,
// and the sprite renderer.

#include <memory>

#include "platform/graphics/Material.h"
#include "platform/graphics/ObjectRenderer.h"
#include "platform/graphics/Sprite.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::ObjectRenderer;
using zindle::SpriteRenderer;

}  // namespace

// ObjectRenderer goes in first under the script name "Renderer", and SpriteRenderer then names it
// as its base, so the sorting and material properties are written once and reached through both.
void RegisterRenderers(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    // "material" and "sharedMaterial" share one setter and differ only in the getter, so assigning
    // through either name has the same effect.
    module.Class<ObjectRenderer>("Renderer")
        .Base<zindle::Behaviour>()
        .Property("sortingOrder", &ObjectRenderer::sortingOrder, &ObjectRenderer::setSortingOrder)
        .Property("sortingLayer", &ObjectRenderer::sortingLayer, &ObjectRenderer::setSortingLayer)
        .Property("sharedMaterial", &ObjectRenderer::sharedMaterial,
                  &ObjectRenderer::setSharedMaterial)
        .Property(
            "material", [](ObjectRenderer& renderer) { return renderer.material(); },
            &ObjectRenderer::setSharedMaterial);
    // These five are bound by a single member pointer each, so a script's write goes straight into
    // the field with no setter of the renderer running.
    module.Class<SpriteRenderer>("SpriteRenderer")
        .Base<ObjectRenderer>()
        .Property("sprite", &SpriteRenderer::sprite)
        .Property("color", &SpriteRenderer::color)
        .Property("size", &SpriteRenderer::size)
        .Property("flipX", &SpriteRenderer::flipX)
        .Property("flipY", &SpriteRenderer::flipY);
}

}  // namespace tovrin::bindings
