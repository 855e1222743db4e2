#include <QorCore/Length.h>
#include <QorCore/QorItemDelegate.h>
#include <QorCore/QorLocale.h>

#include <QAbstractItemView>
#include <QLineEdit>

namespace QorSystem {

namespace {
bool holdsLength(QVariant const& value)
{
    return value.userType() == Length::registerMetaType();
}
} // namespace

QorItemDelegate::QorItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    Length::registerMetaType();
}

QorItemDelegate* QorItemDelegate::create(QObject* parent)
{
    return new QorItemDelegate(parent);
}

QString QorItemDelegate::displayText(QVariant const& value, QLocale const& locale) const
{
    if (holdsLength(value))
        return QorLocale().formatLength(value.value<Length>().value(), QorLocale::WithSymbol);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget* QorItemDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&, QModelIndex const& index) const
{
    QAbstractItemView const* view = qobject_cast<QAbstractItemView const*>(this->parent());
    if (!(index.flags() & Qt::ItemIsEditable) || (view && view->editTriggers() == QAbstractItemView::NoEditTriggers))
        return nullptr;
    return new QLineEdit(parent);
}

void QorItemDelegate::setEditorData(QWidget* editor, QModelIndex const& index) const
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
    QVariant value = index.data(Qt::DisplayRole);
    if (edit && holdsLength(value))
        edit->setText(QorLocale().formatLength(value.value<Length>().value(), QorLocale::WithSymbol));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void QorItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    QorLocale::ParseResult parsed = QorLocale().parseLength(edit->text());
    if (!parsed.acceptable)
        return;
    model->setData(index, QVariant::fromValue(Length(parsed.value)), Qt::DisplayRole);
}

} // namespace QorSystem
