/*
 * Works out a drop-down's corner with integer arithmetic alone. TcPlacePopup chains the steps:
 * TcPopupOrigin gives the wanted corner, the callback turns that into a work area, and TcFitPopup
 * corrects the corner. It does not call TcPopupAlignment, so mirroring has to be applied to the
 * alignment beforehand.
 */
#include "touch/TouchPopupsPlacement.h"

namespace pds {

using host::TIntPoint;
using host::TRect;

host::TAlignment TcPopupAlignment(host::TAlignment alignment, bool rightToLeft)
{
    if (!rightToLeft)
        return alignment;
    if (alignment == host::taLeftJustify)
        return host::taRightJustify;
    if (alignment == host::taRightJustify)
        return host::taLeftJustify;
    return alignment;
}

TIntPoint TcPopupOrigin(const TRect& r, int width, host::TAlignment alignment, int popupX, int popupY)
{
    // One offset is enough, and the other is then used as it stands: popupX = 10, popupY = -1
    // gives Left + 10, Top - 1.
    if (popupX != -1 || popupY != -1)
        return {r.Left + popupX, r.Top + popupY};
    switch (alignment) {
    case host::taLeftJustify: return {r.Left, r.Bottom};
    case host::taRightJustify: return {r.Right - width, r.Bottom};
    case host::taCenter: return {(r.Left + r.Right - width) / 2, r.Bottom};
    }
    return {r.Left, r.Bottom};
}

TIntPoint TcFitPopup(TIntPoint p, int width, int height, const TRect& control, const TRect& work)
{
    if (work.IsEmpty())
        return p;
    if (p.X + width > work.Right)
        p.X = work.Right - width;
    // With Bottom = 1080, a control at 1000 to 1024 and height 200, 1224 is too low, so the corner
    // moves to 800.
    if (p.Y + height > work.Bottom)
        p.Y = control.Top - height;
    // These pins come last, so a drop-down larger than the work area keeps its top-left corner in
    // view.
    if (p.X < work.Left)
        p.X = work.Left;
    if (p.Y < work.Top)
        p.Y = work.Top;
    return p;
}

TIntPoint TcPlacePopup(const TRect& control, int width, int height, host::TAlignment alignment, int popupX,
                       int popupY, const TTcWorkAreaAt& workAreaAt)
{
    const TIntPoint origin = TcPopupOrigin(control, width, alignment, popupX, popupY);
    const TRect work = workAreaAt ? workAreaAt(origin) : TRect();
    return TcFitPopup(origin, width, height, control, work);
}

} // namespace pds
