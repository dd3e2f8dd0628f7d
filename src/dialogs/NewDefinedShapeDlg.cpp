// The parameter dialog: the form, its grid of dimensions with the in-grid
// numeric editor, the preview and the values kept per shape.
#include "dialogs/NewDefinedShapeDlg.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqmui.h"
#include "host/app/LocalText.h"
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
#include <QRegularExpression>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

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
constexpr int BottomHeight = 41;
constexpr int WarningLeft = 330;
constexpr int WarningTop = 313;
constexpr int WarningLineHeight = 17;
constexpr int GridHeight = 211;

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
void Guarded(TDlgNewDefinedShape* dialog, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        dialog->SetWarning(QString::fromUtf8(e.what()));
    }
}

// Whether a text is a number as the user writes one: thousands separators
// only between groups of three digits ("1,5" is no fifteen) and no spaces
// inside; a sign in front, or the value in parentheses or with a trailing
// minus as the display formats write negative values.
bool WellFormedNumber(const QString& text)
{
    // Every keystroke asks; the pattern is compiled once for the separators
    // in use and again only when the user's format settings change them.
    struct Pattern {
        QChar Thousand, Decimal;
        QRegularExpression Re;
    };
    thread_local std::optional<Pattern> cached;
    const host::TFormatSettings& fs = host::FormatSettings();
    if (!cached || cached->Thousand != fs.ThousandSeparator || cached->Decimal != fs.DecimalSeparator) {
        const QString t = QRegularExpression::escape(QString(fs.ThousandSeparator));
        const QString d = QRegularExpression::escape(QString(fs.DecimalSeparator));
        const QString number =
            QStringLiteral("(?:(?:\\d{1,3}(?:%1\\d{3})+|\\d+)(?:%2\\d*)?|%2\\d+)(?:[eE][-+]?\\d+)?").arg(t, d);
        cached = Pattern{fs.ThousandSeparator, fs.DecimalSeparator,
                         QRegularExpression(QStringLiteral("^(?:[-+]?%1|\\(%1\\)|%1-)$").arg(number))};
    }
    return cached->Re.match(text).hasMatch();
}

// The editor's look while it holds a value that is not used.
const QColor RefusedBase(255, 224, 224);
const QColor RefusedText(192, 0, 0);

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
    CalcEditInput->OnRangeError = nullptr;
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
    // A long message wraps over as many lines as it needs; the form grows
    // downwards to show them all (SetWarning).
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWarning->setGeometry(WarningLeft, WarningTop, ClientWidth - WarningLeft - 4, WarningLineHeight);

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
    // Inside its group box (ten rows fit without a scroll bar).
    gdParams->setGeometry(8, 25, 270, GridHeight);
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
    // A value outside the range stays in the editor as typed (or as the
    // pad or the knob gave it), where the change handler refuses it for
    // all to see, rather than being replaced by the nearest bound.
    CalcEditInput->OnRangeError = [](QObject*, double value, double& standing) { standing = value; };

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
        Guarded(this, [this] { FormShow(); });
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
    // The editor lies on the selected (at first the first) value cell from
    // the start, so typing goes straight into it.
    if (gdParams->RowCount() > 0) {
        gdParams->SetRow(SelTag);
        PlaceEditor();
    }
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
    // A refused value goes with the row it was typed in: the row keeps the
    // value in use, and the warning line still says so.
    ClearRefusal();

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

QString TDlgNewDefinedShape::EditorRefusal(const TShapeDimension& Dimension) const
{
    const QString text = CalcEditInput->text().trimmed();
    const QString inUse = gdParams->Cell(1, SelTag);
    const QString name = Dimension.Caption.isEmpty() ? Dimension.Name : Dimension.Caption;
    if (text.isEmpty())
        return host::LocalText(QStringLiteral("“%1”没有数值，仍使用 %2"),
                               QStringLiteral("\"%1\" has no value; %2 stays in use"))
            .arg(name, inUse);
    if (!CalcEditInput->TextIsNumber() || !WellFormedNumber(text))
        return host::LocalText(QStringLiteral("“%1”的“%2”不是数值，仍使用 %3"),
                               QStringLiteral("\"%1\": \"%2\" is no number; %3 stays in use"))
            .arg(name, text, inUse);
    const double v = CalcEditInput->Value();
    if (Dimension.DataType == varInteger
        && (text.contains(host::FormatSettings().DecimalSeparator) || v != std::floor(v)))
        return host::LocalText(QStringLiteral("“%1”只取整数，%2 不是整数，仍使用 %3"),
                               QStringLiteral("\"%1\" takes whole numbers only: %2 is none; %3 stays in use"))
            .arg(name, text, inUse);
    if (!ValueInRange(Dimension, v)) {
        const bool upper = Dimension.Max != 0 && Dimension.Max >= Dimension.Min;
        if (upper)
            return host::LocalText(QStringLiteral("“%1”须在 %2 到 %3 之间，%4 超出范围，仍使用 %5"),
                                   QStringLiteral("\"%1\" must lie between %2 and %3: %4 is outside; %5 stays in use"))
                .arg(name, host::FloatToStr(Dimension.Min), host::FloatToStr(Dimension.Max), text, inUse);
        return host::LocalText(QStringLiteral("“%1”不能小于 %2，%3 超出范围，仍使用 %4"),
                               QStringLiteral("\"%1\" must not be below %2: %3 is outside; %4 stays in use"))
            .arg(name, host::FloatToStr(Dimension.Min), text, inUse);
    }
    return QString();
}

