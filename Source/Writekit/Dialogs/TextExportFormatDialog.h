#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>
#include <QorImpExp/TextIndexList.h>

#include <QStringList>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Chooses and orders the columns of a "Text File" export. The columns of all formats are
// numbered from 0 in format order; the destination list holds the chosen columns, each item
// carrying its number under Qt::UserRole.
class TextExportFormatDialog : public QorDialog
{
    Q_OBJECT
public:
    // One column-name list per format name (a programming error otherwise). With no chosen
    // columns the destination starts with every column: the third format's, then the first,
    // the second and the fourth. Chosen numbers that name no column are skipped.
    TextExportFormatDialog(QStringList const& formats, QListEx<QStringList> const& columnGroups,
                           TextIndexList const& current, QWidget* parent = nullptr);
    ~TextExportFormatDialog() override;

    // The numbers of the destination's items, top to bottom.
    TextIndexList exportContents() const;

private slots:
    void on_selectFormat_currentIndexChanged(int index);
    void on_listSource_itemSelectionChanged();
    void on_listDestination_itemSelectionChanged();
    void on_buttonInsert_clicked();
    void on_buttonClear_clicked();

private:
    class ExportFormatUi;

    void updateButtonState();

    boost::scoped_ptr<ExportFormatUi> m_ui;
};

} // namespace QorSystem
