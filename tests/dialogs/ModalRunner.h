#pragma once
// Drives a modal dialog from a test: the action runs inside the dialog's
// modal loop, as soon as the dialog is the active modal widget.
//
//   testsupport::RunModal([](QDialog* dlg) { ...; dlg->reject(); });
//   bool ok = dialog.GetShapeParams(shape);   // shows modally
//
// The action is armed before the code that opens the dialog runs; it polls
// QApplication::activeModalWidget() from zero-delay timers. When no modal
// dialog appears within `timeoutMs`, the action is dropped. An action that
// leaves the dialog open would hang the test: end it with accept(), reject()
// or done(), or click the dialog's buttons.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

inline void RunModal(std::function<void(QDialog*)> act, int timeoutMs = 5000)
{
    struct State {
        std::function<void(QDialog*)> act;
        QElapsedTimer clock;
        int timeoutMs;
    };
    auto state = std::make_shared<State>(State{std::move(act), {}, timeoutMs});
    state->clock.start();
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakPoll = poll;
    *poll = [state, weakPoll] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dlg && dlg->isVisible()) {
            state->act(dlg);
            return;
        }
        if (state->clock.elapsed() > state->timeoutMs)
            return;
        if (auto self = weakPoll.lock())
            QTimer::singleShot(0, [self] { (*self)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Runs `act` against the modal dialog of type D (cast from the active modal
// widget); a dialog of another type is rejected so the test does not hang.
template <class D>
void RunModalAs(std::function<void(D*)> act, int timeoutMs = 5000)
{
    RunModal(
        [act = std::move(act)](QDialog* dlg) {
            if (auto* d = qobject_cast<D*>(dlg))
                act(d);
            else
                dlg->reject();
        },
        timeoutMs);
}

} // namespace testsupport
