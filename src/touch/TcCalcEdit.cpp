/*
 * Draws and runs a touch number pad, and a numeric edit that opens this pad in a popup and takes
 * over its value. Clicks and key presses on the pad lead to the same entry methods, which change
 * the entry state and mostly ask for a repaint. Painting, hit testing and press tracking share one
 * set of key rectangles computed from the current client area. The edit loads its value into the
 * pad, waits for the popup to end, and only on acceptance writes the pad's value back. Values from
 * the pad or a knob are normalized before they are set.
 */
#include "touch/TcCalcEdit.h"

#include "host/vcl/SysUtilsFmt.h"
#include "touch/TouchPopups.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

#include <QPointer>

namespace pds {

using namespace host;

namespace {

// The themed look of this layer when themes are switched on.
constexpr TColor ThemedEditBorder = RGB(122, 122, 122);
constexpr TColor ThemedButtonFace = RGB(225, 225, 225);
constexpr TColor ThemedButtonPressed = RGB(204, 228, 247);
constexpr TColor ThemedButtonBorder = RGB(173, 173, 173);

void FillBox(TCanvas& canvas, int l, int t, int r, int b, TColor color)
{
    // The right and bottom edges are exclusive, so equal edges mean an empty box. clNone means
    // that nothing is painted.
    if (r <= l || b <= t || color == clNone)
        return;
    canvas.Brush().Color = color;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect(l, t, r, b);
}

// Draws four one-pixel strips inside the rectangle. With exclusive edges, a box from 0 to 10 has
// its right strip at 9 to 10.
void FrameBox(TCanvas& canvas, const TRect& r, TColor color)
{
    FillBox(canvas, r.Left, r.Top, r.Right, r.Top + 1, color);
    FillBox(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom, color);
    FillBox(canvas, r.Left, r.Top, r.Left + 1, r.Bottom, color);
    FillBox(canvas, r.Right - 1, r.Top, r.Right, r.Bottom, color);
}

} // namespace

// ---- TTcNumPadColors --------------------------------------------------------------

TTcNumPadColors::TTcNumPadColors(TTcNumPad* calculator)
    : FColors{clWindowText, clBtnFace, clWindowText, clBtnFace, clWindowText, clBtnFace, clWindowText, clWindow},
      FCalculator(calculator)
{
}

TTcNumPadColors::~TTcNumPadColors()
{
    FCalculator = nullptr;
}

// Copies the colors only. FCalculator stays as it is, so each color set keeps repainting its own
// pad.
void TTcNumPadColors::Assign(const TTcNumPadColors& source)
{
    for (int i = 0; i < 8; ++i)
        SetColor(i, source.GetColor(i));
}

// Copies by position, so index 0 to 7 must stand for the same color in both classes.
void TTcNumPadColors::Assign(const TCpCalculatorColors& source)
{
    for (int i = 0; i < 8; ++i)
        SetColor(i, source.GetColor(i));
}

TColor TTcNumPadColors::GetColor(int index) const
{
    return index >= 0 && index < 8 ? FColors[index] : clNone;
}

void TTcNumPadColors::SetColor(int index, TColor value)
{
    // An index outside 0 to 7 is ignored, matching GetColor, which answers clNone for it.
    if (index >= 0 && index < 8)
        FColors[index] = value;
    // A color set without a pad is allowed and simply triggers no repaint.
    if (FCalculator)
        FCalculator->update();
}

// ---- DrawNumPadKey ----------------------------------------------------------------

void DrawNumPadKey(TCanvas& canvas, const TRect& rect, const QString& caption, TColor faceColor, TColor fontColor,
                   bool flat, bool down, bool themeAware)
{
    TRect r = rect;
    // The themed look ignores faceColor and flat and doesn't shift the caption; fontColor still
    // applies.
    if (themeAware && ThemeServicesEnabled()) {
        FillBox(canvas, r.Left, r.Top, r.Right, r.Bottom, down ? ThemedButtonPressed : ThemedButtonFace);
        FrameBox(canvas, r, ThemedButtonBorder);
    } else {
        if (faceColor == clBtnFace) {
            // A pressed key looks sunken even in flat style, so down is tested before flat.
            if (down)
                DrawSunkenButtonFrame(canvas, r, faceColor);
            else if (flat)
                DrawFlatButtonFrame(canvas, r, faceColor);
            else
                DrawRaisedButtonFrame(canvas, r, faceColor);
        } else if (flat) {
            DrawFlatColoredButtonFrame(canvas, r, faceColor, down);
        } else {
            DrawColoredButtonFrame(canvas, r, faceColor, down);
        }
        if (down) {
            // Only the left and top edges move, so the centered caption shifts by one pixel, not
            // two. With a key 30 wide and a caption of 10, x goes from (30-10)/2 = 10 to
            // 2+(28-10)/2 = 11.
            r.Left += 2;
            r.Top += 2;
        }
    }
    // A clear brush keeps the text output from painting a background over the key face. It is set
    // back to solid afterwards for the next drawing.
    canvas.Brush().Style = bsClear;
    canvas.Font().Color = fontColor;
    const TSize ext = canvas.TextExtent(caption);
    canvas.TextOut(r.Left + (r.Width() - ext.cx) / 2, r.Top + (r.Height() - ext.cy) / 2, caption);
    canvas.Brush().Style = bsSolid;
}

// ---- TTcNumPad --------------------------------------------------------------------

TTcNumPad::TTcNumPad(QWidget* parent)
    : TCpCustomPanel(parent), FCalculatorColors(new TTcNumPadColors(this))
{
    resize(147, 159);
    SetColor(clWindow);
    SetBorderOuter(fsLowered);
    SetFlatColorAdjustment(0);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and FOverArea would go stale
    // between clicks.
    setMouseTracking(true);
    // Calls the base version on purpose: the pad's own SetAutoSize would run AdjustSize before
    // MeasureCharSize has measured the font.
    TCpCustomPanel::SetAutoSize(true);
    MeasureCharSize();
    AdjustSize();
    Clear();
}

TTcNumPad::~TTcNumPad()
{
    // The pad owns its color set. CalculatorColors belongs to the pad and must not be used after
    // it is gone.
    delete FCalculatorColors;
}

void TTcNumPad::Clear()
{
    FEntry.Clear();
    update();
}

void TTcNumPad::SetValue(double value)
{
    if (FEntry.SetValue(value))
        update();
}

QString TTcNumPad::DisplayText() const
{
    // The separator is read on each call, so a changed format setting shows at the next repaint.
    return FEntry.DisplayText(FormatSettings().DecimalSeparator);
}

void TTcNumPad::EnterDigit(int digit)
{
    if (FEntry.EnterDigit(digit))
        update();
}

void TTcNumPad::EnterDecimalPoint()
{
    FEntry.EnterDecimalPoint();
}

void TTcNumPad::Backspace()
{
    if (FEntry.Backspace())
        update();
}

void TTcNumPad::ToggleSign()
{
    FEntry.ToggleSign();
    update();
}

// Leaves the entry untouched; what happens with the value is up to the handler. In the edit's
// popup the handler closes the panel.
void TTcNumPad::PressSet()
{
    if (OnSetBtnClick)
        OnSetBtnClick(this);
}

void TTcNumPad::AdjustClientRect(TRect& r) const
{
    TCpCustomPanel::AdjustClientRect(r);
    ShrinkByFrameStyles(r);
}

// The single source of the key layout. Paint, HitTest and the mouse handlers all go through it, so
// what is drawn and what is hit agree.
void TTcNumPad::GetKeyRects(TTcNumPadRects& rects) const
{
    TRect client = ClientRect();
    AdjustClientRect(client);
    rects = TcNumPadKeyRects(client);
}

TTcNumPadRects TTcNumPad::KeyRects() const
{
    TTcNumPadRects rects;
    GetKeyRects(rects);
    return rects;
}

TTcNumPadArea TTcNumPad::HitTest(int x, int y) const
{
    return TcNumPadHitTest(KeyRects(), x, y);
}

TSize TTcNumPad::AutoSizeExtent() const
{
    // The keys' area and the frame around it.
    const TSize keys = TcNumPadAutoSize(FButtonWidth, FCharSize.Y);
    TRect client = ClientRect();
    AdjustClientRect(client);
    // The frame is whatever AdjustClientRect takes off the current size. If 147 pixels shrink to
    // 143, frameX is 4 and is added to the width the keys need.
    const int frameX = ClientRect().Width() - client.Width();
    const int frameY = ClientRect().Height() - client.Height();
    return {keys.cx + frameX, keys.cy + frameY};
}

QSize TTcNumPad::sizeHint() const
{
    const TSize s = AutoSizeExtent();
    return {s.cx, s.cy};
}

QSize TTcNumPad::minimumSizeHint() const
{
    return sizeHint();
}

// FCharSize feeds AutoSizeExtent and the display's vertical centering, so this must run before
// AdjustSize whenever the font changes.
void TTcNumPad::MeasureCharSize()
{
    TCanvas canvas;
    canvas.SetRecording(false);
    canvas.Font() = ToTFont(font());
    const TSize ext = canvas.TextExtent(QStringLiteral("0"));
    FCharSize = {ext.cx, ext.cy};
}

void TTcNumPad::AdjustSize()
{
    // The automatic size is also the smallest the pad can be made.
    const TSize s = AutoSizeExtent();
    // The minimum applies even when automatic sizing is off; then the pad may be larger but not
    // smaller.
    setMinimumSize(s.cx, s.cy);
    if (AutoSize())
        resize(s.cx, s.cy);
}

void TTcNumPad::SetAutoSize(bool v)
{
    TCpCustomPanel::SetAutoSize(v);
    AdjustSize();
}

void TTcNumPad::SetBoldButtons(bool v)
{
    if (FBoldButtons == v)
        return;
    FBoldButtons = v;
    update();
}

void TTcNumPad::SetThemeAware(bool v)
{
    if (FThemeAware == v)
        return;
    FThemeAware = v;
    update();
}

void TTcNumPad::SetButtonWidth(int v)
{
    if (FButtonWidth == v)
        return;
    FButtonWidth = v;
    AdjustSize();
    update();
}

void TTcNumPad::SetCalculatorColors(const TTcNumPadColors& colors)
{
    FCalculatorColors->Assign(colors);
}

void TTcNumPad::InvalidateKey()
{
    // FMouseOverRect is the key last pressed, not the one under the pointer. It is empty until a
    // key has been pressed, and then there is nothing to repaint.
    if (!FMouseOverRect.IsEmpty())
        update(QRect(FMouseOverRect.Left, FMouseOverRect.Top, FMouseOverRect.Width(), FMouseOverRect.Height()));
}

void TTcNumPad::SetHotKey(TTcNumPadArea area)
{
    if (area == FOverArea)
        return;
    const TTcNumPadArea old = FOverArea;
    FOverArea = area;
    // Hovering alone changes no key's look, so a repaint is needed only when the pointer leaves or
    // re-enters the pressed key. Press 7 and slide to 8, and 7 is redrawn raised; sliding on to 9
    // redraws nothing.
    if (old == FPressedArea || area == FPressedArea)
        InvalidateKey();
}

void TTcNumPad::SetPressedKey(TTcNumPadArea area)
{
    if (area == FPressedArea)
        return;
    FPressedArea = area;
    InvalidateKey();
}

void TTcNumPad::UpdateHot(const QPoint& pos)
{
    SetHotKey(TcNumPadAreaUnderPointer(KeyRects(), pos.x(), pos.y()));
}

void TTcNumPad::mousePressEvent(QMouseEvent* e)
{
    TCpCustomPanel::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    UpdateHot(pos);
    if (!rect().contains(pos))
        SetHotKey(ccValue);
    // Must be set before SetPressedKey, which repaints exactly this rectangle. It is kept after
    // the release so that the key can be redrawn raised.
    FMouseOverRect = FOverArea >= ccBtn0 && FOverArea <= ccSet ? KeyRects()[FOverArea] : TRect();
    SetPressedKey(FOverArea);
    e->accept();
}

void TTcNumPad::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A quick second press is an ordinary press.
    mousePressEvent(e);
}

