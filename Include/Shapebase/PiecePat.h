#pragma once

#include <Shapebase/AbstractPiece.h>
#include <Shapebase/PieceFeature.h>
#include <Shapebase/PieceInfo.h>

#include <QList>

#include <QString>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>

namespace QorSystem {

class CDbGroupObjectPAT;
class CDbQORDocument;
class DocumentPat;
class PieceEditor;
class PiecePat;

typedef boost::shared_ptr<PiecePat> PiecePatPtr;

// A piece of a pattern document: a facade over the one database group it owns, with its
// style kind (1 plan, 2 pattern piece) and its production flag.
class PiecePat : public AbstractPiece, public boost::enable_shared_from_this<PiecePat>
{
    Q_OBJECT
    // Opens the constructor to the piece's own makers only.
    struct Made
    {
    };

public:
    // Made by create, convert and workingCopy (one block with its count).
    PiecePat(Made, std::unique_ptr<CDbGroupObjectPAT> group, int styleKind, bool production);
    ~PiecePat() override;

    // A new empty piece of style 2 with that name, added to the document and its plan.
    static PiecePatPtr create(DocumentPat& document, QString const& name, bool production);
    // A piece around a group made elsewhere (the piece takes the group), not yet in any
    // document.
    static PiecePatPtr convert(CDbGroupObjectPAT* group, CDbQORDocument* database);
    // An editor over the piece.
    static boost::shared_ptr<PieceEditor> startEdition(PiecePatPtr const& piece);
    boost::shared_ptr<PieceEditor> startEdition();

    QString name() const;
    void setName(QString const& name);
    // A copy of the piece's information texts, quantity, pairing and placing flags.
    PieceInfo info() const;
    CDbGroupObjectPAT* group() const { return m_group.get(); }
    // A deep copy of the piece that is in no document.
    PiecePatPtr workingCopy() const;

    int styleKind() const { return m_styleKind; }
    void setStyleKind(int kind) { m_styleKind = kind; }
    bool isProduction() const { return m_production; }
    void setProduction(bool production) { m_production = production; }
    // The features (darts, pleats ...) in the order they were added; a working copy shares
    // the records.
    QList<PieceFeature> const& features() const { return m_features; }
    void addFeature(PieceFeature const& feature) { m_features.append(feature); }
    void setFeature(int index, PieceFeature const& feature) { m_features[index] = feature; }
    // The index of the feature drawn by that database object, or -1.
    int featureIndex(long object) const;

    // Whether the piece is selected as a whole.
    bool isPieceAllSelected() const;

    GeoRectangle boundingRect(int = 0, int = 0, int = 0) const override;

    // Style kinds.
    static constexpr int kPlanStyle = 1;
    static constexpr int kPatternStyle = 2;

private:
    friend class DocumentPat;

    std::unique_ptr<CDbGroupObjectPAT> m_group;
    int m_styleKind;
    bool m_production;
    QList<PieceFeature> m_features;
    // Set from creation until the document first receives the finished piece.
    bool m_pending;
};

} // namespace QorSystem
