#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// What the ruffle dialog was given: lengths in centimetres and the two options.
struct CollarData
{
    double length;
    double height;
    double gap;
    bool internalSegments;
    bool drawInPiecesView;
};

// Asks for a ruffle's length, height and gap and where it goes.
class CollarDialog : public QorDialog
{
    Q_OBJECT
public:
    explicit CollarDialog(QWidget* parent);
    ~CollarDialog() override;

    void getInputData(CollarData* data) const;

private slots:
    void on_checkInternal_clicked(bool checked);

private:
    class CollarUi;
    boost::scoped_ptr<CollarUi> m_form;
};

} // namespace QorSystem