void TTcNumPad::mouseMoveEvent(QMouseEvent* e)
{
    TCpCustomPanel::mouseMoveEvent(e);
    UpdateHot(e->position().toPoint());
}

void TTcNumPad::leaveEvent(QEvent* e)
{
    TCpCustomPanel::leaveEvent(e);
    // While a key is held, the hot area is left to the move events, which Qt keeps sending during
    // a press.
    if (FPressedArea == ccValue)
        SetHotKey(ccValue);
}

void TTcNumPad::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        TCpCustomPanel::mouseReleaseEvent(e);
        return;
    }
    UpdateHot(e->position().toPoint());
    // A key acts only if the button is released over the key it was pressed on, so sliding off
    // cancels. ccValue doubles as the mark for no key.
    if (FPressedArea == FOverArea && FPressedArea != ccValue) {
        const TTcNumPadArea area = FPressedArea;
        // The digit areas have the values 0 to 9, so the area converts directly to the digit.
        if (area <= ccBtn9)
            EnterDigit(int(area));
        else if (area == ccDecimal)
            EnterDecimalPoint();
        else if (area == ccMinus)
            ToggleSign();
        else if (area == ccSet)
            PressSet();
        else if (area == ccClear)
            Clear();
        else if (area == ccBack)
            Backspace();
        update();
        // Runs after the key's action, so the handler sees the new value. Neither this handler nor
        // OnSetBtnClick may delete the pad, whose members are still used below.
        if (OnClick)
            OnClick(this);
    }
    SetPressedKey(ccValue);
    TCpCustomPanel::mouseReleaseEvent(e);
    e->accept();
}

