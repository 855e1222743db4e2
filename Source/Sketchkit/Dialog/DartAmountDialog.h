#pragma once

#include <QorCore/QorDialog.h>

class QLineEdit;
class QRadioButton;

namespace QorSystem {

// What the dart pivot and transfer dialogs share: a percentage field and a length field
// with their choices. Each field starts at zero; the chosen one must hold a valid value in
// its range (0 to 100 %, 0 to 100 cm), the other may be empty.
class DartAmountDialog : public QorDialog
{
public:
    QWidget* doValidateInputs(QString& message) override;

    bool byPercent() const;
    // The fraction when by percent, else the length at most the dart's width.
    double amount() const;

protected:
    DartAmountDialog(double width, QWidget* parent);
    // Sets the fields up once the form is on the dialog.
    void setUpFields(QRadioButton* percentChoice, QLineEdit* percent, QRadioButton* valueChoice, QLineEdit* value);

private:
    double m_width;
    QRadioButton* m_percentChoice;
    QLineEdit* m_percent;
    QRadioButton* m_valueChoice;
    QLineEdit* m_value;
};

} // namespace QorSystem
