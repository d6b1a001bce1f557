/*
 * Fills a table of SDL_ttf function pointers from the shared library, once, on first use.
 */
#include "platform/graphics/internal/FontLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace zindle {

namespace {

FontLibrary Load() {
    // Static, so that the library object outlives this call: the pointers bound below lead into
    // it.
    static const SharedLibrary library(ZINDLE_TTF_SONAME);
    FontLibrary ttf{};
    library.Bind(ttf.init, "TTF_Init");
    library.Bind(ttf.quit, "TTF_Quit");
    library.Bind(ttf.openFontRw, "TTF_OpenFontRW");
    library.Bind(ttf.closeFont, "TTF_CloseFont");
    library.Bind(ttf.setFontWrappedAlign, "TTF_SetFontWrappedAlign");
    library.Bind(ttf.renderUtf8BlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped");
    return ttf;
}

}  // namespace

const FontLibrary& LoadedFontLibrary() {
    static const FontLibrary ttf = Load();
    return ttf;
}

}  // namespace zindle
