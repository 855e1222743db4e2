#pragma once

#include <QorGeo/GeoRectangle.h>

#include <QObject>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// A piece of a document; carries the property "isImage".
class AbstractPiece : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isImage READ isImage WRITE setImage)
public:
    AbstractPiece();
    ~AbstractPiece() override;

    // The piece's bounding rectangle at the base size (the arguments are reserved).
    virtual GeoRectangle boundingRect(int = 0, int = 0, int = 0) const = 0;

    bool isImage() const { return m_isImage; }
    void setImage(bool image) { m_isImage = image; }

private:
    bool m_isImage;
};

typedef boost::shared_ptr<AbstractPiece> AbstractPiecePtr;

} // namespace QorSystem
