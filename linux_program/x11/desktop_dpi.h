// The desktop's scale on X11: the X resource Xft.dpi, which KDE, Xfce and
// GNOME set for their scaling (192 at 200%), else the design's 96.
#pragma once

#include <optional>
#include <string_view>

// Xlib's display as Xlib declares it: this header brings none of Xlib's
// macros along.
typedef struct _XDisplay Display;

namespace pressomat::x11_window {

// The lowest and highest DPI taken from the desktop: from half the design's
// to five times it, as far as any desktop scales. Outside them a value is a
// mistake, and the window keeps the design's size rather than becoming a
// speck or filling the screen.
inline constexpr unsigned kLowestDpi = 48;
inline constexpr unsigned kHighestDpi = 480;

// The DPI an Xft.dpi value gives ("192", " 144.0 "), rounded to a whole
// number; nullopt for text that is no plain decimal number, or a number
// outside kLowestDpi..kHighestDpi.
std::optional<unsigned> dpiFromXftValue(std::string_view text);

// Xft.dpi from the display's resource database (the RESOURCE_MANAGER
// property, as xrdb leaves it), else kDesignDpi.
unsigned desktopDpi(Display* display);

}  // namespace pressomat::x11_window
