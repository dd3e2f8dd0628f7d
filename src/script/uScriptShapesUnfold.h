#pragma once
// What a shape script holds of an unfolding shape: the object "CAD" makes
// with one of its New... constructor methods. It owns the unfolding shape
// and passes the script's calls on to it: ExplodeTo into a shape list,
// DrawPreview through "Graphics" on a canvas, the read-only preview and
// extent properties, and the further members some classes have. The script
// frees it with CAD's FreeAndNilObject (or drops it, and the engine frees it).
//
// Every call runs inside host::ScriptCall: dimensions that describe no such
// piece (EUnfoldError), a wrong argument, or a member the class does not have
// become a run-time error of the calling script with the class's message.
#include "unfold/UnfoldCommon.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace pds {

class TUnfoldShapeObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ClassName READ ClassName CONSTANT)
    // Extent of the last pattern (TSlopeEccentricCone).
    Q_PROPERTY(QVariant Width READ Width)
    Q_PROPERTY(QVariant Height READ Height)
    // Preview of the pipe elbow (TVarDiameterPipeElbow), canvas pixels.
    Q_PROPERTY(QVariant PrewBaseCenterPt READ PrewBaseCenterPt)
    Q_PROPERTY(QVariant PrewTopCenterPt READ PrewTopCenterPt)
    Q_PROPERTY(QVariant PreviewR READ PreviewR)
    Q_PROPERTY(QVariant PreviewBaseR READ PreviewBaseR)
    Q_PROPERTY(QVariant PreviewTopR READ PreviewTopR)
    Q_PROPERTY(QVariant CrossCenterPt READ CrossCenterPt)
    // Preview of the circle-square transition (TFlatEccentricCirSquareCone).
    Q_PROPERTY(QVariant PrewSquareA READ PrewSquareA)
    Q_PROPERTY(QVariant PrewSquareB READ PrewSquareB)
    Q_PROPERTY(QVariant PrewCircleR READ PrewCircleR)
    Q_PROPERTY(QVariant PrewEccentricD READ PrewEccentricD)
    Q_PROPERTY(QVariant PrewEccentricG READ PrewEccentricG)
    Q_PROPERTY(QVariant PrewCircleCenter READ PrewCircleCenter)
    Q_PROPERTY(QVariant PrewSquareCenter READ PrewSquareCenter)
public:
    explicit TUnfoldShapeObject(std::unique_ptr<TUnfoldShape> shape);
    ~TUnfoldShapeObject() override;

    TUnfoldShape* Shape() const { return FShape.get(); }
    QString ClassName() const;

    // Appends the pattern with (PtBaseX, PtBaseY) as the reference point to
    // AShapes: an agent's ShapeList (or the agent itself, or any shape list
    // reference). AN, the division count, is required by the classes that
    // take one and ignored by the others; script numbers are rounded.
    Q_INVOKABLE void ExplodeTo(QObject* AShapes, double PtBaseX, double PtBaseY);
    Q_INVOKABLE void ExplodeTo(QObject* AShapes, double PtBaseX, double PtBaseY, double AN);
    // Draws the class's own preview sketch scaled into Width by Height pixels.
    Q_INVOKABLE void DrawPreview(QObject* Graphics, QObject* ACanvas, double Width, double Height);

    // TEllipticalCone: the step and generator lengths for its current
    // division count; the base points of the pattern about (PtBaseX, PtBaseY).
    Q_INVOKABLE void CalcParamsLn();
    Q_INVOKABLE void CalcUnfoldPts(double PtBaseX, double PtBaseY);
    // TLongPipeZigzagElbow: the element-length tables of the last ExplodeTo.
    Q_INVOKABLE void CalcMainLnPnMn();

    // A property's value for the script: a number, or a point as {X, Y}.
    // Raises for a name the class does not have.
    QVariant Read(const QString& name) const;

private:
    QVariant Width() const { return Read(QStringLiteral("Width")); }
    QVariant Height() const { return Read(QStringLiteral("Height")); }
    QVariant PrewBaseCenterPt() const { return Read(QStringLiteral("PrewBaseCenterPt")); }
    QVariant PrewTopCenterPt() const { return Read(QStringLiteral("PrewTopCenterPt")); }
    QVariant PreviewR() const { return Read(QStringLiteral("PreviewR")); }
    QVariant PreviewBaseR() const { return Read(QStringLiteral("PreviewBaseR")); }
    QVariant PreviewTopR() const { return Read(QStringLiteral("PreviewTopR")); }
    QVariant CrossCenterPt() const { return Read(QStringLiteral("CrossCenterPt")); }
    QVariant PrewSquareA() const { return Read(QStringLiteral("PrewSquareA")); }
    QVariant PrewSquareB() const { return Read(QStringLiteral("PrewSquareB")); }
    QVariant PrewCircleR() const { return Read(QStringLiteral("PrewCircleR")); }
    QVariant PrewEccentricD() const { return Read(QStringLiteral("PrewEccentricD")); }
    QVariant PrewEccentricG() const { return Read(QStringLiteral("PrewEccentricG")); }
    QVariant PrewCircleCenter() const { return Read(QStringLiteral("PrewCircleCenter")); }
    QVariant PrewSquareCenter() const { return Read(QStringLiteral("PrewSquareCenter")); }

    void Explode(QObject* AShapes, double PtBaseX, double PtBaseY, const double* AN);
    [[noreturn]] void NoSuchMember(const QString& member) const;

    std::unique_ptr<TUnfoldShape> FShape;
};

} // namespace pds
