#pragma once

// The product's version and web address, as the user reads them in the main window's title, the
// splash, the about boxes, the plug-ins' pages and the headers of the written scripts: kept here
// alone, so that no two places tell different ones.

namespace RVL {

#define TAVREL3D_SHORT_VERSION "1.0"

// Major and minor version, as the main window's title and the splash show it.
inline constexpr const char *RVLProductShortVersion = TAVREL3D_SHORT_VERSION;
// The whole version, as the about boxes and the scripts' headers show it.
inline constexpr const char *RVLProductVersion = TAVREL3D_SHORT_VERSION ".5.2";
// The product's web page.
inline constexpr const char *RVLProductWebAddress = "https://tavrel3d.org/";

#undef TAVREL3D_SHORT_VERSION

} // namespace RVL
