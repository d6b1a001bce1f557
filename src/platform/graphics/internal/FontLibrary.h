#pragma once
// The functions of SDL_ttf the text cache calls, looked up when the first text is drawn: a run
// that draws no text (headless, no screenshots) maps neither the font library nor its shaper.

#include <SDL_ttf.h>

namespace zindle {

struct FontLibrary {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFontRW) openFontRw;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped;
};

/// Loads SDL_ttf once per process; throws SharedLibraryError (and tries again on the next call)
/// when it cannot be loaded.
const FontLibrary& LoadedFontLibrary();

}  // namespace zindle
