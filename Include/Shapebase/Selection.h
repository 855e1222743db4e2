#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/AbstractPiece.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// What a pick hands back: the objects under a position or in a zone.
class Selection
{
public:
    virtual ~Selection();

    virtual bool isEmpty() const = 0;
    // The pieces of the picked objects, each once, in document order.
    virtual QListEx<boost::shared_ptr<AbstractPiece>> pieces() const = 0;
};

typedef boost::shared_ptr<Selection> SelectionPtr;

} // namespace QorSystem
