// Where the drop-down goes.
#include "touch/TouchPopupsPlacement.h"

#include <gtest/gtest.h>


using namespace pds;
using host::TIntPoint;
using host::TRect;

namespace {

const TRect Work(0, 0, 1000, 800);

// Runs the whole placement: corner from alignment or offset, then fitting. Right-justified, the
// left edge is 360 - 100 = 260; centred it is 200 + (160 - 100) / 2 = 230. A popup that does not
// fit below goes above, 770 - 50 = 720, and the top or left edge wins when it is larger than the
// work area.
TEST(PopupPlacement, UnderTheControlAndInsideTheWorkArea)
{
    // PopupX and PopupY of -1 together mean "no offset, use the alignment". With just one of them
    // at -1, that -1 is a real offset: 5 and -1 from (200, 100) give (205, 99).
    const struct {
        const char* Name;
        TRect Control;
        int W, H;
        host::TAlignment Alignment;
        int PopupX, PopupY;
        TRect WorkArea;
        TIntPoint Expected;
    } cases[] = {
        {"right edges lined up", TRect(200, 100, 360, 120), 100, 50, host::taRightJustify, -1, -1, Work, {260, 120}},
        {"left edges lined up", TRect(200, 100, 360, 120), 100, 50, host::taLeftJustify, -1, -1, Work, {200, 120}},
        {"centred", TRect(200, 100, 360, 120), 100, 50, host::taCenter, -1, -1, Work, {230, 120}},
        {"centred, odd", TRect(200, 100, 361, 120), 100, 50, host::taCenter, -1, -1, Work, {230, 120}},
        {"exactly fits at the bottom", TRect(200, 730, 300, 750), 100, 50, host::taLeftJustify, -1, -1, Work,
         {200, 750}},
        {"near the bottom: above", TRect(200, 770, 300, 790), 100, 50, host::taLeftJustify, -1, -1, Work,
         {200, 720}},
        {"near the right edge: shifted left", TRect(950, 100, 1000, 120), 100, 50, host::taLeftJustify, -1, -1,
         Work, {900, 120}},
        {"bottom right corner", TRect(950, 770, 1000, 790), 100, 50, host::taLeftJustify, -1, -1, Work,
         {900, 720}},
        {"past the left edge", TRect(10, 100, 50, 120), 100, 50, host::taRightJustify, -1, -1, Work, {0, 120}},
        {"fits neither above nor below: top", TRect(200, 100, 300, 120), 100, 900, host::taLeftJustify, -1, -1,
         Work, {200, 0}},
        {"wider than the work area: left edge", TRect(200, 100, 300, 120), 1200, 50, host::taLeftJustify, -1, -1,
         Work, {0, 120}},
        {"at an offset", TRect(200, 100, 300, 120), 100, 50, host::taRightJustify, 5, 7, Work, {205, 107}},
        {"offset with only X given", TRect(200, 100, 300, 120), 100, 50, host::taRightJustify, 5, -1, Work,
         {205, 99}},
        {"offset fitted as well", TRect(200, 100, 300, 120), 100, 50, host::taRightJustify, 900, 0, Work,
         {900, 100}},
        {"second monitor", TRect(1900, 100, 2000, 120), 100, 50, host::taLeftJustify, -1, -1,
         TRect(1000, 40, 1960, 800), {1860, 120}},
        {"work area below a top bar", TRect(200, -30, 300, -10), 100, 50, host::taLeftJustify, -1, -1,
         TRect(0, 40, 1000, 800), {200, 40}},
        {"no work area: unchanged", TRect(950, 790, 1000, 800), 100, 50, host::taLeftJustify, -1, -1, TRect(),
         {950, 800}},
    };
    for (const auto& c : cases) {
        // The callback ignores the point it is given, so the table cannot show which point is
        // asked about; the next test checks that.
        const TIntPoint p = TcPlacePopup(c.Control, c.W, c.H, c.Alignment, c.PopupX, c.PopupY,
                                         [&](TIntPoint) { return c.WorkArea; });
        EXPECT_EQ(p.X, c.Expected.X) << c.Name;
        EXPECT_EQ(p.Y, c.Expected.Y) << c.Name;
    }
}

TEST(PopupPlacement, WorkAreaIsTakenAtTheUnfittedCorner)
{
    TIntPoint asked;
    TcPlacePopup(TRect(200, 100, 360, 120), 100, 50, host::taRightJustify, -1, -1, [&](TIntPoint p) {
        asked = p;
        return Work;
    });
    // 360 - 100 = 260 and the control's bottom, 120: the corner before any fitting, which decides
    // the monitor that is used.
    EXPECT_EQ(asked, (TIntPoint{260, 120}));
}

TEST(PopupPlacement, CentreRoundsTowardZero)
{
    // The exact centres are -50.5 and -49.5. Rounding down would give -51 and -50 instead.
    EXPECT_EQ(TcPopupOrigin(TRect(-1, 0, 0, 10), 100, host::taCenter, -1, -1).X, -50);
    EXPECT_EQ(TcPopupOrigin(TRect(0, 0, 1, 10), 100, host::taCenter, -1, -1).X, -49);
}

TEST(PopupPlacement, RightToLeftSwapsLeftAndRight)
{
    // Centring has no side to swap, and without right-to-left the alignment passes through as it
    // is.
    EXPECT_EQ(TcPopupAlignment(host::taRightJustify, true), host::taLeftJustify);
    EXPECT_EQ(TcPopupAlignment(host::taLeftJustify, true), host::taRightJustify);
    EXPECT_EQ(TcPopupAlignment(host::taCenter, true), host::taCenter);
    EXPECT_EQ(TcPopupAlignment(host::taRightJustify, false), host::taRightJustify);
}

} // namespace
