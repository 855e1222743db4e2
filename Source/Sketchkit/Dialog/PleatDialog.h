#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/PleatInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Pleat Characteristics": the widths and punch hole distances of sides A and B, the pleat
// type, the closing side, the punch hole distance from the side, the jug cut and twelve punch
// holes and notches chosen on buttons over a picture of the pleat. "Save as Default" keeps
// the values under "default_pleat" for the next dialog started without an info.
class PleatDialog : public QorDialog
{
    Q_OBJECT
public:
    static char const* const kSettingsKey;

    // From the saved default; "Remove Characteristics" hidden.
    explicit PleatDialog(QWidget* parent = nullptr);
    // From the saved default with the two widths given.
    PleatDialog(double widthA, double widthB, QWidget* parent = nullptr);
    // From an existing pleat; "Remove Characteristics" shown; locked disables OK.
    PleatDialog(PleatInfo const& info, bool locked, QWidget* parent = nullptr);
    ~PleatDialog() override;

    PleatInfo pleatInfo() const;
    bool toBeClosed() const;

public slots:
    void accept() override;

private slots:
    void on_checkDirection_toggled(bool on);
    void on_checkPleat_toggled(bool on);

private:
    class PleatUi;

    void init(PleatInfo const& info);

    boost::scoped_ptr<PleatUi> ui;
};

} // namespace QorSystem
