// The UI toolkit's graphics ("ZindleEngine.UI"). Enumerated fields cross as integers; the
// module's enumerations name them.

#include <string>

#include "platform/lua/ScriptHost.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::ui::Graphic;
using zindle::ui::Image;
using zindle::ui::Text;

// Pairs a script name with the enumerator's own integer. Because the number is taken from the
// native enum, renumbering that enum changes the script's value with it, and no table here needs
// editing.
template <class E>
std::pair<std::string, std::int64_t> Entry(const char* name, E value) {
    return {name, static_cast<std::int64_t>(value)};
}

// Fills the module's enumeration tables. The names are written out by hand, so an enumerator added
// to Image or Text stays nameless for scripts until it gets an Entry here.
void RegisterGraphicEnums(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Enum("ImageType",
                {Entry("Simple", Image::Type::Simple), Entry("Sliced", Image::Type::Sliced),
                 Entry("Tiled", Image::Type::Tiled), Entry("Filled", Image::Type::Filled)});
    module.Enum("FillMethod", {Entry("Horizontal", Image::FillMethod::Horizontal),
                               Entry("Vertical", Image::FillMethod::Vertical),
                               Entry("Radial90", Image::FillMethod::Radial90),
                               Entry("Radial180", Image::FillMethod::Radial180),
                               Entry("Radial360", Image::FillMethod::Radial360)});
    using A = Text::Alignment;
    // The entries run by row, upper to lower, and within a row from left to right; their order
    // does not set the values, since Entry reads those from the enum.
    module.Enum("TextAlignment",
                {Entry("UpperLeft", A::UpperLeft), Entry("UpperCenter", A::UpperCenter),
                 Entry("UpperRight", A::UpperRight), Entry("MiddleLeft", A::MiddleLeft),
                 Entry("MiddleCenter", A::MiddleCenter), Entry("MiddleRight", A::MiddleRight),
                 Entry("LowerLeft", A::LowerLeft), Entry("LowerCenter", A::LowerCenter),
                 Entry("LowerRight", A::LowerRight)});
}

}  // namespace

void RegisterUiGraphics(ScriptHost& host) {
    RegisterGraphicEnums(host);
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Class<Graphic>("Graphic")
        .Base<zindle::Behaviour>()
        .Property("color", &Graphic::color, &Graphic::setColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget);
    module.Class<Image>("Image")
        .Base<Graphic>()
        .Property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .Property("type", &Image::type, &Image::setType)
        .Property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .Property("sprite", &Image::sprite, &Image::setSprite)
        .ReadOnly("overrideSprite", &Image::overrideSprite);
    module.Class<Text>("Text")
        .Base<Graphic>()
        .Property(
            "text", [](const Text& text) { return text.text(); },
            [](Text& text, const std::string& value) { text.setText(value); })
        .Property("fontSize", &Text::fontSize, &Text::setFontSize)
        .Property("alignment", &Text::alignment, &Text::setAlignment);
}

}  // namespace tovrin::bindings
