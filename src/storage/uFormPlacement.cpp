#include "storage/uFormPlacement.h"

#include <algorithm>
#include <limits>

namespace {

std::int64_t Overlap(const TRect& a, const TRect& b) {
  const std::int64_t w = std::min(a.Right(), b.Right()) - std::max<std::int64_t>(a.Left, b.Left);
  const std::int64_t h = std::min(a.Bottom(), b.Bottom()) - std::max<std::int64_t>(a.Top, b.Top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance from the window's centre to the nearest point of an area.
std::int64_t Distance(const TRect& window, const TRect& area) {
  const std::int64_t cx = window.Left + std::int64_t{window.Width} / 2;
  const std::int64_t cy = window.Top + std::int64_t{window.Height} / 2;
  const std::int64_t dx = cx < area.Left ? area.Left - cx : cx > area.Right() ? cx - area.Right() : 0;
  const std::int64_t dy = cy < area.Top ? area.Top - cy : cy > area.Bottom() ? cy - area.Bottom() : 0;
  return dx * dx + dy * dy;
}

// Whether the areas together cover the window: every cell of the grid that the edges of the window
// and of the areas cut it into must lie in some area.
bool Covered(const TRect& window, const std::vector<TRect>& areas) {
  if (window.Width <= 0 || window.Height <= 0) return false;
  std::vector<std::int64_t> xs{window.Left, window.Right()}, ys{window.Top, window.Bottom()};
  for (const TRect& a : areas) {
    for (std::int64_t x : {std::int64_t{a.Left}, a.Right()})
      if (x > window.Left && x < window.Right()) xs.push_back(x);
    for (std::int64_t y : {std::int64_t{a.Top}, a.Bottom()})
      if (y > window.Top && y < window.Bottom()) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;
      const bool inside = std::any_of(areas.begin(), areas.end(), [&](const TRect& a) {
        return xs[i] >= a.Left && xs[i + 1] <= a.Right() && ys[j] >= a.Top && ys[j + 1] <= a.Bottom();
      });
      if (!inside) return false;
    }
  return true;
}

} // namespace

TRect CenterOver(const TRect& area, std::int32_t width, std::int32_t height) {
  return {static_cast<std::int32_t>(area.Left + (std::int64_t{area.Width} - width) / 2),
          static_cast<std::int32_t>(area.Top + (std::int64_t{area.Height} - height) / 2), width, height};
}

TRect FitOnScreens(const TRect& window, const std::vector<TRect>& workAreas) {
  if (workAreas.empty() || Covered(window, workAreas)) return window;
  const TRect* best = &workAreas.front();
  std::int64_t bestOverlap = -1, bestDistance = std::numeric_limits<std::int64_t>::max();
  for (const TRect& area : workAreas) {
    const std::int64_t overlap = Overlap(window, area);
    const std::int64_t distance = overlap > 0 ? 0 : Distance(window, area);
    if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
      best = &area;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  TRect fitted = window;
  fitted.Width = std::clamp(window.Width, 1, std::max(best->Width, 1));
  fitted.Height = std::clamp(window.Height, 1, std::max(best->Height, 1));
  fitted.Left = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(window.Left, best->Left, best->Right() - fitted.Width));
  fitted.Top = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(window.Top, best->Top, best->Bottom() - fitted.Height));
  return fitted;
}
