// The parameter dialog: the form, its grid of dimensions with the in-grid
// numeric editor, the preview and the values kept per shape.
#include "dialogs/NewDefinedShapeDlg.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqmui.h"
#include "host/vcl/Controls.h"
#include "host/vcl/CpNumericEdit.h"
#include "host/vcl/SysUtilsFmt.h"
#include "touch/TcCalcEdit.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

#include <cmath>
#include <exception>
#include <limits>

namespace pds {

// ---------------------------------------------------------------------------
// Texts

namespace {
const char16_t* const BuiltInNewDefinedShape = u"新建%s";
const char16_t* const BuiltInNewDefinedShapeHint = u"请输入参数，以便生成新的%s";
} // namespace

QString SNewDefinedShape = QString::fromUtf16(BuiltInNewDefinedShape);
QString SNewDefinedShapeHint = QString::fromUtf16(BuiltInNewDefinedShapeHint);

void LoadNewDefinedShapeStrings()
{
    const host::TKqLocaleResource* locale = host::Locale();
    if (locale && locale->Enabled)
        locale->ReadStr(NewDefinedShapeDlgLocaleSection, QStringLiteral("SNewDefinedShape"), SNewDefinedShape);
}

void FinalizeNewDefinedShapeStrings()
{
    SNewDefinedShape.clear();
    SNewDefinedShapeHint.clear();
}

void InitializeNewDefinedShapeStrings()
{
    SNewDefinedShape = QString::fromUtf16(BuiltInNewDefinedShape);
    SNewDefinedShapeHint = QString::fromUtf16(BuiltInNewDefinedShapeHint);
}

QString FormatNewDefinedShapeCaption(const QString& ShapeName)
{
    return host::FormatText(SNewDefinedShape, {ShapeName});
}

QString FormatNewDefinedShapeHint(const QString& ShapeName)
{
    return host::FormatText(SNewDefinedShapeHint, {ShapeName});
}

// ---------------------------------------------------------------------------
// The form

namespace {

constexpr int ClientWidth = 549;
constexpr int ClientHeight = 375;

QString FormCaptionDefault()
{
    return QStringLiteral("新建标准零件");
}

QFont FormFont()
{
    QFont f(host::DefaultFontName);
    f.setPointSize(9);
    return f;
}

void SetTextColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// Runs a handler's work; an error of the shape (its script or its solver)
// shows in the warning line instead of leaving the event loop.
template <class F>
void Guarded(QLabel* warning, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (warning)
            warning->setText(QString::fromUtf8(e.what()));
    }
}

} // namespace

TDlgNewDefinedShape::TDlgNewDefinedShape(QWidget* parent) : QDialog(parent)
{
    BuildForm();
    FormCreate();
}

TDlgNewDefinedShape::~TDlgNewDefinedShape()
{
    // The editor's handlers must not run while the form goes.
    CalcEditInput->OnChange = nullptr;
    CalcEditInput->OnExit = nullptr;
    CalcEditInput->OnKeyDown = nullptr;
    gdParams->OnMouseDown = nullptr;
    FormDestroy();
}

