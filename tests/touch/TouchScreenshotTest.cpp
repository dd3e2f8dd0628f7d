// Renders the pad and a form with the numeric edit and its drop-down open
// into PNG files under the build folder, for a person to look at.
#include "host/vcl/Monitor.h"
#include "host/vcl/SysUtilsFmt.h"
#include "touch/TcCalcEdit.h"
#include "touch/TouchPopups.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pds;
using namespace pds::host;

namespace {

const QString ChineseFont = QStringLiteral("WenQuanYi Micro Hei");

QString ScreenshotDir()
{
    const QString dir = QStringLiteral(SHAPEHOST_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

// Dark pixels in the rectangle: text was drawn there.
int DarkPixels(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++n;
    return n;
}

TEST(TouchScreenshots, NumPadAndEditWithItsDropDown)
{
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings{QLatin1Char('.'), QLatin1Char(',')};
    SetWorkAreaProvider([](const QPoint&) { return QRect(0, 0, 1280, 1024); });

    // The pad alone, with a number typed and one key held down.
    {
        TTcNumPad pad;
        QFont f(ChineseFont);
        f.setPixelSize(14);
        pad.setFont(f);
        pad.SetBoldButtons(true);
        pad.CalculatorColors().SetCommandBtns(RGB(0xCC, 0xE4, 0xF7));
        for (const int d : {1, 2})
            pad.EnterDigit(d);
        pad.EnterDecimalPoint();
        pad.EnterDigit(5);
        const QImage image = pad.grab().toImage();
        const QString file = ScreenshotDir() + "numpad.png";
        ASSERT_TRUE(image.save(file));
        EXPECT_GT(QFileInfo(file).size(), 0);
    }

    // Flat frame (as under an edit with a flat frame), coloured keys, "5" held down.
    {
        TTcNumPad pad;
        QFont f(ChineseFont);
        f.setPixelSize(14);
        pad.setFont(f);
        pad.SetBorderOuter(fsFlat);
        pad.SetFlatColor(clNavy);
        pad.CalculatorColors().SetNumberBtns(RGB(0xFF, 0xF2, 0xCC));
        pad.CalculatorColors().SetOperatorBtns(RGB(0xE2, 0xEF, 0xDA));
        pad.CalculatorColors().SetCommandFont(clMaroon);
        pad.SetValue(-0.25);
        const TRect key = pad.KeyRects()[ccBtn5];
        const QPoint five((key.Left + key.Right) / 2, (key.Top + key.Bottom) / 2);
        QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, five);
        const QString file = ScreenshotDir() + "numpad_flat_pressed.png";
        ASSERT_TRUE(pad.grab().toImage().save(file));
        QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, five);
    }

    // ButtonWidth 30, as a touch screen sets it: every key whole inside the
    // frame, the frame's pixels untouched by any key.
    {
        TTcNumPad pad;
        QFont f(ChineseFont);
        f.setPixelSize(14);
        pad.setFont(f);
        pad.SetButtonWidth(30);
        for (const int d : {4, 2})
            pad.EnterDigit(d);
        const QImage image = pad.grab().toImage();
        ASSERT_TRUE(image.save(ScreenshotDir() + "numpad_button_width_30.png"));
        const TTcNumPadRects keys = pad.KeyRects();
        for (int a = ccBtn0; a <= ccValue; ++a) {
            EXPECT_GE(keys[a].Left, 6) << a;
            EXPECT_GE(keys[a].Top, 6) << a;
            EXPECT_LE(keys[a].Right, image.width() - 6) << a;
            EXPECT_LE(keys[a].Bottom, image.height() - 6) << a;
        }
    }

    // A small parameter form: a caption, the edit, and the open drop-down.
    QWidget form;
    form.setWindowTitle(QStringLiteral("新建标准零件"));
    form.setGeometry(100, 100, 360, 300);
    form.setAutoFillBackground(true);
    QFont formFont(ChineseFont);
    formFont.setPixelSize(13);
    form.setFont(formFont);
    auto* caption = new QLabel(QStringLiteral("参数：长度 L"), &form);
    caption->setGeometry(16, 20, 120, 22);
    auto* hint = new QLabel(QStringLiteral("请输入标准零件参数"), &form);
    hint->setGeometry(16, 250, 300, 22);
    auto* edit = new TTcCalcEdit(&form);
    edit->setGeometry(140, 20, 120, 22);
    edit->SetDisplayFormat(",0.###");
    edit->SetValue(1234.5);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();

    QImage composed;
    QRect popupInForm;
    QTimer::singleShot(0, edit, [&] {
        auto* panel = edit->findChild<TTcPopupPanel*>();
        ASSERT_NE(panel, nullptr);
        TTcPopup* popup = panel->PopupWindow();
        composed = form.grab().toImage();
        popupInForm = QRect(form.mapFromGlobal(popup->pos()), popup->size());
        QPainter p(&composed);
        p.drawImage(popupInForm.topLeft(), popup->grab().toImage());
        p.end();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    edit->PopupNumPad();
    ASSERT_FALSE(composed.isNull());
    const QString file = ScreenshotDir() + "calcedit_popup.png";
    ASSERT_TRUE(composed.save(file));

    // The drop-down lies right-aligned under the edit, and the captions were
    // drawn (the visual check of the Chinese glyphs is the PNG itself).
    EXPECT_EQ(popupInForm.top(), edit->geometry().bottom() + 1);
    EXPECT_EQ(popupInForm.right(), edit->geometry().right());
    EXPECT_GT(DarkPixels(composed, caption->geometry()), 20);
    EXPECT_GT(DarkPixels(composed, hint->geometry()), 20);

    SetWorkAreaProvider({});
    FormatSettings() = saved;
}

} // namespace
