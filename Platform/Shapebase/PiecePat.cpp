/*
 * Wraps a piece's database group, which it owns, and gives access to its record, features and
 * bounds. A piece comes from create() for a document, from convert() around an existing group, or
 * from workingCopy() as a copy that can be edited apart from the original. Editing goes through a
 * PieceEditor from startEdition(), which is given a shared pointer to the piece.
 */
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/PiecePat.h>

#include <boost/make_shared.hpp>

namespace QorSystem {

PiecePat::PiecePat(Made, std::unique_ptr<CDbGroupObjectPAT> group, int styleKind, bool production)
    : m_group(std::move(group)), m_styleKind(styleKind), m_production(production), m_pending(false)
{
}

PiecePat::~PiecePat() {}

// The size count, name and pending mark are set before addPiece(), so the document receives a
// finished piece.
PiecePatPtr PiecePat::create(DocumentPat& document, QString const& name, bool production)
{
    std::unique_ptr<CDbGroupObjectPAT> group(new CDbGroupObjectPAT(false));
    group->setSizeCount(static_cast<short>(document.gradingNest().sizeCount()));
    PiecePatPtr piece = boost::make_shared<PiecePat>(Made(), std::move(group), kPatternStyle, production);
    piece->setName(name);
    piece->m_pending = true;
    document.addPiece(piece);
    return piece;
}

// Takes ownership of the group: the caller must not delete it or convert it a second time. A null
// group gives a null piece.
PiecePatPtr PiecePat::convert(CDbGroupObjectPAT* group, CDbQORDocument* database)
{
    if (!group)
        return PiecePatPtr();
    group->setDocument(database);
    return boost::make_shared<PiecePat>(Made(), std::unique_ptr<CDbGroupObjectPAT>(group), kPatternStyle, false);
}

boost::shared_ptr<PieceEditor> PiecePat::startEdition(PiecePatPtr const& piece)
{
    if (!piece)
        return boost::shared_ptr<PieceEditor>();
    return boost::make_shared<PieceEditor>(piece);
}

// Relies on shared_from_this(), so the piece must already be held by a shared pointer.
boost::shared_ptr<PieceEditor> PiecePat::startEdition()
{
    return startEdition(shared_from_this());
}

QString PiecePat::name() const
{
    return m_group->pieceInfo()->name;
}

void PiecePat::setName(QString const& name)
{
    m_group->pieceInfo()->name = name;
}

PieceInfo PiecePat::info() const
{
    CDbPieceInfo const* stored = m_group->pieceInfo();
    PieceInfo info;
    info.patternNumber = stored->patternNumber;
    info.name = stored->name;
    info.description = stored->description;
    info.code = stored->pieceCode;
    info.referenceCode = stored->referenceCode;
    info.fabric = stored->fabric;
    info.markerId = stored->markerId;
    info.category = stored->category;
    info.quantity = stored->quantity;
    info.paired = stored->paired;
    info.flags = stored->flags;
    return info;
}

// The group is copied, and style, production flag, image state and features are carried over. The
// pending mark is not: a copy starts with it false.
PiecePatPtr PiecePat::workingCopy() const
{
    std::unique_ptr<CDbGroupObjectPAT> copy(new CDbGroupObjectPAT(m_group.get()));
    PiecePatPtr piece = boost::make_shared<PiecePat>(Made(), std::move(copy), m_styleKind, m_production);
    piece->setImage(isImage());
    piece->m_features = m_features;
    return piece;
}

// Gives the first match, or -1 when no feature refers to the object.
int PiecePat::featureIndex(long object) const
{
    for (int i = 0; i < m_features.size(); ++i) {
        if (m_features[i].object == object)
            return i;
    }
    return -1;
}

bool PiecePat::isPieceAllSelected() const
{
    return m_group->isSelected();
}

GeoRectangle PiecePat::boundingRect(int, int, int) const
{
    return m_group->getGroupBoundRect(false);
}

} // namespace QorSystem
