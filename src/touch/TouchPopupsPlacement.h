#pragma once
// Where a drop-down goes: under the control (left, right or centre aligned)
// or at an offset from its top-left corner, then fitted into the work area
// of the monitor nearest to that place.
#include "host/vcl/Controls.h"
#include "host/vcl/Graphics.h"

#include <functional>

namespace pds {

// Right-to-left mode swaps left and right alignment.
host::TAlignment TcPopupAlignment(host::TAlignment alignment, bool rightToLeft);

// The drop-down's top-left corner before fitting. `control` is the control's
// rectangle in screen coordinates, `width` the drop-down's width. When
// popupX or popupY is not -1 the corner is the control's top-left moved by
// (popupX, popupY); otherwise it is under the control: left edges lined up,
// right edges lined up, or centred (halves toward zero).
host::TIntPoint TcPopupOrigin(const host::TRect& control, int width, host::TAlignment alignment, int popupX,
                              int popupY);

// Fits the drop-down into the work area, in this order: shifted left to end
// at the right edge; above the control when it passes the bottom edge;
// pinned to the left edge; pinned to the top edge. An empty work area
// leaves the corner as it is.
host::TIntPoint TcFitPopup(host::TIntPoint origin, int width, int height, const host::TRect& control,
                           const host::TRect& workArea);

// Both steps, with the work area of the monitor nearest to the origin.
using TTcWorkAreaAt = std::function<host::TRect(host::TIntPoint)>;
host::TIntPoint TcPlacePopup(const host::TRect& control, int width, int height, host::TAlignment alignment,
                             int popupX, int popupY, const TTcWorkAreaAt& workAreaAt);

} // namespace pds
