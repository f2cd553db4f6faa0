/*
 * Stores and reads text through SDL's clipboard while its video subsystem is up, with one
 * process-wide string as the fallback.
 */
#include "engine/Clipboard.h"

#include <SDL.h>

namespace zoble::engine {

namespace {
std::string& Kept() {
  static std::string text;
  return text;
}
bool HasWindowClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& text) {
  Kept() = text;
  if (HasWindowClipboard()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() {
  if (HasWindowClipboard() && SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    std::string s = t != nullptr ? t : "";
    // SDL allocated this text, so it is released through SDL once copied.
    SDL_free(t);
    return s;
  }
  return Kept();
}

}  // namespace zoble::engine
