#pragma once
// The members scripts reach on the kernel shapes they hold (CAD.NewCircle(),
// CAD.NewText(), CAD.NewEllipse(...), arcs): the wrapper of each kind
// forwards to the kernel shape, with the kernel's names and units (lengths in
// the drawing's unit, angles in radians as the kernel keeps them). Points
// come back as {X, Y}.
//
// A setter given NaN or infinity, a circle or arc radius of 0 or less, a text
// height of 0 or less, an ellipse without an axis: each is a script error
// naming the member, and the shape keeps its values. A wrapper whose shape is
// gone (freed, or its list's owner took it over after the run) raises a
// script error instead of reaching it.
#include "host/gks/Cadgks.h"
#include "host/script/ScriptAuto.h"

#include <QVariantMap>

namespace pds::host {

class TAutoCircle : public TAutoObject {
    Q_OBJECT
public:
    Q_INVOKABLE void SetCenterPoint(double X, double Y);
    Q_INVOKABLE QVariantMap GetCenterPoint() const;
    Q_INVOKABLE void SetRadius(double R);
    Q_INVOKABLE double GetRadius() const;

private:
    TGksCircle& Shape(const char* member) const;
};

class TAutoArc : public TAutoObject {
    Q_OBJECT
public:
    Q_INVOKABLE void SetCenterPoint(double X, double Y);
    Q_INVOKABLE QVariantMap GetCenterPoint() const;
    Q_INVOKABLE void SetRadius(double R);
    Q_INVOKABLE double GetRadius() const;
    // Radians, counter-clockwise from the positive x axis.
    Q_INVOKABLE void SetStartAngle(double A);
    Q_INVOKABLE double GetStartAngle() const;
    // Radians, signed (negative runs clockwise), at most a full turn.
    Q_INVOKABLE void SetSweepAngle(double A);
    Q_INVOKABLE double GetSweepAngle() const;

private:
    TGksArc& Shape(const char* member) const;
    void Set(const char* member, const TArc2D& arc);
};

class TAutoText : public TAutoObject {
    Q_OBJECT
public:
    Q_INVOKABLE void SetText(const QString& Text);
    Q_INVOKABLE QString GetText() const;
    Q_INVOKABLE void SetHeight(double H);
    Q_INVOKABLE double GetHeight() const;
    // The left end of the base line.
    Q_INVOKABLE void SetPosition(double X, double Y);
    Q_INVOKABLE QVariantMap GetPosition() const;
    // The base line's direction, radians.
    Q_INVOKABLE void SetAngle(double A);
    Q_INVOKABLE double GetAngle() const;

private:
    TGksText& Shape(const char* member) const;
};

// An ellipse: centre, the major semi-axis as a vector from the centre, the
// ratio of the other semi-axis to it, and the parameter range (radians; 0 to
// 2*pi is the whole ellipse).
class TAutoEllipse : public TAutoObject {
    Q_OBJECT
public:
    Q_INVOKABLE void SetAsEllipse(double CenterX, double CenterY, double MajorX, double MajorY, double Ratio,
                                  double StartParam, double EndParam);
    Q_INVOKABLE QVariantMap GetCenterPoint() const;
    Q_INVOKABLE QVariantMap GetMajorAxis() const;
    Q_INVOKABLE double GetRatio() const;
    Q_INVOKABLE double GetStartParam() const;
    Q_INVOKABLE double GetEndParam() const;

private:
    TGksPolyBezier& Shape(const char* member) const;
};

} // namespace pds::host
