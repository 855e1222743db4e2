#pragma once

#include <QStyledItemDelegate>

namespace QorSystem {

// Shows and edits the cells that hold a Length or an Angle: in the user's unit, typed text read
// with QorLocale::parseLength or parseAngle and committed in centimetres or degrees. Text that is no acceptable length leaves the cell as it was. Cells
// that are not editable, or a view that allows no editing, get no editor.
class QorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static QorItemDelegate* create(QObject* parent);

    QString displayText(QVariant const& value, QLocale const& locale) const override;
    QWidget* createEditor(QWidget* parent, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    void setEditorData(QWidget* editor, QModelIndex const& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const override;

private:
    explicit QorItemDelegate(QObject* parent);
};

} // namespace QorSystem
