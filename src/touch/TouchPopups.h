#pragma once
// A drop-down for touch-screen entry. A TTcPopupPanel holds the content
// (its child widgets); Popup shows that content under a control inside a
// borderless TTcPopup window and returns only when the drop-down closes,
// running a nested event loop meanwhile. The popup window never takes the
// activation: the owner form keeps its active caption and focused control,
// and the keys typed meanwhile are passed to the content.
//
// The loop ends when the content accepts (Close), on a press outside the
// popup (mouse, pen or touch; the press is not delivered), on Esc or Alt,
// when the application becomes inactive or the owner form is deactivated.
#include "host/vcl/Controls.h"
#include "host/vcl/CpPanel.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace pds {

// The popup's own close event (posted to the popup window).
inline constexpr int TcPopupCloseMessage = 0x2423;
const QEvent::Type TcPopupCloseEventType = QEvent::Type(QEvent::User + TcPopupCloseMessage);

class TTcPopup;

// The common base: the pack panel with the popup's frame defaults.
class TTcCustomPopup : public host::TCpCustomPanel {
    Q_OBJECT
public:
    explicit TTcCustomPopup(QWidget* parent = nullptr);

    QWidget* PopupControl() const { return FPopupControl; }

    // The panel's rectangle, then once more without the outer and inner
    // frame widths (not the border width).
    void AdjustClientRect(host::TRect& r) const override;
    void AlignControls() override;
    void Paint(host::TCanvas& canvas) override;

protected:
    QPointer<QWidget> FPopupControl;
};

// The content holder and what callers use.
class TTcPopupPanel : public TTcCustomPopup {
    Q_OBJECT
public:
    explicit TTcPopupPanel(QWidget* parent = nullptr);
    ~TTcPopupPanel() override;

    // Opens the drop-down under the control (or, when x or y is not -1, at
    // that offset from the control's top-left corner) and returns after it
    // has closed: true when it was closed through Close. False at once when
    // a drop-down is already open.
    bool Popup(QWidget* popupControl, int x = -1, int y = -1);
    // The accepting close; nothing when no drop-down is open.
    void Close(QObject* sender = nullptr);
    bool Active() const { return FPopup != nullptr; }
    TTcPopup* PopupWindow() const { return FPopup; }

    host::TNotifyEvent OnClose;
    host::TNotifyEvent OnPopup;

private:
    QPointer<TTcPopup> FPopup;
};

// The popup window: made anew for each drop-down, owned by the panel; it
// frees itself when its close event is delivered after the loop has ended.
class TTcPopup : public TTcCustomPopup {
    Q_OBJECT
public:
    explicit TTcPopup(TTcPopupPanel* panel);
    ~TTcPopup() override;

    // Places, shows and runs the loop; true when accepted.
    bool Popup(QWidget* popupControl, host::TAlignment alignment, int popupX, int popupY);

    TTcPopupPanel* PopupPanel() const { return FPopupPanel; }
    QWidget* Target() const { return FTarget; }
    // True while open; false only after an accepting close.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    // Posts the close event to the popup (a cancelling close unless Cancel
    // was cleared first).
    void PostClose();

    void Paint(host::TCanvas& canvas) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeContent();
    void Hide();
    void LeaveLoop();
    bool IsInside(QObject* object) const;
    // Passes a key event to the content's target (Esc and Alt close first).
    void ForwardKey(QKeyEvent* event);

    TTcPopupPanel* FPopupPanel;
    QPointer<QWidget> FTarget;
    bool FCancel = true;
    bool FLooping = false;
    bool FInPopup = false;
    bool FForwarding = false;
    QEventLoop* FLoop = nullptr;
};

} // namespace pds
