/*
 * Turns the text of a material file into a MaterialDescription and builds a Material from one.
 * Parse checks the document as a whole, then goes through its members, each overwriting a default
 * of the description; the problems it finds become a MaterialFileError. No texture is loaded here:
 * the description carries only a reference, and whoever constructs the Material passes the texture
 * in beside it.
 */
#include "platform/graphics/Material.h"

#include "platform/base/BoundedJson.h"
#include "platform/reflect/FieldCodec.h"

namespace zindle {
namespace {

[[noreturn]] void Fail(std::string_view fileName, const std::string& problem) {
    throw MaterialFileError(std::string(fileName) + ": " + problem);
}

}  // namespace

MaterialDescription MaterialDescription::Parse(std::string_view text, std::string_view fileName) {
    bool tooDeep = false;
    Json json = ParseBoundedJson<Json>(text, &tooDeep);
    // Tested before the discarded check, so that deep nesting gets its own message whatever value
    // the parser handed back.
    if (tooDeep)
        Fail(fileName, "arrays and objects nested deeper than " + std::to_string(kMaxJsonNesting) +
                           " levels");
    if (json.is_discarded()) Fail(fileName, "not valid JSON");
    if (!json.is_object()) Fail(fileName, "a material file holds one JSON object");
    MaterialDescription description;
    for (const auto& [key, value] : json.items()) {
        try {
            if (key == "shader") {
                if (!value.is_string()) Fail(fileName, "\"shader\" must be a string");
                description.shader = value.get<std::string>();
            } else if (key == "color") {
                // Writes through a pointer to r as to the start of an array, so the channels of
                // Color must stay adjacent and in order.
                field_detail::ReadNumbers(value, &description.color.r, 4, 3, "colour");
            } else if (key == "texture") {
                if (!value.is_null()) description.texture = field_detail::ReadAssetForm(value);
            } else if (key == "renderQueue") {
                if (!value.is_number_integer())
                    Fail(fileName, "\"renderQueue\" must be an integer");
                description.renderQueue = value.get<int>();
            } else {
                Fail(fileName,
                     "unknown member \"" + key + "\" (known: shader, color, texture, renderQueue)");
            }
        } catch (const FieldError& error) {
            // The field readers are not given the file's name, so it is put in front of their
            // message here, with the member.
            Fail(fileName, "\"" + key + "\": " + error.what());
        }
    }
    return description;
}

Material::Material(std::string name, MaterialDescription description,
                   std::shared_ptr<Texture2D> texture)
    : shader_(std::move(description.shader)),
      color_(description.color),
      texture_(std::move(texture)),
      textureRef_(std::move(description.texture)),
      renderQueue_(description.renderQueue) {
    SetName(std::move(name));
}

}  // namespace zindle
