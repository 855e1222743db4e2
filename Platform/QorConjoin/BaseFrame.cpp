/*
 * Holds a frame's measures and levels with their optional formulas, and takes new values from
 * callers unless the frame is set to refuse them. Direct applications that were accepted are also
 * noted in one log shared by the frames.
 */
#include <QorConjoin/BaseFrame.h>

namespace QorSystem {

namespace {
bool allZero(QListEx<double> const& values)
{
    // The test is exact: -0.0 counts as zero, 1e-12 does not, and an empty list counts as all
    // zero.
    for (double value : values)
        if (value != 0.0)
            return false;
    return true;
}

boost::shared_ptr<TreeEquations> formulaOf(QString const& text)
{
    // Empty text gives a null pointer, which is how the setters clear an earlier formula.
    return text.isEmpty() ? boost::shared_ptr<TreeEquations>()
                          : boost::shared_ptr<TreeEquations>(new TreeEquations(text));
}
} // namespace

BaseFrame::BaseFrame(QString const& name) : m_name(name), m_selected(true), m_refusesValues(false), m_refreshCount(0)
{
}

BaseFrame::~BaseFrame()
{
}

void BaseFrame::setValues(QListEx<double> const& measures, QListEx<double> const& levels)
{
    m_measures = measures;
    m_levels = levels;
}

bool BaseFrame::isMeasureZero() const
{
    return allZero(m_measures);
}

bool BaseFrame::isLevelZero() const
{
    return allZero(m_levels);
}

void BaseFrame::setMeasureFormula(QString const& text)
{
    m_measureFormula = formulaOf(text);
}

void BaseFrame::setLevelFormula(QString const& text)
{
    m_levelFormula = formulaOf(text);
}

bool BaseFrame::applyMeasuresLevelsDirectly(ValuesAccordingSizes const& measures, ValuesAccordingSizes const& levels,
                                            GradationData const*, int action)
{
    if (m_refusesValues)
        return false;
    setValues(measures.values, levels.values);
    // Written after the refusal test, so a refused call leaves no entry; setMeasures() does not
    // log at all.
    frameApplyLog() << QStringLiteral("%1 %2").arg(m_name).arg(action);
    return true;
}

QStringList& frameApplyLog()
{
    static QStringList log;
    return log;
}

bool BaseFrame::setMeasures(ValuesAccordingSizes const& measures, int, int)
{
    if (m_refusesValues)
        return false;
    m_measures = measures.values;
    return true;
}

void BaseFrame::refresh(int)
{
    ++m_refreshCount;
}

} // namespace QorSystem