void TTcNumPad::keyPressEvent(QKeyEvent* e)
{
    int key = VirtualKeyOf(*e);
    if (OnKeyDown)
        OnKeyDown(this, key, e->modifiers());
    e->accept();
    // Tested after OnKeyDown, so the handler also hears of keys without a virtual key code.
    if (key == 0)
        return;
    const TTcNumPadKeyAction action =
        TcNumPadKeyActionOf(key, UnshiftedCharOfVirtualKey(key), FormatSettings().DecimalSeparator);
    switch (action.Kind) {
    case TTcNumPadKeyAction::Digit: EnterDigit(action.Number); break;
    case TTcNumPadKeyAction::DecimalPoint: EnterDecimalPoint(); break;
    case TTcNumPadKeyAction::ToggleSign: ToggleSign(); break;
    case TTcNumPadKeyAction::Ok: PressSet(); break;
    case TTcNumPadKeyAction::Clear: Clear(); break;
    case TTcNumPadKeyAction::Backspace: Backspace(); break;
    // Only a key with no meaning for the pad is ignored, which lets Qt offer it to the parent
    // widget.
    case TTcNumPadKeyAction::None: e->ignore(); break;
    }
}

void TTcNumPad::focusInEvent(QFocusEvent* e)
{
    TCpCustomPanel::focusInEvent(e);
    // The display draws an extra inner frame while the pad has focus, so gaining or losing focus
    // needs a repaint.
    update();
}

