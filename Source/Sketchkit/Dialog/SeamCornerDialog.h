#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/SeamCornerInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Seam Corner Characteristics": the eleven types of a corner between two seam sides, as one
// exclusive group of boxes, two of them with a cut distance.
class SeamCornerDialog : public QorDialog
{
    Q_OBJECT
public:
    typedef SeamCornerInfo::CornerType::Type Type;

    // One corner: its type and cut distance.
    SeamCornerDialog(Type type, double cut, QWidget* parent = nullptr);
    // The types of one or more corners, their common cut distance or null, and the locked flag.
    SeamCornerDialog(QListEx<Type> types, double* cut, bool locked, QWidget* parent = nullptr);
    ~SeamCornerDialog() override;

    // The one fully checked type, or 0.
    Type cornerType() const;
    // The distance of the chosen cut type in centimetres, or -1.
    double cutDistance() const;
    QWidget* doValidateInputs(QString& message) override;

private slots:
    void onTypeChanged(int state);
    void on_editCutDistance_textEdited(QString const&);
    void on_editCutBias_textEdited(QString const&);

private:
    class SeamCornerUi;

    void build();
    void setDistances(Type type, double cut);
    void focusDistance(bool bias);

    boost::scoped_ptr<SeamCornerUi> ui;
};

} // namespace QorSystem