void TDlgNewDefinedShape::SetRefusal(const QString& Text)
{
    FRefusal = Text;
    QPalette p = CalcEditInput->palette();
    p.setColor(QPalette::Base, RefusedBase);
    p.setColor(QPalette::Text, RefusedText);
    CalcEditInput->setPalette(p);
    SetWarning(Text);
}

void TDlgNewDefinedShape::ClearRefusal()
{
    if (FRefusal.isEmpty())
        return;
    FRefusal.clear();
    CalcEditInput->setPalette(QPalette());
    CalcEditInput->SetColor(CalcEditInput->Color());
}

void TDlgNewDefinedShape::SetWarning(const QString& Text)
{
    lblWarning->setText(Text);
    // The line wraps; the form grows downwards by what the lines need
    // beyond the room above the bottom strip, and shrinks back after.
    const int width = lblWarning->width();
    const int needed = Text.isEmpty() ? WarningLineHeight : std::max(WarningLineHeight, lblWarning->heightForWidth(width));
    lblWarning->resize(width, needed);
    const int room = ClientHeight - BottomHeight - WarningTop;
    const int height = ClientHeight + std::max(0, needed - room);
    if (height != this->height()) {
        setFixedSize(ClientWidth, height);
        pnBottom->move(0, height - BottomHeight);
    }
}

void TDlgNewDefinedShape::CalcEditInputChange(QObject*)
{
    if (!CalcEditInput->isVisibleTo(this))
        return;
    const TShapeDimension* d = DimensionOfRow(SelTag);
    if (!d)
        return;
    // Whatever the editor holds is either the value in use or shown as
    // refused, with the reason in the warning line; the cell keeps the
    // value in use.
    const QString refusal = EditorRefusal(*d);
    if (!refusal.isEmpty()) {
        SetRefusal(refusal);
        return;
    }
    ClearRefusal();
    const double v = CalcEditInput->Value();
    gdParams->SetCell(1, SelTag, host::FloatToStr(v));
    Guarded(this, [&] { ParamValueChanged(v); });
}

void TDlgNewDefinedShape::CalcEditInputExit(QObject*)
{
    // Only a shown editor can be left; a hidden one holds no pending value,
    // and a refused one none that could be applied.
    if (!FChangeOnExit || FPlacingEditor || !CalcEditInput->isVisibleTo(this) || !FRefusal.isEmpty())
        return;
    NeedUpdate = true;
    SetWarning(QString());
    const double v = CalcEditInput->Value();
    Guarded(this, [&] { ParamValueChanged(v); });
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
    // A refused value is dropped with the row; its reason stays in the
    // warning line (the new row's value is not re-evaluated over it).
    const bool refused = !FRefusal.isEmpty();
    Guarded(this, [&] {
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
        if (!FChangeOnExit && !refused)
            ParamValueChanged(CalcEditInput->Value());
    });
}

void TDlgNewDefinedShape::gdParamsMouseDown(QMouseEvent* event)
{
    Guarded(this, [&] {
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
    Guarded(this, [&] {
        if (!btnOK->hasFocus())
            CalcEditInputExit(CalcEditInput);
        // A refused value in the editor is no value to make the part with:
        // the dialog stays open with the reason.
        if (!FRefusal.isEmpty()) {
            SetWarning(FRefusal);
            return;
        }
        SaveParams();
        applied = ApplyParams();
    });
    if (applied)
        done(1);
}

} // namespace pds