void TDlgNewDefinedShape::BuildForm()
{
    setObjectName(QStringLiteral("DlgNewDefinedShape"));
    setFont(FormFont());
    setWindowTitle(FormCaptionDefault());
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, ClientWidth, 73);
    Shape1->setAutoFillBackground(true);
    {
        QPalette p = Shape1->palette();
        p.setColor(QPalette::Window, Qt::white);
        Shape1->setPalette(p);
    }

    lblTitle = new QLabel(QStringLiteral("新建标准零件"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    {
        QFont f = FormFont();
        f.setBold(true);
        f.setPixelSize(17);
        lblTitle->setFont(f);
    }
    lblTitle->setGeometry(20, 16, ClientWidth - 40, 24);

    lblHint = new QLabel(QStringLiteral("请输入标准零件参数，以便生成新的标准零件图。"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(20, 46, ClientWidth - 40, 17);

    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setGeometry(0, ClientHeight - 41, ClientWidth, 41);
    Bevel1 = new QFrame(pnBottom);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    Bevel1->setGeometry(0, 0, ClientWidth, 2);

    btnOK = new QPushButton(QStringLiteral("确定"), pnBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(362, 9, 75, 25);
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(450, 9, 75, 25);
    btnCancel->setAutoDefault(false);

    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    {
        QFont f = FormFont();
        f.setBold(true);
        lblWarning->setFont(f);
    }
    SetTextColor(lblWarning, Qt::red);
    lblWarning->setGeometry(330, 313, ClientWidth - 330 - 4, 17);

    grpParams = new QGroupBox(QStringLiteral("参数"), this);
    grpParams->setObjectName(QStringLiteral("grpParams"));
    grpParams->setGeometry(16, 80, 281, 242);

    grpThumbnail = new QGroupBox(QStringLiteral("预览"), this);
    grpThumbnail->setObjectName(QStringLiteral("grpThumbnail"));
    grpThumbnail->setGeometry(313, 80, 208, 220);

    ImagePreview = new TImageControl(grpThumbnail);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->SetImageBounds(9, 24, 190, 185);

    gdParams = new TParamGrid(grpParams);
    gdParams->setObjectName(QStringLiteral("gdParams"));
    gdParams->setGeometry(8, 25, 270, 223);
    gdParams->OnMouseDown = [this](QMouseEvent* e) { gdParamsMouseDown(e); };

    pnNoParamNotice = new QLabel(QStringLiteral("该模板没有可供编辑的参数!"), grpParams);
    pnNoParamNotice->setObjectName(QStringLiteral("pnNoParamNotice"));
    pnNoParamNotice->setAlignment(Qt::AlignCenter);
    pnNoParamNotice->setGeometry(2, 16, 281 - 4, 242 - 18);
    {
        QFont f = FormFont();
        f.setPixelSize(16);
        pnNoParamNotice->setFont(f);
    }
    SetTextColor(pnNoParamNotice, Qt::red);
    pnNoParamNotice->hide();

    CalcEditInput = new TTcCalcEdit(grpParams);
    CalcEditInput->setObjectName(QStringLiteral("CalcEditInput"));
    CalcEditInput->resize(65, 21);
    CalcEditInput->SetCalculatorVisible(true);
    CalcEditInput->SetIntegersOnly(false);
    CalcEditInput->SetDisplayFormat(QStringLiteral(",0;(,0)"));
    CalcEditInput->hide();
    CalcEditInput->OnChange = [this](QObject* s) { CalcEditInputChange(s); };
    CalcEditInput->OnExit = [this](QObject* s) { CalcEditInputExit(s); };
    CalcEditInput->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) {
        CalcEditInputKeyDown(s, key, shift);
    };

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });

    setTabOrder(gdParams, btnOK);
    setTabOrder(btnOK, btnCancel);
}

int TDlgNewDefinedShape::ShowModal()
{
    setResult(0);
    return exec();
}

void TDlgNewDefinedShape::reject()
{
    done(2);
}

void TDlgNewDefinedShape::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        activateWindow();
        Guarded(lblWarning, [this] { FormShow(); });
    }
}

bool TDlgNewDefinedShape::focusNextPrevChild(bool)
{
    // The dialog key Tab goes to the focused control only; the focus stays.
    return false;
}

// ---- creation and showing ----

void TDlgNewDefinedShape::FormCreate()
{
    LoadLocale();
    FChangeOnExit = false;
    LoadLocaleStrings();
    FDimensions.clear();
    host::TCanvas& canvas = PreviewCanvas();
    canvas.Brush().SetColor(host::clWhite);
    canvas.Pen().Color = host::clWhite;
    canvas.Rectangle(0, 0, ImagePreview->Image().Width(), ImagePreview->Image().Height());
    FDialogSettings.reset();
}

void TDlgNewDefinedShape::LoadLocale()
{
    const host::TKqLocaleResource* locale = host::Locale();
    if (!locale || !locale->Enabled)
        return;
    LoadComponentsLocale(this, NewDefinedShapeDlgLocaleSection);
    setWindowTitle(locale->GetStr(NewDefinedShapeDlgLocaleSection, QStringLiteral("Title"), windowTitle()));
    locale->ReadStr(NewDefinedShapeDlgLocaleSection, QStringLiteral("SNewDefinedShapeHint"), SNewDefinedShapeHint);
}

void TDlgNewDefinedShape::FormShow()
{
    InitCaptions();
    LoadParams();
}

void TDlgNewDefinedShape::FormDestroy()
{
    FDimensions.clear();
    FDialogSettings.reset();
}

