#include "touch/TouchPopups.h"

#include "host/vcl/Monitor.h"
#include "touch/TouchPopupsPlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QWindow>

namespace pds {

using namespace host;

namespace {

// Moves the child controls of `from` into `to`, from the last to the first
// (windows of their own stay); a child that was shown stays shown.
void MoveChildren(QWidget* from, QWidget* to)
{
    const QList<QWidget*> children = from->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* child = *it;
        if (child->isWindow())
            continue;
        const bool shown = !child->isHidden();
        child->setParent(to);
        if (shown)
            child->show();
    }
}

} // namespace

// ---- TTcCustomPopup ---------------------------------------------------------------

TTcCustomPopup::TTcCustomPopup(QWidget* parent) : TCpCustomPanel(parent)
{
    SetBorderWidth(2);
    SetBorderOuter(fsPopup);
    SetFlatColorAdjustment(0);
    setVisible(false);
}

void TTcCustomPopup::AdjustClientRect(TRect& r) const
{
    TCpCustomPanel::AdjustClientRect(r);
    ShrinkByFrameStyles(r);
}

void TTcCustomPopup::AlignControls()
{
    // The inherited alignment already places the content inside the
    // rectangle AdjustClientRect gives.
    TCpCustomPanel::AlignControls();
}

void TTcCustomPopup::Paint(TCanvas& canvas)
{
    if (ThemeServicesEnabled()) {
        // One themed surface over the whole client area.
        const QColor window = palette().color(QPalette::Window);
        canvas.Brush().Color = FromQColor(window);
        canvas.Brush().Style = bsSolid;
        canvas.FillRect(ClientRect());
        if (OnPaint)
            OnPaint(this, canvas);
        return;
    }
    PaintPanel(canvas);
}

// ---- TTcPopupPanel ----------------------------------------------------------------

TTcPopupPanel::TTcPopupPanel(QWidget* parent) : TTcCustomPopup(parent)
{
    SetAlignment(taRightJustify);
    resize(100, 100);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetAutoSize(true);
}

TTcPopupPanel::~TTcPopupPanel()
{
    Close();
}

bool TTcPopupPanel::Popup(QWidget* popupControl, int x, int y)
{
    if (FPopup)
        return false;
    FPopupControl = popupControl;
    QWidget* form = GetParentForm(this);
    QPointer<QWidget> activeControl = form ? form->focusWidget() : nullptr;
    // The panel may go with its form while the loop runs; nothing of it is
    // touched then.
    QPointer<TTcPopupPanel> self(this);

    auto finish = qScopeGuard([&] {
        if (QGuiApplication::applicationState() == Qt::ApplicationActive && activeControl
            && activeControl->isEnabled() && activeControl->isVisible()
            && activeControl->focusPolicy() != Qt::NoFocus)
            activeControl->setFocus(Qt::OtherFocusReason);
        if (self) {
            FPopupControl = nullptr;
            FPopup = nullptr;
        }
    });

    if (OnPopup)
        OnPopup(this);
    AlignControls();
    const TAlignment alignment = TcPopupAlignment(Alignment(), layoutDirection() == Qt::RightToLeft);

    TTcPopup* popup = new TTcPopup(this);
    FPopup = popup;
    popup->SetBorderOuter(BorderOuter());
    popup->SetBorderInner(BorderInner());
    popup->SetBorderSides(BorderSides());
    popup->SetBorderColor(BorderColor());
    popup->SetBorderWidth(BorderWidth());
    popup->SetBorderStyleSingle(BorderStyleSingle());
    popup->SetFlatColor(FlatColor());
    popup->SetColor(Color());

    const bool result = popup->Popup(FPopupControl, alignment, x, y);
    if (!self)
        return false;
    if (OnClose)
        OnClose(this);
    return result;
}

void TTcPopupPanel::Close(QObject*)
{
    if (!FPopup)
        return;
    FPopup->SetCancel(false);
    FPopup->PostClose();
}

// ---- TTcPopup ---------------------------------------------------------------------

TTcPopup::TTcPopup(TTcPopupPanel* panel)
    : TTcCustomPopup(panel), FPopupPanel(panel)
{
    // A window of its own that belongs to the panel's form and never
    // becomes the active window.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setVisible(false);
    SetColor(panel->Color());
    setFont(panel->font());
    setToolTip(panel->toolTip());
}

TTcPopup::~TTcPopup()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (FLoop)
        FLoop->quit();
}

