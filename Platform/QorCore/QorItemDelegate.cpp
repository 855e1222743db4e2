/*
 * Lets item views show and edit Length and Angle values as text in the user's unit, with the
 * symbol attached. Display and editor share one formatter, and edited text goes back through the
 * QorLocale parsers into a typed value. Both directions use the display role, so an editable model
 * has to accept setData for that role.
 */
#include <QorCore/Angle.h>
#include <QorCore/Length.h>
#include <QorCore/QorItemDelegate.h>
#include <QorCore/QorLocale.h>

#include <QAbstractItemView>
#include <QLineEdit>

namespace QorSystem {

namespace {
bool holdsLength(QVariant const& value)
{
    // The type id is compared rather than canConvert(), so a plain number or string is not taken
    // for a measure.
    return value.userType() == Length::registerMetaType();
}

bool holdsAngle(QVariant const& value)
{
    return value.userType() == Angle::registerMetaType();
}

// The text of a Length or Angle value in the user's unit; empty for anything else.
QString measureText(QVariant const& value)
{
    if (holdsLength(value))
        return QorLocale().formatLength(value.value<Length>().value(), QorLocale::WithSymbol);
    if (holdsAngle(value))
        return QorLocale().formatAngle(value.value<Angle>().value(), QorLocale::WithSymbol);
    return QString();
}
} // namespace

QorItemDelegate::QorItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    Length::registerMetaType();
    Angle::registerMetaType();
}

QorItemDelegate* QorItemDelegate::create(QObject* parent)
{
    return new QorItemDelegate(parent);
}

QString QorItemDelegate::displayText(QVariant const& value, QLocale const& locale) const
{
    if (holdsLength(value) || holdsAngle(value))
        return measureText(value);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget* QorItemDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&, QModelIndex const& index) const
{
    // The parent counts as the view only if it is one; under any other parent the item flags alone
    // decide.
    QAbstractItemView const* view = qobject_cast<QAbstractItemView const*>(this->parent());
    // A view without edit triggers gets no editor, even where the model marks the item editable.
    if (!(index.flags() & Qt::ItemIsEditable) || (view && view->editTriggers() == QAbstractItemView::NoEditTriggers))
        return nullptr;
    return new QLineEdit(parent);
}

void QorItemDelegate::setEditorData(QWidget* editor, QModelIndex const& index) const
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
    QVariant value = index.data(Qt::DisplayRole);
    // A null edit also ends up in the base class, which deals with editors of other kinds.
    if (edit && (holdsLength(value) || holdsAngle(value)))
        edit->setText(measureText(value));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void QorItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    // The editor holds bare text, so the value still in the model tells which type to parse for.
    if (holdsAngle(index.data(Qt::DisplayRole))) {
        QorLocale::ParseResult parsed = QorLocale().parseAngle(edit->text());
        // Text that is not acceptable is dropped and the old value stays.
        if (parsed.acceptable)
            model->setData(index, QVariant::fromValue(Angle(parsed.value)), Qt::DisplayRole);
        return;
    }
    // Whatever is not an angle is read as a length, an empty cell included.
    QorLocale::ParseResult parsed = QorLocale().parseLength(edit->text());
    if (!parsed.acceptable)
        return;
    model->setData(index, QVariant::fromValue(Length(parsed.value)), Qt::DisplayRole);
}

} // namespace QorSystem
