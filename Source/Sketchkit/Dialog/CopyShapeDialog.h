#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks what a copied shape pastes: its shape, its measure, and how the measure is pasted.
class CopyShapeDialog : public QorDialog
{
    Q_OBJECT
public:
    explicit CopyShapeDialog(QWidget* parent);
    ~CopyShapeDialog() override;

    // Whether the boxes are checked, enabled or not.
    bool pasteShapeChecked() const;
    bool pasteMesureChecked() const;
    bool doNotMoveExtreme() const;
    bool reportIntermediate() const;

public Q_SLOTS:
    void on_checkShape_clicked(bool checked);
    void on_checkMesure_clicked(bool checked);

private:
    class CopyShapeUi;

    void updateStates();

    boost::scoped_ptr<CopyShapeUi> m_form;
};

} // namespace QorSystem
