#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/InternalDartInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Internal Dart Characteristics": the width and, per side, the length, finished length,
// pleat length and punch hole distance of an internal dart, its closing side and which of 17
// punch hole positions are punched. The two side lengths cannot both be null. "Save as
// Default" keeps the values under "default_internal_dart".
class InternalDartDialog : public QorDialog
{
    Q_OBJECT
public:
    static char const* const kSettingsKey;

    explicit InternalDartDialog(QWidget* parent = nullptr);
    // From the saved default with the two side lengths given.
    InternalDartDialog(double lengthA, double lengthB, QWidget* parent = nullptr);
    // From an existing dart; locked disables OK.
    InternalDartDialog(InternalDartInfo const& info, bool locked, QWidget* parent = nullptr);
    ~InternalDartDialog() override;

    InternalDartInfo dartInfo() const;

    QWidget* doValidateInputs(QString& message) override;

public slots:
    void accept() override;

private slots:
    void on_checkDirection_clicked(bool);
    void on_editFinishedLengthA_textEdited(QString const&);
    void on_editPleatLengthA_textEdited(QString const&);
    void on_editFinishedLengthB_textEdited(QString const&);
    void on_editPleatLengthB_textEdited(QString const&);

private:
    class InternalDartUi;

    void init(InternalDartInfo const& info);

    boost::scoped_ptr<InternalDartUi> ui;
};

} // namespace QorSystem
