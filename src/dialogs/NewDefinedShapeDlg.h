#pragma once
// The dialog half of the unit NewDefinedShapeDlg: the modal parameter dialog
// in which the user enters the dimensions of a predefined shape (one grid row
// per dimension, a numeric editor laid over the value cell of the selected
// row, the shape's preview with the annotation of the selected dimension, a
// red warning line, values kept per shape in the host's dialog settings), its
// four variants and the routine that runs a remnant-plate template.
//
// The form's child widgets carry the component names (objectName) and the
// positions of the form description; the handlers keep its names. ShowModal
// returns the modal result: 1 (OK) or 2 (cancel).
#include "host/app/Kqsettings.h"
#include "host/gks/Cadgks.h"
#include "host/vcl/Graphics.h"
#include "shapes/uDefinedShapes.h"

#include <QDialog>
#include <QString>
#include <QTableWidget>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace pds {

class TScriptDefinedShape;
class TGcsDefinedShape;
class TCADDefinedPartDlgCmd;
class TTcCalcEdit;

// ---------------------------------------------------------------------------
// Texts of the unit

extern QString SNewDefinedShape;       // "新建%s"  (locale key "SNewDefinedShape")
extern QString SNewDefinedShapeHint;   // "请输入参数，以便生成新的%s" (locale key "SNewDefinedShapeHint")

// The locale section of the dialog's texts and components.
inline const QString NewDefinedShapeDlgLocaleSection = QStringLiteral("NewDefinedShapeDlg");

// Re-reads "SNewDefinedShape" from the host's locale resource when it exists
// and is enabled. Registered with the host's locale procedures at load.
void LoadNewDefinedShapeStrings();
// Unit finalisation: empties the unit's texts.
void FinalizeNewDefinedShapeStrings();
// Puts the built-in texts back (unit initialisation).
void InitializeNewDefinedShapeStrings();

// "新建%s" and the hint formatted with a shape name.
QString FormatNewDefinedShapeCaption(const QString& ShapeName);
QString FormatNewDefinedShapeHint(const QString& ShapeName);

// The captions of a form's components from the host's locale resource: for
// every descendant widget with a name, the translation of section/name (when
// there is one) replaces its text (label, button, group box). Nothing
// happens when the resource is absent or not enabled.
void LoadComponentsLocale(QWidget* Form, const QString& Section);

// ---------------------------------------------------------------------------
// The platform's message box (VCL ShowMessage)

// Shows the text in a message box and waits for the user. The text goes to
// the host's message sink (flags 0), so a host or test that records
// messages sees it; every text is also kept in ShownMessageBoxes().
void ShowMessage(const QString& Text);
// The texts shown through ShowMessage since the last ClearShownMessageBoxes.
const QStringList& ShownMessageBoxes();
void ClearShownMessageBoxes();

// ---------------------------------------------------------------------------
// Widgets of the form

// An image control: shows the bitmap of its host image, which shapes draw
// their previews into.
class TImageControl : public QWidget {
    Q_OBJECT
public:
    explicit TImageControl(QWidget* parent = nullptr);
    ~TImageControl() override;

    host::TImage& Image() { return FImage; }
    host::TCanvas& Canvas() { return FImage.Canvas(); }
    // Sizes the control and its image together.
    void SetImageBounds(int Left, int Top, int Width, int Height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    host::TImage FImage;
};

// The parameter grid: a string grid of two columns whose first column is
// fixed (captions; never the current column), no fixed rows, default column
// width 120 and row height 20 (each with a one-pixel grid line), vertical
// scroll bar only and no in-cell editing. Only a left press on a value cell
// moves the current cell; a press on a caption (the fixed column), below the
// last row or with another button keeps it. OnMouseDown fires after the grid
// has moved its current cell for the press, as a string grid does.
class TParamGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int DefaultColWidth = 120;
    static constexpr int DefaultRowHeight = 20;
    static constexpr int GridLineWidth = 1;

    explicit TParamGrid(QWidget* parent = nullptr);