void TTcPopup::PostClose()
{
    QCoreApplication::postEvent(this, new QEvent(TcPopupCloseEventType));
}

void TTcPopup::TakeContent()
{
    MoveChildren(FPopupPanel, this);
    FTarget = nullptr;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            FTarget = child;
            break;
        }
    }
}

bool TTcPopup::Popup(QWidget* popupControl, TAlignment alignment, int popupX, int popupY)
{
    FInPopup = true;
    FPopupControl = popupControl;

    TRect r;
    if (popupControl) {
        const QPoint g = popupControl->mapToGlobal(QPoint(0, 0));
        r = TRect(g.x(), g.y(), g.x() + popupControl->width(), g.y() + popupControl->height());
    }
    TakeContent();

    const int w = FPopupPanel->width();
    const int h = FPopupPanel->height();
    const TIntPoint p = TcPlacePopup(r, w, h, alignment, popupX, popupY, [](TIntPoint at) {
        const QRect a = MonitorWorkAreaAt(QPoint(at.X, at.Y));
        return a.isEmpty() ? TRect() : TRect(a.x(), a.y(), a.x() + a.width(), a.y() + a.height());
    });
    setGeometry(p.X, p.Y, w, h);
    show();

    FCancel = true;
    if (QCoreApplication::closingDown()) {
        Hide();
        FInPopup = false;
        return false;
    }
    // The popup may be destroyed with its owner while the loop runs (its
    // destructor ends the loop); nothing of it is touched then.
    QPointer<TTcPopup> self(this);
    QEventLoop loop;
    FLoop = &loop;
    FLooping = true;
    qApp->installEventFilter(this);
    loop.exec();
    if (!self)
        return false;
    qApp->removeEventFilter(this);
    FLooping = false;
    FLoop = nullptr;
    Hide();
    FInPopup = false;
    return !FCancel;
}

void TTcPopup::Hide()
{
    hide();
    MoveChildren(this, FPopupPanel);
}

void TTcPopup::LeaveLoop()
{
    // The window is hidden and the content handed back as soon as the loop
    // has returned (not here: the owner may be in the middle of being
    // destroyed when it deactivates).
    if (!FLooping)
        return;
    FLooping = false;
    if (FLoop)
        FLoop->quit();
    PostClose();
}

bool TTcPopup::IsInside(QObject* object) const
{
    if (auto* w = qobject_cast<QWidget*>(object))
        return w == this || isAncestorOf(w);
    if (auto* win = qobject_cast<QWindow*>(object))
        return win == windowHandle();
    return true;
}

void TTcPopup::ForwardKey(QKeyEvent* e)
{
    if (e->type() == QEvent::KeyPress && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Alt))
        PostClose();
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                   e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count());
    FForwarding = true;
    auto done = qScopeGuard([this] { FForwarding = false; });
    QCoreApplication::sendEvent(FTarget ? static_cast<QObject*>(FTarget.data()) : this, &copy);
}

bool TTcPopup::event(QEvent* e)
{
    if (e->type() == TcPopupCloseEventType) {
        if (FLooping) {
            // The loop ends here; the close stays pending and frees the
            // popup once the loop is gone.
            LeaveLoop();
        } else if (!FInPopup) {
            deleteLater();
        }
        return true;
    }
    return TTcCustomPopup::event(e);
}

bool TTcPopup::eventFilter(QObject* watched, QEvent* e)
{
    if (!FLooping || FForwarding)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (IsInside(watched))
            return false;
        // A press outside only closes the drop-down.
        LeaveLoop();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        ForwardKey(static_cast<QKeyEvent*>(e));
        return true;
    case QEvent::ShortcutOverride:
        // No shortcut of the form fires while the content takes the keys.
        e->accept();
        return true;
    case QEvent::ApplicationDeactivate:
        LeaveLoop();
        return false;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive)
            LeaveLoop();
        return false;
    case QEvent::InputMethod:
        // Text composed by an input method would go to the focused control.
        return true;
    case QEvent::WindowDeactivate:
    case QEvent::Close:
    case QEvent::Hide:
        // The owner form is deactivated, closed or hidden.
        if (watched == GetParentForm(FPopupPanel))
            LeaveLoop();
        return false;
    default:
        return false;
    }
}

void TTcPopup::Paint(TCanvas& canvas)
{
    PaintPanel(canvas);
}

} // namespace pds