void TTcNumPad::focusOutEvent(QFocusEvent* e)
{
    TCpCustomPanel::focusOutEvent(e);
    update();
}

void TTcNumPad::changeEvent(QEvent* e)
{
    TCpCustomPanel::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        MeasureCharSize();
        AdjustSize();
        update();
    }
}

void TTcNumPad::Paint(TCanvas& canvas)
{
    TColor frameColor = FlatColor();
    if (FThemeAware && ThemeServicesEnabled()) {
        frameColor = ThemedEditBorder;
        const TRect all = ClientRect();
        FrameBox(canvas, all, frameColor);
        // Fills one pixel inside the bounds so that the border just drawn stays visible.
        FillBox(canvas, all.Left + 1, all.Top + 1, all.Right - 1, all.Bottom - 1, Color());
    } else {
        PaintPanel(canvas);
    }
    canvas.Font() = ToTFont(font());
    if (FBoldButtons)
        canvas.Font().Style |= fsBold;
    const TTcNumPadRects rects = KeyRects();
    for (int a = ccBtn0; a <= ccBack; ++a)
        DrawKey(canvas, rects[a], TTcNumPadArea(a));
    DrawDisplay(canvas, rects[ccValue], frameColor);
}

void TTcNumPad::DrawKey(TCanvas& canvas, const TRect& rect, TTcNumPadArea area)
{
    TColor face = clBtnFace;
    TColor text = clWindowText;
    switch (TcNumPadKeyGroup(area)) {
    case TTcKeyGroup::Number:
        face = FCalculatorColors->NumberBtns();
        text = FCalculatorColors->NumberFont();
        break;
    case TTcKeyGroup::Operator:
        face = FCalculatorColors->OperatorBtns();
        text = FCalculatorColors->OperatorFont();
        break;
    case TTcKeyGroup::Command:
        face = FCalculatorColors->CommandBtns();
        text = FCalculatorColors->CommandFont();
        break;
    case TTcKeyGroup::None: break;
    }
    const bool flat = BorderOuter() == fsFlat || BorderOuter() == fsFlatBold || BorderOuter() == fsFlatRounded;
    // Both conditions are needed: a held key looks raised while the pointer is off it, which shows
    // that a release there does nothing.
    const bool down = area == FPressedArea && area == FOverArea;
    DrawNumPadKey(canvas, rect, TcNumPadCaption(area), face, text, flat, down, FThemeAware);
}

