// The widgets the parameter dialog is made of (image control, parameter
// grid), the platform's message box and the form localisation.
#include "dialogs/NewDefinedShapeDlg.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqmui.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QPalette>

namespace pds {

// ---------------------------------------------------------------------------
// Message box

namespace {
// The list is created on first use, so it exists however early a caller shows a message. The three
// functions below share it.
QStringList& MessageBoxTexts()
{
    static QStringList texts;
    return texts;
}
} // namespace

void ShowMessage(const QString& Text)
{
    // Recorded before the host is called, so the text is already in the list while the box is
    // open.
    MessageBoxTexts().append(Text);
    host::AppSys().ShowMsg(Text, 0);
}

const QStringList& ShownMessageBoxes()
{
    return MessageBoxTexts();
}

void ClearShownMessageBoxes()
{
    MessageBoxTexts().clear();
}

// ---------------------------------------------------------------------------
// Form localisation

void LoadComponentsLocale(QWidget* Form, const QString& Section)
{
    const host::TKqLocaleResource* locale = host::Locale();
    if (!Form || !locale || !locale->Enabled)
        return;
    // The search covers all levels below the form but not the form itself, so its window title is
    // left alone.
    const auto widgets = Form->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        // The present text is handed over as the fallback for a missing translation. Named widgets
        // of other kinds are passed over.
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(locale->GetStr(Section, name, label->text()));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(locale->GetStr(Section, name, button->text()));
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(locale->GetStr(Section, name, group->title()));
    }
}

// ---------------------------------------------------------------------------
// Image control

TImageControl::TImageControl(QWidget* parent) : QWidget(parent)
{
    // The control paints every pixel of itself (the image, the window colour
    // beside it), so a new preview repaints the control alone, never the
    // group box behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Bitmap and canvas report changes separately, so both are hooked. update() only schedules a
    // repaint, which lets a preview made of many drawing calls end in a single paint.
    FImage.OnChange = [this] { update(); };
    FImage.Canvas().OnChange = [this] { update(); };
}

TImageControl::~TImageControl()
{
    // The callbacks hold this, and FImage is destroyed only after this body has run; a late
    // notification would otherwise call update() on a widget that is being torn down.
    FImage.OnChange = nullptr;
    FImage.Canvas().OnChange = nullptr;
}

void TImageControl::SetImageBounds(int Left, int Top, int Width, int Height)
{
    // Control, image and bitmap get one size because paintEvent draws the bitmap unscaled at the
    // top left corner.
    setGeometry(Left, Top, Width, Height);
    FImage.SetBounds(Width, Height);
    FImage.Bitmap().SetSize(Width, Height);
}

void TImageControl::paintEvent(QPaintEvent*)
{
    const QImage& image = FImage.Bitmap().Image();
    QPainter p(this);
    // Qt does not erase the background of an opaque widget, so whatever the image leaves free must
    // be filled here. A control of 200 x 150 with an image 180 wide fills the strip from x = 180;
    // without an image the whole control is filled.
    const QRegion beside = QRegion(rect()) - QRegion(image.isNull() ? QRect() : QRect(QPoint(0, 0), image.size()));
    for (const QRect& r : beside)
        p.fillRect(r, palette().window());
    if (!image.isNull())
        p.drawImage(0, 0, image);
}

// ---------------------------------------------------------------------------
// Parameter grid

TParamGrid::TParamGrid(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The minimum section size depends on the style and could exceed the small rows wanted here,
    // so it is lowered to 1.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Sections include the grid line: 120 + 1 = 121 pixels wide and 20 + 1 = 21 high.
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth + GridLineWidth);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight + GridLineWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
}

void TParamGrid::SetRowCount(int Count)
{
    setRowCount(Count);
    for (int r = 0; r < Count; ++r) {
        for (int c = 0; c < 2; ++c) {
            // Only missing items are created, so cells that survive a change of the count keep
            // their text. Every cell needs an item, because SetCell does nothing without one.
            if (!item(r, c)) {
                auto* it = new QTableWidgetItem;
                if (c == 0) {
                    // The fixed column: a caption, never the current cell.
                    it->setFlags(Qt::ItemIsEnabled);
                    it->setBackground(palette().brush(QPalette::Button));
                } else {
                    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                }
                setItem(r, c, it);
            }
        }
    }
    // Keeps the current cell in the value column: row 0 when there was none, else the same row,
    // held to the last one. An empty grid has no current cell.
    if (Count > 0 && (currentRow() < 0 || currentColumn() != 1))
        SetRow(currentRow() < 0 ? 0 : qMin(currentRow(), Count - 1));
}

QString TParamGrid::Cell(int Col, int Row) const
{
    // Column comes first here, as in a string grid, while Qt's item() takes the row first.
    const QTableWidgetItem* it = item(Row, Col);
    return it ? it->text() : QString();
}

void TParamGrid::SetCell(int Col, int Row, const QString& Text)
{
    if (QTableWidgetItem* it = item(Row, Col))
        it->setText(Text);
}

QRect TParamGrid::CellRect(int Col, int Row) const
{
    if (Row < 0 || Row >= rowCount() || Col < 0 || Col >= columnCount())
        return {};
    // The rectangle is relative to the viewport and moves as the grid scrolls, so it has to be
    // fetched again after scrolling.
    QRect r = visualRect(model()->index(Row, Col));
    // The section holds the cell and its grid line.
    r.setWidth(r.width() - GridLineWidth);
    r.setHeight(r.height() - GridLineWidth);
    return r;
}

void TParamGrid::SetRow(int Row)
{
    if (Row >= 0 && Row < rowCount())
        setCurrentCell(Row, 1);
}

void TParamGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base handler is what moves the current cell, so leaving it out for other presses keeps
    // the row.
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() == 1)
        QTableWidget::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);   // the current cell stays
    // Called for refused presses too, so a handler has to ask Row() for the current row and not
    // infer it from the position of the press.
    if (OnMouseDown)
        OnMouseDown(event);
}

QModelIndex TParamGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex index = QTableWidget::moveCursor(cursorAction, modifiers);
    // Keyboard moves that would land on a caption are turned back to the value cell of the same
    // row, so Left from column 1 stays where it is.
    if (index.isValid() && index.column() != 1)
        index = model()->index(index.row(), 1);
    return index;
}

} // namespace pds