    int RowCount() const { return rowCount(); }
    void SetRowCount(int Count);
    // Text of a cell (empty for a cell outside the grid).
    QString Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const QString& Text);
    // The cell's rectangle in the grid's client coordinates, without its
    // grid line (empty for a cell outside the grid).
    QRect CellRect(int Col, int Row) const;
    // The current row and column; -1 when there is none.
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    // Moves the current cell to column 1 of the row.
    void SetRow(int Row);

    std::function<void(QMouseEvent* event)> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};

// ---------------------------------------------------------------------------
// The parameter dialog

class TDlgNewDefinedShape : public QDialog {
    Q_OBJECT
public:
    explicit TDlgNewDefinedShape(QWidget* parent = nullptr);
    ~TDlgNewDefinedShape() override;

    // Shows the dialog modally; the modal result: 1 (OK) or 2 (cancel).
    int ShowModal();
    int ModalResult() const { return result(); }

    // ---- virtual operations, in the order of their slots ----
    // The shape's index of the parameter of a row; here the row itself.
    virtual int GetParamIndex(int Row);
    // An accepted value of the editor for the selected row; here nothing.
    virtual void ParamValueChanged(double Value);
    // The dimensions into the grid, values from the settings or the defaults.
    virtual void LoadParams();
    // The shape's settings section: keyed by the shape's FileName here;
    // null when the key is empty.
    virtual std::unique_ptr<host::TDialogSettings> GetShapeSettings();
    // What OK does after the values were saved; true closes the dialog.
    virtual bool ApplyParams();
    // The values into the settings section; false when there is none.
    virtual bool SaveParams();
    // Caption, title and hint from the shape's name.
    virtual void InitCaptions();

    // ---- handlers bound by the form ----
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void btnOKClick();
    void gdParamsMouseDown(QMouseEvent* event);
    void CalcEditInputChange(QObject* Sender);
    void CalcEditInputExit(QObject* Sender);
    void CalcEditInputKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // Lays the editor over the value cell of SelTag.
    void PlaceEditor();
    // The shape's preview on ImagePreview.
    void DrawShapePreview();
    // The stored value of one dimension, or a null QVariant.
    QVariant GetSavedValue(const QString& Name);
    // The form's localisation.
    void LoadLocale();
    // The warning line's text; a long text wraps and the form grows to show
    // every line of it.
    void SetWarning(const QString& Text);
    // Why the editor's text cannot be the dimension's value (empty, no
    // number, no whole number for an integer, outside the range); empty
    // when it can.
    QString EditorRefusal(const TShapeDimension& Dimension) const;
    // The editor holds a value that is not used: it is marked and the
    // reason is the warning line; OK is refused while it stands.
    void SetRefusal(const QString& Text);
    // The editor's value is in use again (or the refused one was dropped).
    void ClearRefusal();
    // The reason the editor's value is refused; empty when it is in use.
    const QString& Refusal() const { return FRefusal; }

    // Whether a value of the editor is accepted for a dimension: at least
    // Min - 1e-6 and, where Max is set, at most Max + 1e-6; Min and Max both
    // 0 mean no range.
    static bool ValueInRange(const TShapeDimension& Dimension, double V);
    // A value stored as an Integer: rounded to the nearest integer, halves
    // to even, and held to the range of an Integer (0 for no number), so a
    // huge value is kept as the largest Integer rather than wrapping round.
    static int StoredInteger(double V);

    // ---- components, in the order of the form ----
    QFrame* Shape1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblHint = nullptr;
    QFrame* pnBottom = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblWarning = nullptr;
    QGroupBox* grpParams = nullptr;
    TTcCalcEdit* CalcEditInput = nullptr;
    QGroupBox* grpThumbnail = nullptr;
    TImageControl* ImagePreview = nullptr;
    TParamGrid* gdParams = nullptr;
    QLabel* pnNoParamNotice = nullptr;

    // ---- fields ----
    TShapeDimensionList FDimensions;   // one per grid row
    TDefinedShape* FShape = nullptr;   // not owned; set before showing
    int SelTag = 0;                    // the selected row
    bool IsRepaint = false;            // the editor has been laid over a row
    bool FChangeOnExit = false;        // values are applied when the editor is left
    bool NeedUpdate = false;           // a value waits to be applied
    double FLastValue = 0;             // the cell's value when the editor was laid over it
    std::unique_ptr<host::TDialogSettings> FDialogSettings;   // null without a settings key

