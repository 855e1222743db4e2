#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/SeamCornerInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Seam's End Corner Characteristics": the three types of the corner at a seam's end.
class SeamEndCornerDialog : public QorDialog
{
    Q_OBJECT
public:
    typedef SeamCornerInfo::CornerType::Type Type;

    SeamEndCornerDialog(QListEx<Type> const& types, bool locked, QWidget* parent = nullptr);
    ~SeamEndCornerDialog() override;

    // The one fully checked type (21, 22, 23), or 0.
    Type cornerType() const;

private slots:
    void onTypeChanged(int state);

private:
    class SeamEndCornerUi;
    boost::scoped_ptr<SeamEndCornerUi> ui;
};

} // namespace QorSystem
