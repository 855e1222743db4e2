#pragma once

#include <QWidget>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// The options panel of the "Illustrator(TM)" export: plan or pieces, the piece details, the
// grading nest, the template and the scale. It shows the stored choice when it is made and
// stores what it shows only when its property prefOptions is written.
class IllustratorExportOptionsWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int prefOptions READ prefOptions WRITE setPrefOptions)
public:
    explicit IllustratorExportOptionsWidget(QWidget* parent = nullptr);
    ~IllustratorExportOptionsWidget() override;

    // The option bits as shown.
    int options() const;
    // The scale as shown; not a usable scale unless checkFactor().
    double factor() const;
    // Whether the scale reads as a percentage from 10 % to 100 %; shows why not when it does not.
    bool checkFactor() const;

    int prefOptions() const;
    double prefFactor() const;
    // Stores the bits and the scale the panel shows; the value passed is not used.
    void setPrefOptions(int ignored);

    // True: only Pieces can be chosen; false: only Plan.
    void setPieceOnly(bool pieceOnly);
    // Chooses Plan when planChosen is true; the bits are not used.
    void updateButtonState(int const& options, bool planChosen);

    static QString optionsKey();
    static QString factorKey();

private slots:
    void on_radioPiece_toggled(bool checked);

private:
    class IllustratorExportOptionsUi;

    boost::scoped_ptr<IllustratorExportOptionsUi> m_ui;
};

} // namespace QorSystem