    // The preview canvas.
    host::TCanvas& PreviewCanvas() { return ImagePreview->Canvas(); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Tab never moves the focus between the dialog's controls.
    bool focusNextPrevChild(bool next) override;
    // Draws the annotation of the dimension of a row on the preview: the
    // dimension's own painter when it has one, else the shape's.
    void DrawRowTips(int Row);
    // The dimension of a row, or null outside the list.
    const TShapeDimension* DimensionOfRow(int Row) const;

private:
    void BuildForm();
    bool FPlacingEditor = false;
    QString FRefusal;
};

// ---------------------------------------------------------------------------
// Variants

// Script shapes: every accepted keystroke reaches the script, which
// re-evaluates; its verdict is the warning line.
class TDlgScriptDefinedShape : public TDlgNewDefinedShape {
    Q_OBJECT
public:
    explicit TDlgScriptDefinedShape(QWidget* parent = nullptr);

    // Shows the dialog for the shape; true when it was closed with OK and
    // the script accepts the values.
    bool GetShapeParams(TScriptDefinedShape* AShape);

    void ParamValueChanged(double Value) override;
    void LoadParams() override;
    // "ss..." of the script's standard type, else "PartID_<online id>".
    std::unique_ptr<host::TDialogSettings> GetShapeSettings() override;
    // The script's verdict; its message stays in the warning line when it
    // rejects the values, and the dialog stays open.
    bool ApplyParams() override;
    bool SaveParams() override;

    // The settings key of a script shape.
    static QString SettingsKeyOf(TScriptDefinedShape* AShape);

    TScriptDefinedShape* FScriptShape = nullptr;   // not owned

protected:
    // DimensionsValid of the script, its message into the warning line.
    bool CheckDimensions();
};

// Duct shapes: OK computes the outline into the command's shapes and defines
// the parts before the dialog closes.
class TDlgExpandShape : public TDlgScriptDefinedShape {
    Q_OBJECT
public:
    explicit TDlgExpandShape(QWidget* parent = nullptr);

    bool ApplyParams() override;

    TCADDefinedPartDlgCmd* FCmdExecute = nullptr;   // set by the command before GetShapeParams
};

// Remnant plates: values kept under the script's English title, captions
// from its title in the host's language.
class TRemnantTemplate : public TDlgScriptDefinedShape {
    Q_OBJECT
public:
    explicit TRemnantTemplate(QWidget* parent = nullptr);

    std::unique_ptr<host::TDialogSettings> GetShapeSettings() override;
    void InitCaptions() override;

    QString FTemplateName;   // the script's title in language 1033
    QString FTempDesc;       // its title in the host's language
};

// Constraint templates: a value reaches the solver when the editor is left;
// a value the solver rejects is rolled back.
class TDlgGcsTemplate : public TDlgNewDefinedShape {
    Q_OBJECT
public:
    explicit TDlgGcsTemplate(QWidget* parent = nullptr);

    // Shows the dialog for the shape; true when it was closed with OK. The
    // caller sets FCmdExecute and FCmdShapes before.
    bool GetShapeParams(TGcsDefinedShape* AShape);

    int GetParamIndex(int Row) override;
    void ParamValueChanged(double Value) override;
    void LoadParams() override;
    bool ApplyParams() override;
    bool SaveParams() override;

    TGcsDefinedShape* FTemplate = nullptr;         // not owned
    host::TGksShapeList* FCmdShapes = nullptr;     // the command's shapes; not owned
    TCADDefinedPartDlgCmd* FCmdExecute = nullptr;  // not owned
};

// Runs the remnant-plate template of a script file: the dialog, and on OK its
// outline into AList (cleared first; the shapes belong to the caller), scaled
// for the host's units. False for a file of another kind, or when cancelled.
bool RunRemnantTemplate(const QString& FileName, host::TGksShapeList& AList);

} // namespace pds
