// Test main shared by every test binary: offscreen Qt platform, one
// application object, isolated folders for settings and user data, canvases
// that record their calls.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "host/vcl/Graphics.h"
#include "support/TestSupport.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testsupport::IsolateFolders();
    // Tests read back what was drawn on canvases.
    pds::host::TCanvas::SetRecordingDefault(true);
    return RUN_ALL_TESTS();
}
