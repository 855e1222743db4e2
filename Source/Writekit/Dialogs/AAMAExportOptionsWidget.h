#pragma once

#include <QorImpExp/DXFOptions.h>

#include <QString>
#include <QWidget>

#include <boost/scoped_ptr.hpp>

class QAbstractButton;

namespace QorSystem {

// The options panel of both DXF exporters. It shows the record stored for its mode when it is
// made, and stores the record it shows when it is destroyed: "aama" (in any case) keeps
// "aama_export_options", any other mode "astm_export_options".
class AAMAExportOptionsWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QorSystem::DXFOptions prefOptions READ prefOptions WRITE setPrefOptions)
public:
    explicit AAMAExportOptionsWidget(QString const& mode, QWidget* parent = nullptr);
    ~AAMAExportOptionsWidget() override;

    // The record as the panel shows it now.
    DXFOptions options() const;
    // The record stored for the mode, or a default record.
    DXFOptions prefOptions() const;
    void setPrefOptions(DXFOptions const& options);

    static QString settingsKey(QString const& mode);

    // Whether the scale shown is a finite percentage above 0; when not, tells the user and
    // answers false, so that the export is refused.
    bool checkScale() const;
    // The same for a record that did not come through the panel (settings, command line).
    static bool checkScale(DXFOptions const& options);

private slots:
    void on_checkGrading_toggled(bool checked);
    void on_checkOnePiecePerFile_toggled(bool checked);
    void on_checkSizeNumbers_clicked(bool checked);
    void on_checkSpecials_clicked(bool checked);
    void on_checkFNPatternNo_clicked(bool checked);
    void on_checkFNPieceName_clicked(bool checked);
    void on_checkFNSequential_clicked(bool checked);
    void on_checkFNAutoSave_clicked(bool checked);
    void on_buttonFNBrowse_clicked();

private:
    class AAMAExportOptionsUi;

    void showOptions(DXFOptions const& options);
    void keepOneNamingBoxChecked(bool checked, QAbstractButton* clicked);
    // A folder from the chooser, or an empty text when cancelled.
    QString chooseFolder();
    void reportInaccessibleFolder(QString const& folder);
    static void reportInvalidScale(QString const& shown);

    boost::scoped_ptr<AAMAExportOptionsUi> m_ui;
};

} // namespace QorSystem
