#pragma once
// Answers the next parameter dialog that opens, from inside its modal loop.
#include "dialogs/ModalRunner.h"
#include "dialogs/NewDefinedShapeDlg.h"

#include <QPushButton>

namespace testsupport {

// Presses OK in the next parameter dialog; a dialog that stays open after it
// (its values or parts refused) is cancelled so the test goes on.
inline void PressOk()
{
    RunModalAs<pds::TDlgNewDefinedShape>([](pds::TDlgNewDefinedShape* dlg) {
        dlg->btnOK->click();
        if (dlg->isVisible())
            dlg->reject();
    });
}

// Presses Cancel in the next parameter dialog.
inline void PressCancel()
{
    RunModalAs<pds::TDlgNewDefinedShape>([](pds::TDlgNewDefinedShape* dlg) { dlg->btnCancel->click(); });
}

} // namespace testsupport
