#pragma once
// Window placement arithmetic: the centred default position of a window, and where a stored
// position may put a window on the screens that exist now, so that a window never opens where the
// user cannot reach it (a monitor unplugged, a smaller screen, a hand-edited settings file).

#include <cstdint>
#include <vector>

struct TRect {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::int64_t Right() const { return std::int64_t{Left} + Width; }
  std::int64_t Bottom() const { return std::int64_t{Top} + Height; }
  bool operator==(const TRect&) const = default;
};

// A window of this size centred over an area, halves rounded towards zero.
TRect CenterOver(const TRect& area, std::int32_t width, std::int32_t height);

// Where a window with these outer bounds may open: unchanged while the screens' work areas cover it
// wholly (also across two screens side by side); otherwise moved onto the work area it overlaps most
// (the nearest one when it overlaps none) and shrunk where it is larger than that area. Without
// screens the bounds stay as they are.
TRect FitOnScreens(const TRect& window, const std::vector<TRect>& workAreas);