void TTcNumPad::DrawDisplay(TCanvas& canvas, const TRect& rect, TColor frameColor)
{
    FrameBox(canvas, rect, frameColor);
    const TRect inner(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    if (inner.IsEmpty())
        return;
    const QString text = DisplayText();
    canvas.Font().Color = FCalculatorColors->DisplayFont();
    canvas.Brush().Style = bsClear;
    const int width = canvas.TextWidth(text);
    // Right-aligned with a two-pixel gap. For an inner area from 1 to 101, text 40 wide starts at
    // 59, while text 120 wide starts at -21 and takes the clipped path.
    const int x = inner.Right - 2 - width;
    const int y = inner.Top + (inner.Height() - FCharSize.Y) / 2;
    if (x >= inner.Left || !canvas.Target()) {
        canvas.TextOut(x, y, text);
    } else {
        // Too long for the display: drawn on a copy of the display's area,
        // which then goes back, so that nothing spills over the frame.
        TBitmap clip;
        // The copy already contains the painted background, so the clear brush puts the text on it
        // without a visible patch.
        clip.Image() = canvas.Target()->copy(inner.Left, inner.Top, inner.Width(), inner.Height());
        clip.Canvas().SetTarget(&clip.Image());
        clip.Canvas().SetRecording(false);
        clip.Canvas().Font() = canvas.Font();
        clip.Canvas().Brush().Style = bsClear;
        clip.Canvas().TextOut(x - inner.Left, y - inner.Top, text);
        canvas.Draw(inner.Left, inner.Top, clip);
    }
    canvas.Brush().Style = bsSolid;
    if (hasFocus())
        FrameBox(canvas, inner, LighterColor(frameColor, 40));
}

// ---- TTcCalcEdit ------------------------------------------------------------------

TTcCalcEdit::TTcCalcEdit(QWidget* parent) : TCpNumericEdit(parent)
{
    SetCalculatorVisible(true);
    FKnobAware = true;
    FKnobStepValue = 1;
}

TTcCalcEdit::~TTcCalcEdit() = default;

// Switching this on hides the calculator button, as a click in the edit opens the pad instead.
// Switching it off doesn't bring the button back.
void TTcCalcEdit::SetAutoPopup(bool v)
{
    FAutoPopup = v;
    if (v)
        SetCalculatorVisible(false);
}

QRect TTcCalcEdit::ButtonArea() const
{
    // One pixel more on the button's side, so the button sits on the frame.
    QRect r = TCpNumericEdit::ButtonArea();
    if (CalculatorVisible()) {
        if (layoutDirection() == Qt::RightToLeft)
            r.setLeft(r.left() - 1);
        else
            r.setRight(r.right() + 1);
    }
    return r;
}

void TTcCalcEdit::PopupNumPad()
{
    // The edit may go with its form while the pad is open; nothing of it is
    // touched then.
    QPointer<TTcCalcEdit> self(this);
    const bool autoSelect = AutoSelect();
    SetAutoSelect(false);
    // Declared before the panel's guard, so it runs after it: the panel is deleted first, then
    // AutoSelect is restored. It also covers the early returns.
    auto restore = qScopeGuard([&] {
        if (self)
            SetAutoSelect(autoSelect);
    });
    if (!parentWidget())
        return;

    QPointer<TTcPopupPanel> panel = new TTcPopupPanel(this);
    // The panel is a child of the edit and may already have gone with it. The QPointer is then
    // null, and deleting null does nothing. The pad goes with the panel.
    auto release = qScopeGuard([&] { delete panel.data(); });
    QPointer<TTcNumPad> pad = new TTcNumPad(panel);
    if (FButtonWidth != 0)
        pad->SetButtonWidth(FButtonWidth);

    QFont f = panel->font();
    f.setFamily(font().family());
    // A Qt font has its size in points or in pixels, and the unit not in use reads as -1. Testing
    // both carries over whichever was set.
    if (font().pointSize() > 0)
        f.setPointSize(font().pointSize());
    else if (font().pixelSize() > 0)
        f.setPixelSize(font().pixelSize());
    panel->setFont(f);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Text));
    panel->setPalette(pal);

    pad->SetThemeAware(UseThemes());
    pad->SetColor(Color());
    pad->SetValue(Value());
    if ((FrameVisible() && !UseThemes() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
        pad->SetBorderOuter(fsFlat);
        pad->SetFlatColor(FrameColor());
    }
    pad->show();
    pad->CalculatorColors().Assign(CalculatorColors());
    // A plain pointer is enough in the handler, because the pad that calls it is a child of this
    // panel and can't outlive it.
    TTcPopupPanel* p = panel;
    pad->OnSetBtnClick = [p](QObject*) { p->Close(); };

    const bool accepted = panel->Popup(this);
    // The edit, panel or pad may have been destroyed while the popup was open, so all three are
    // checked before any is used.
    if (!self || !panel || !pad)
        return;
    if (accepted) {
        // The pad knows no range: its value stands as Enter's check would
        // leave it (rounded in an integers-only edit, inside Min..Max).
        SetValue(NormalizeValue(pad->Value()));
    }
}