void TDlgNewDefinedShape::InitCaptions()
{
    const QString name = FShape ? FShape->ShapeName() : QString();
    const QString caption = FormatNewDefinedShapeCaption(name);
    setWindowTitle(caption);
    lblTitle->setText(caption);
    lblHint->setText(FormatNewDefinedShapeHint(name));
}

// ---- virtual operations of the base ----

int TDlgNewDefinedShape::GetParamIndex(int Row)
{
    return Row;
}

void TDlgNewDefinedShape::ParamValueChanged(double)
{
}

std::unique_ptr<host::TDialogSettings> TDlgNewDefinedShape::GetShapeSettings()
{
    const QString key = FShape ? FShape->FileName() : QString();
    if (key.isEmpty())
        return nullptr;
    return host::DialogSettings().GetDialogSettings(key);
}

bool TDlgNewDefinedShape::ApplyParams()
{
    return true;
}

bool TDlgNewDefinedShape::SaveParams()
{
    if (!FDialogSettings)
        return false;
    for (const TShapeDimension& d : FDimensions) {
        if (d.DataType == varInteger)
            FDialogSettings->SetInteger(d.Name, StoredInteger(d.Data));
        else if (d.DataType == varDouble)
            FDialogSettings->SetDouble(d.Name, d.Data);
    }
    return true;
}

void TDlgNewDefinedShape::LoadParams()
{
    FDimensions.clear();
    if (FShape)
        FShape->GetDimensions(FDimensions);
    const int count = FDimensions.Count();
    gdParams->setVisible(count > 0);
    pnNoParamNotice->setVisible(!gdParams->isVisibleTo(grpParams));
    gdParams->SetRowCount(count);
    FDialogSettings = GetShapeSettings();
    for (int i = 0; i < count; ++i) {
        TShapeDimension& d = FDimensions[i];
        gdParams->SetCell(0, i, d.Caption);
        QVariant v = GetSavedValue(d.Name);
        if (v.isNull()) {
            v = d.Default;
            gdParams->SetCell(1, i, host::FloatToStr(d.Default));
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            gdParams->SetCell(1, i, QString::number(v.toLongLong()));
        } else {
            gdParams->SetCell(1, i, host::FloatToStr(v.toDouble()));
        }
        d.Data = v.toDouble();
    }
    if (SelTag >= count)
        SelTag = count > 0 ? count - 1 : 0;
}

QVariant TDlgNewDefinedShape::GetSavedValue(const QString& Name)
{
    if (!FDialogSettings || Name.isEmpty())
        return {};
    const QVariant v = FDialogSettings->GetValue(Name);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v;
    case QMetaType::Double:
        // A stored value that is no finite number counts as none.
        return std::isfinite(v.toDouble()) ? v : QVariant();
    case QMetaType::QString: {
        double d = 0;
        if (host::TryStrToFloat(v.toString(), d, host::TFormatSettings{}) && std::isfinite(d))
            return d;
        return {};
    }
    default:
        return {};
    }
}

// ---- preview ----

void TDlgNewDefinedShape::DrawShapePreview()
{
    if (FShape)
        FShape->DrawPreview(&ImagePreview->Image());
    ImagePreview->update();
}

const TShapeDimension* TDlgNewDefinedShape::DimensionOfRow(int Row) const
{
    if (Row < 0 || Row >= FDimensions.Count())
        return nullptr;
    return &FDimensions[Row];
}

void TDlgNewDefinedShape::DrawRowTips(int Row)
{
    const TShapeDimension* d = DimensionOfRow(Row);
    if (!d || !FShape)
        return;
    if (d->FTips)
        d->Tips(&PreviewCanvas());
    else
        FShape->DrawTips(Row, &PreviewCanvas());
    ImagePreview->update();
}

