/*
 * Fills a check list with the sizes of a graded document and passes each tick on to the view's
 * scene. setView follows the document's changed signal, so refresh rebuilds the whole list both
 * for a new view and after each change. refresh stores number, base flag and colour in the items,
 * where the reading methods and onItemChanged find them again. m_filling separates the two
 * directions: while refresh writes items, their change signals must not reach the scene.
 */
#include "HostSizeList.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/PieceItem.h>

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace QorSystem {

namespace {
enum Role { NumberRole = Qt::UserRole, BaseRole, ColorRole };
int const kSwatchPixels = 14;

QIcon swatch(QColor const& color, bool base)
{
    QPixmap picture(kSwatchPixels, kSwatchPixels);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(color, base ? 3.0 : 2.0));
    int const middle = kSwatchPixels / 2;
    // With 14 pixels the middle is 7, so the line is drawn from (1, 7) to (12, 7).
    painter.drawLine(1, middle, kSwatchPixels - 2, middle);
    return QIcon(picture);
}
} // namespace

HostSizeList::HostSizeList(QWidget* parent) : QListWidget(parent), m_filling(false)
{
    setObjectName(QStringLiteral("sizeList"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setToolTip(tr("The document's sizes: tick a size to show its outlines"));
    connect(this, &QListWidget::itemChanged, this, &HostSizeList::onItemChanged);
}

void HostSizeList::setView(DocumentView* view)
{
    // The old connection goes first, or the previous document would still rebuild this list after
    // the view has changed.
    disconnect(m_documentChanges);
    m_view = view;
    DocumentPatPtr document = view ? boost::dynamic_pointer_cast<DocumentPat>(view->document()) : DocumentPatPtr();
    if (document)
        m_documentChanges = connect(document.get(), &DocumentPat::changed, this, &HostSizeList::refresh);
    refresh();
}

void HostSizeList::refresh()
{
    // Each setData on an item already in the list emits itemChanged. Unguarded, the first one
    // would reach onItemChanged with the box still unchecked and hide the size before its shown
    // state is read below.
    m_filling = true;
    clear();
    DocumentPatPtr document = m_view ? boost::dynamic_pointer_cast<DocumentPat>(m_view->document()) : DocumentPatPtr();
    if (document) {
        GradingNest const nest = document->gradingNest();
        // mediumSize is asked only of a nest that is not empty.
        SizeNumber const base = nest.isEmpty() ? SizeNumber(0) : nest.mediumSize();
        for (GradingSize const& size : nest.sizeList()) {
            bool const isBaseSize = size.number == base;
            QColor const color = PieceItem::sizeColor(size.sizeBreak, isBaseSize);
            QListWidgetItem* item =
                new QListWidgetItem(isBaseSize ? tr("%1 (base)").arg(size.name()) : size.name(), this);
            item->setData(NumberRole, int(size.number));
            item->setData(BaseRole, isBaseSize);
            item->setData(ColorRole, color);
            item->setIcon(swatch(color, isBaseSize));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(m_view->scene()->isSizeShown(size.number) ? Qt::Checked : Qt::Unchecked);
            if (isBaseSize) {
                QFont bold = font();
                bold.setBold(true);
                item->setFont(bold);
            }
        }
    }
    m_filling = false;
    // Sent for an empty list too, with 0, so that a listener can hide the list.
    emit sizesListed(count());
}

int HostSizeList::sizeNumber(QListWidgetItem const& item)
{
    return item.data(NumberRole).toInt();
}

bool HostSizeList::isBase(QListWidgetItem const& item)
{
    return item.data(BaseRole).toBool();
}

QColor HostSizeList::colorOf(QListWidgetItem const& item) const
{
    return item.data(ColorRole).value<QColor>();
}

void HostSizeList::onItemChanged(QListWidgetItem* item)
{
    if (m_filling || !m_view || !item)
        return;
    m_view->scene()->setSizeShown(sizeNumber(*item), item->checkState() == Qt::Checked);
}

} // namespace QorSystem
