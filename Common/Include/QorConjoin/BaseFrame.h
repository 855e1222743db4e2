#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>

#include <QString>
#include <QStringList>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

namespace QorSystem {

class GradationData;

// A formula of the frame model, kept as its text.
class TreeEquations
{
public:
    explicit TreeEquations(QString const& text) : m_text(text) {}
    QString toString() const { return m_text; }

private:
    QString m_text;
};

// Values of one frame element, one per size in centimetres, and a flag copied from the
// grading.
struct ValuesAccordingSizes
{
    QListEx<double> values;
    short flag = 0;
};

// A point of a piece that a frame element is built on: the group's identifier and the
// point's number, with the base position it had when the element was made (used when the
// point is gone).
struct FramePoint
{
    long group = 0;
    int number = 0;
    GeoPoint2D position;

    bool isSet() const { return group != 0; }
    bool samePoint(FramePoint const& other) const { return group == other.group && number == other.number; }
};

// Base of the elements of a frame set, and of the set itself: a name, per-size measures and
// levels in centimetres, optional formulas and the selection that exporters ask. Elements
// are owned through shared pointers so that undo commands can hold an element taken out of
// its set.
class BaseFrame : public boost::enable_shared_from_this<BaseFrame>
{
public:
    // Element types.
    enum Type {
        SetType = 0,
        CenterType = 1,
        SegmentType = 2,
        LinkType = 3,
        FrameType = 4,
        SpecType = 5,
        MeasurementChartType = 7
    };

    explicit BaseFrame(QString const& name);
    virtual ~BaseFrame();
    BaseFrame(BaseFrame const&) = delete;
    BaseFrame& operator=(BaseFrame const&) = delete;

    virtual int elementType() const = 0;

    QString const& name() const { return m_name; }
    void setName(QString const& name) { m_name = name; }

    QListEx<double> const& measures() const { return m_measures; }
    QListEx<double> const& levels() const { return m_levels; }
    // Sets both lists at once (ours).
    void setValues(QListEx<double> const& measures, QListEx<double> const& levels);
    // Every measure (level) is 0, or there is none.
    bool isMeasureZero() const;
    bool isLevelZero() const;

    // The formulas, null when there is none; an empty text removes one.
    TreeEquations const* measureFormula() const { return m_measureFormula.get(); }
    TreeEquations const* levelFormula() const { return m_levelFormula.get(); }
    void setMeasureFormula(QString const& text);
    void setLevelFormula(QString const& text);

    // Whether the exporters write the element (true when made).
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    // Takes the measures and levels of a frame import; false when the element refuses them
    // (then nothing changes). `action` says what the values are for (3: measures and levels).
    virtual bool applyMeasuresLevelsDirectly(ValuesAccordingSizes const& measures, ValuesAccordingSizes const& levels,
                                             GradationData const* grading, int action);
    // Takes the measures of a chart import; false when the element refuses them (then
    // nothing changes). The two further arguments are unused here.
    virtual bool setMeasures(ValuesAccordingSizes const& measures, int, int);
    // Makes the next applyMeasuresLevelsDirectly and setMeasures calls answer false (for tests).
    void setRefusesValues(bool refuses) { m_refusesValues = refuses; }

    // Brings derived state up to date after the pieces changed; counted.
    virtual void refresh(int mode);
    int refreshCount() const { return m_refreshCount; }

private:
    QString m_name;
    QListEx<double> m_measures;
    QListEx<double> m_levels;
    boost::shared_ptr<TreeEquations> m_measureFormula;
    boost::shared_ptr<TreeEquations> m_levelFormula;
    bool m_selected;
    bool m_refusesValues;
    int m_refreshCount;
};

typedef boost::shared_ptr<BaseFrame> BaseFramePtr;

// The applyMeasuresLevelsDirectly calls that took their values, in order, one line each: the
// element's name and the action ("Hip 3"), for tests.
QStringList& frameApplyLog();

} // namespace QorSystem