int TDlgNewDefinedShape::StoredInteger(double V)
{
    const double r = host::RoundHalfEvenDouble(V);
    if (std::isnan(r))
        return 0;
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// ---- the in-grid editor ----

bool TDlgNewDefinedShape::ValueInRange(const TShapeDimension& Dimension, double V)
{
    return Dimension.InRange(V);
}

void TDlgNewDefinedShape::PlaceEditor()
{
    // Hiding the focused editor gives the focus to the grid; that is no
    // leaving of the editor by the user.
    FPlacingEditor = true;
    if (CalcEditInput->hasFocus())
        gdParams->setFocus(Qt::OtherFocusReason);
    CalcEditInput->hide();
    FPlacingEditor = false;

    QRect r = gdParams->CellRect(1, SelTag);
    const QPoint origin = gdParams->viewport()->mapTo(grpParams, QPoint(0, 0));
    r.translate(origin);
    const QString s = gdParams->Cell(1, SelTag);
    if (s.isEmpty() || r.isEmpty()) {
        FLastValue = 0;
        return;
    }
    double last = 0;
    if (!host::TryStrToFloat(s, last))
        host::TryFormattedTextToFloat(s, last);
    FLastValue = last;
    if (CalcEditInput->parentWidget() != grpParams)
        CalcEditInput->setParent(grpParams);
    CalcEditInput->setGeometry(r.left(), r.top() - 1, r.width(), r.height());
    if (const TShapeDimension* d = DimensionOfRow(SelTag)) {
        CalcEditInput->SetIntegersOnly(d->DataType == varInteger);
        CalcEditInput->SetDisplayFormat(d->Format);
        CalcEditInput->SetMin(d->Min);
        CalcEditInput->SetMax(d->Max);
    }
    CalcEditInput->SetValue(FLastValue);
    CalcEditInput->show();
    CalcEditInput->raise();
    CalcEditInput->setFocus(Qt::OtherFocusReason);
    IsRepaint = true;
}

void TDlgNewDefinedShape::CalcEditInputChange(QObject*)
{
    if (!CalcEditInput->isVisibleTo(this) || CalcEditInput->text().isEmpty())
        return;
    const TShapeDimension* d = DimensionOfRow(SelTag);
    if (!d)
        return;
    const double v = CalcEditInput->Value();
    if (!ValueInRange(*d, v))
        return;
    gdParams->SetCell(1, SelTag, host::FloatToStr(v));
    Guarded(lblWarning, [&] { ParamValueChanged(v); });
}

void TDlgNewDefinedShape::CalcEditInputExit(QObject*)
{
    // Only a shown editor can be left; a hidden one holds no pending value.
    if (!FChangeOnExit || FPlacingEditor || !CalcEditInput->isVisibleTo(this))
        return;
    NeedUpdate = true;
    lblWarning->clear();
    const double v = CalcEditInput->Value();
    Guarded(lblWarning, [&] { ParamValueChanged(v); });
}

void TDlgNewDefinedShape::CalcEditInputKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers)
{
    if (Sender != CalcEditInput)
        return;
    if (Key != host::vk::Down && Key != host::vk::Up && Key != host::vk::Tab)
        return;
    const int rows = gdParams->RowCount();
    if (Key == host::vk::Up) {
        if (SelTag <= 0)
            return;
    } else if (SelTag >= rows - 1) {
        return;
    }
    Guarded(lblWarning, [&] {
        // A dialog that applies values on leaving the editor applies the
        // pending value of the row being left before the row changes.
        if (FChangeOnExit)
            CalcEditInputExit(CalcEditInput);
        if (Key == host::vk::Up) {
            gdParams->SetRow(gdParams->Row() - 1);
            --SelTag;
        } else {
            gdParams->SetRow(gdParams->Row() + 1);
            ++SelTag;
        }
        DrawShapePreview();
        DrawRowTips(SelTag);
        IsRepaint = false;
        PlaceEditor();
        if (!FChangeOnExit)
            ParamValueChanged(CalcEditInput->Value());
    });
}

void TDlgNewDefinedShape::gdParamsMouseDown(QMouseEvent* event)
{
    Guarded(lblWarning, [&] {
        DrawShapePreview();
        SelTag = gdParams->Row() < 0 ? 0 : gdParams->Row();
        DrawRowTips(SelTag);
        IsRepaint = false;
        // The press in the form's coordinates against the bottom of the last
        // row: a press further down leaves the editor where it is.
        const QPoint pos = gdParams->viewport()->mapTo(this, event->position().toPoint());
        const int rowsTop = gdParams->viewport()->mapTo(this, QPoint(0, 0)).y();
        const int limit = (TParamGrid::DefaultRowHeight + TParamGrid::GridLineWidth) * gdParams->RowCount() + rowsTop;
        if (pos.y() <= limit)
            PlaceEditor();
    });
}

void TDlgNewDefinedShape::btnOKClick()
{
    bool applied = false;
    Guarded(lblWarning, [&] {
        if (!btnOK->hasFocus())
            CalcEditInputExit(CalcEditInput);
        SaveParams();
        applied = ApplyParams();
    });
    if (applied)
        done(1);
}

} // namespace pds
