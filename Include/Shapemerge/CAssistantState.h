#pragma once

#include <Shapemerge/CValidationState.h>

#include <QList>
#include <QPair>
#include <QString>

#include <boost/function.hpp>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;

// A check of the pattern assistant: a validation state with a name, a group and a
// description. Constructor and destructor are inline; the rest is the host's.
class CAssistantState : public CValidationState
{
public:
    typedef QPair<CDbPointQOR*, CDbPointQOR*> PointPair;
    typedef boost::function<QList<PointPair>(CDbGroupObject*, double)> OverlapScript;

    CAssistantState() {}
    ~CAssistantState() override {}

    using CValidationState::name;
    virtual QString name();
    virtual void setName(QString const& name);
    virtual QString group() const;
    virtual void setGroup(QString const& group);
    virtual QString description() const;
    virtual void setDescription(QString const& description);

    // The pairs of points of the piece that lie within the tolerance of each other, the
    // first point earlier in the piece's point chain than the second. Pairs come in chain
    // order of their first point, then of their second, so that pairs sharing their first
    // point follow each other. A null piece has none.
    QList<PointPair> checkOverlapPoint(CDbGroupObject* piece, double tolerance) const;
    // Test seam (ours): while set, checkOverlapPoint answers what the script gives for the
    // piece and the tolerance. An empty function restores the real search.
    static void setOverlapScript(OverlapScript const& script);

protected:
    // The name member, for the checks' own name().
    QString const& nameMember() const { return m_name; }

private:
    QString m_name;
    QString m_group;
    QString m_description;
};

} // namespace QorSystem
