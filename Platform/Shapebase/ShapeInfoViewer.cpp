/*
 * Forwards the viewing and editing of a shape info to the handler registered for its type id; both
 * calls go through the same lookup in one shared registry.
 */
#include <Shapebase/ShapeInfoViewer.h>

namespace QorSystem {

ShapeInfoViewer* ShapeInfoViewer::instance()
{
    static ShapeInfoViewer registry;
    return &registry;
}

boost::shared_ptr<ShapeInfoViewer::HandlerBase> ShapeInfoViewer::handler(int typeId) const
{
    auto it = m_handlers.find(typeId);
    return it == m_handlers.end() ? boost::shared_ptr<HandlerBase>() : it->second;
}

bool ShapeInfoViewer::view(ShapeInfo& info, QWidget* parent) const
{
    boost::shared_ptr<HandlerBase> found = handler(info.typeId());
    // With no handler for the type the result is false; edit answers null in that case.
    return found ? found->view(info, parent) : false;
}

QUndoCommand* ShapeInfoViewer::edit(boost::shared_ptr<DocumentPat> document, ShapeInfo const& info) const
{
    boost::shared_ptr<HandlerBase> found = handler(info.typeId());
    return found ? found->edit(document, info) : nullptr;
}

} // namespace QorSystem
