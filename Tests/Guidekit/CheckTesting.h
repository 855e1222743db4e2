#pragma once

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapemerge/CAssistantState.h>

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <gtest/gtest.h>

#include <ostream>

// Reports as gtest shows them when they differ.
inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace QorSystem {
namespace Testing {

// A piece of the older database built point by point for the checks.
class CheckPiece
{
public:
    // A point of the given type; with a number, the point takes it (negative ones too).
    CDbPointQOR* point(double x, double y, int type = CDbPointQOR::TurnPoint, int number = 0)
    {
        CDbPointQOR* added = m_group.groupAddVector(new CDbPointPAT(x, y, type));
        if (number != 0)
            added->setNumber(number);
        return added;
    }
    // A notch point with a direction of its own, or without one.
    CDbPointQOR* notch(double x, double y, bool oriented)
    {
        CDbPointQOR* added = point(x, y);
        added->setFeatureCode(PointFeature::SingleNotch);
        if (oriented)
            added->setNotchDirection(0.0f, 1.0f);
        return added;
    }
    LineObject* line(CDbPointQOR* v1, CDbPointQOR* v2) { return m_group.addLine(new LineObject(v1, v2)); }
    // A line between two new points, numbered in this order.
    LineObject* line(double x1, double y1, double x2, double y2)
    {
        CDbPointQOR* v1 = point(x1, y1);
        return line(v1, point(x2, y2));
    }
    // A line that carries a curve through the control point.
    LineObject* curvedLine(double x1, double y1, double cx, double cy, double x2, double y2)
    {
        CDbPointQOR* v1 = point(x1, y1);
        CDbPointQOR* v2 = point(x2, y2);
        CurveObject* curve = m_group.addCurve(new CurveObjectPAT(v1, GeoPoint2D(cx, cy), v2));
        return m_group.addLine(new LineObject(v1, v2, LineObject::InternalLine, curve));
    }

    CDbGroupObject* group() { return &m_group; }

private:
    CDbGroupObjectPAT m_group;
};

// While it lives, checkOverlapPoint answers the given pairs and keeps the tolerance asked for.
class OverlapScript
{
public:
    explicit OverlapScript(QList<CAssistantState::PointPair> const& pairs) : m_tolerance(-1.0)
    {
        CAssistantState::setOverlapScript([this, pairs](CDbGroupObject*, double tolerance) {
            m_tolerance = tolerance;
            return pairs;
        });
    }
    ~OverlapScript() { CAssistantState::setOverlapScript(CAssistantState::OverlapScript()); }
    double tolerance() const { return m_tolerance; }

private:
    double m_tolerance;
};

// While it lives, every text of one translation context reads "[text]"; others stay as they are.
class BracketTranslator : public QTranslator
{
public:
    explicit BracketTranslator(char const* context) : m_context(context)
    {
        QCoreApplication::installTranslator(this);
    }
    ~BracketTranslator() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(char const* context, char const* source, char const* = nullptr, int = -1) const override
    {
        if (m_context != context)
            return QString();
        return QStringLiteral("[") + QString::fromUtf8(source) + QStringLiteral("]");
    }

private:
    QByteArray m_context;
};

} // namespace Testing
} // namespace QorSystem