void TTcCalcEdit::KnobStep(std::int64_t steps)
{
    SetValue(NormalizeValue(TcKnobStepValue(Value(), steps, FKnobStepValue)));
}

void TTcCalcEdit::CheckRangeOnEnter()
{
    const double v = Value();
    bool out = false;
    const double c = ConstrainValue(v, out);
    // The text is rewritten only if the value was out of range. With limits 1 to 10, 25 becomes
    // 10, while a 7 stays exactly as typed.
    if (c != v)
        setText(FormatValue(c));
}

bool TTcCalcEdit::event(QEvent* e)
{
    // Knob events are consumed even when FKnobAware is off, so they never reach the base class.
    // The cast relies on this event type being sent only as TTcKnobEvent.
    if (e->type() == TcKnobEventType) {
        if (FKnobAware)
            KnobStep(static_cast<TTcKnobEvent*>(e)->Steps);
        e->accept();
        return true;
    }
    return TCpNumericEdit::event(e);
}

void TTcCalcEdit::keyPressEvent(QKeyEvent* e)
{
    // The range is checked before the base class handles Enter, so the base already works with the
    // corrected text.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        CheckRangeOnEnter();
    TCpNumericEdit::keyPressEvent(e);
}

void TTcCalcEdit::mousePressEvent(QMouseEvent* e)
{
    TCpNumericEdit::mousePressEvent(e);
    if (FAutoPopup && e->button() == Qt::LeftButton)
        PopupNumPad();
}

} // namespace pds
