#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/ContourDartInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Dart Characteristics": the width, length, punch hole distances, finished and pleat
// lengths, closing side and the punch holes and notches of a contour dart, chosen on buttons
// over a picture of the dart. "Save as Default" keeps the values under
// "default_contour_dart" for the next dialog started without an info.
class ContourDartDialog : public QorDialog
{
    Q_OBJECT
public:
    static char const* const kSettingsKey;

    // From the saved default; "Remove Characteristics" hidden.
    explicit ContourDartDialog(QWidget* parent = nullptr);
    // From the saved default with the width and length given.
    ContourDartDialog(double width, double length, QWidget* parent = nullptr);
    // From an existing dart; "Remove Characteristics" shown; locked disables OK.
    ContourDartDialog(ContourDartInfo const& info, bool locked, QWidget* parent = nullptr);
    ~ContourDartDialog() override;

    ContourDartInfo dartInfo() const;
    bool toBeClosed() const;

public slots:
    void accept() override;

private slots:
    void on_checkDirection_clicked(bool);
    void on_editFinishedLength_textEdited(QString const&);
    void on_editPleatLength_textEdited(QString const&);

private:
    class ContourDartUi;

    void init(ContourDartInfo const& info);

    boost::scoped_ptr<ContourDartUi> ui;
};

} // namespace QorSystem
