#pragma once
// The TrueType font a text is drawn in when it names none: designer layouts, widgets and
// labels made without a font use it. The game ships it on its search paths under this name.

namespace engine {

inline constexpr const char* kDefaultFontFile = "fonts/myfonts.TTF";

} // namespace engine
