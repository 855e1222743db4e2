#pragma once

#include <QListWidget>
#include <QPointer>

#include <Shapeview/DocumentView.h>

namespace QorSystem {


// The sizes of the active document, in nest order: each size's name with a swatch of its
// outline's colour in the nest, the base size in bold and marked, and a check box that shows
// or hides that size's outlines in the view. Empty for an ungraded document.
class HostSizeList : public QListWidget
{
    Q_OBJECT
public:
    explicit HostSizeList(QWidget* parent = nullptr);

    // Lists the sizes of the view's document (none without a view).
    void setView(DocumentView* view);
    DocumentView* view() const { return m_view; }
    // Lists the sizes again (after the document's sizes changed).
    void refresh();

    // The size number an item stands for.
    static int sizeNumber(QListWidgetItem const& item);
    static bool isBase(QListWidgetItem const& item);
    QColor colorOf(QListWidgetItem const& item) const;

Q_SIGNALS:
    // The list was filled again, with this many sizes.
    void sizesListed(int count);

private Q_SLOTS:
    void onItemChanged(QListWidgetItem* item);

private:
    QPointer<DocumentView> m_view;
    QMetaObject::Connection m_documentChanges;
    bool m_filling;
};

} // namespace QorSystem
