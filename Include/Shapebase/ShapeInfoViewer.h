#pragma once

#include <QorCore/Logger.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/ShapeInfo.h>

#include <boost/assert.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <typeinfo>

class QUndoCommand;
class QWidget;

namespace QorSystem {

// The registry of shape-information viewers: one handler per information type id.
class ShapeInfoViewer
{
public:
    class HandlerBase
    {
    public:
        virtual ~HandlerBase() {}
        // Shows the feature of a record; answers whether the user accepted.
        virtual bool view(ShapeInfo& info, QWidget* parent) = 0;
        // The command that applies a changed record, or null.
        virtual QUndoCommand* edit(boost::shared_ptr<DocumentPat> document, ShapeInfo const& info) = 0;
    };

    template <typename T>
    class Handler : public HandlerBase
    {
    public:
        typedef boost::function<bool(T&, QWidget*)> ViewFunction;
        typedef boost::function<QUndoCommand*(boost::shared_ptr<DocumentPat>, T const&)> EditFunction;

        bool view(ShapeInfo& info, QWidget* parent) override
        {
            if (m_view) {
                T* record = dynamic_cast<T*>(&info);
                if (!record)
                    return false;
                return m_view(*record, parent);
            }
            LogLine(LogLevel3) << "No viewer registered for" << typeid(T).name();
            return false;
        }

        QUndoCommand* edit(boost::shared_ptr<DocumentPat> document, ShapeInfo const& info) override
        {
            if (m_edit) {
                T const* record = dynamic_cast<T const*>(&info);
                if (!record)
                    return nullptr;
                return m_edit(document, *record);
            }
            LogLine(LogLevel3) << "No editor registered for" << typeid(T).name();
            return nullptr;
        }

        ViewFunction m_view;
        EditFunction m_edit;
    };

    static ShapeInfoViewer* instance();

    // Keys a viewer for T under T's type id. A second registration for T keeps the one
    // handler and replaces its view function; its edit function stays.
    template <typename T>
    void registerViewer(boost::function<bool(T&, QWidget*)> const& viewer)
    {
        boost::shared_ptr<HandlerBase>& entry = m_handlers[T::kTypeId];
        Handler<T>* handler = entry ? dynamic_cast<Handler<T>*>(entry.get()) : nullptr;
        // A handler of another type under the same id is a programming error.
        BOOST_ASSERT(!entry || handler);
        if (!handler) {
            handler = new Handler<T>;
            entry.reset(handler);
        }
        handler->m_view = viewer;
    }

    // The handler under an id, or null.
    boost::shared_ptr<HandlerBase> handler(int typeId) const;
    // Dispatch by the record's type id (false or null without a handler).
    bool view(ShapeInfo& info, QWidget* parent) const;
    QUndoCommand* edit(boost::shared_ptr<DocumentPat> document, ShapeInfo const& info) const;
    // Forgets every handler (tests).
    void clear() { m_handlers.clear(); }

private:
    ShapeInfoViewer() {}

    std::map<int, boost::shared_ptr<HandlerBase>> m_handlers;
};

} // namespace QorSystem
