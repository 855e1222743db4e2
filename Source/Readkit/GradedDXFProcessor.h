#pragma once

#include "ReaderOptions.h"

#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/Block.h>

#include <QString>

#include <boost/scoped_ptr.hpp>

#include <functional>
#include <list>

class QTextCodec;

namespace QorSystem {
class RuleTable;
namespace Import {

class DXFOptionsWidget;
class PattDXFMaths;

// What the processors of graded DXF files share: the options with their sew line and point
// choices (kept under a settings key), the panel that edits them (made when asked for), the
// unit and scale they give, the codec and the file's name of the import, and the kept points
// of the open block.
class GradedDXFProcessor : public AbstractDXFProcessor
{
public:
    ~GradedDXFProcessor() override;

    // Made on the first call, showing the options; it edits them from then on.
    QWidget* optionsPanel() override;
    void onBeginBlock(ParseState const& state) override;
    // Read whole, the block waits for the end of the drawing with its vertices packed, from
    // the start of the next block on: the last block is taken as read.
    void onEndBlock(ParseState const& state) override;

    ReaderOptions* options() { return &m_options; }
    ReaderOptions const* options() const { return &m_options; }
    // File units to centimetres times the scale.
    double factor() const { return m_factor; }

protected:
    // Restores the options from `optionsKey`; `tolerance` of every position comparison.
    GradedDXFProcessor(char const* optionsKey, double tolerance);

    // Saves the options and takes their unit and scale, the codec and the file's name.
    // Answers the scale: the options', 1.0 for one that is no positive number.
    double takeOptions(QString const& fileName);
    // Settles the unit of the drawing and of its rule file, once both are read: the one the
    // file states unless the user chose one in the panel, else the panel's. A choice that
    // contradicts the file is followed, with one warning. Sets the factor and reads the rule
    // offsets in the same unit; throws for a drawing out of range in that unit.
    void settleUnit(PattDXFMaths const& maths, RuleTable& rules, bool fromFile);
    // Each block of the drawing in turn, whole and scaled by the factor, let go once `take` has
    // read it, so that the drawing is not held twice. `asRead` (when given) first sees each
    // block's polylines unpacked as read, before they are scaled.
    void takeBlocks(PattDXFMaths const& maths, std::function<void(Block&)> const& take,
                    std::function<void(Block&)> const& asRead = nullptr);
    // The blocks of every section read so far.
    std::size_t blockCount() const;
    // The factor changed once the file's unit was known; tolerances in centimetres follow it.
    virtual void factorChanged() {}
    // Keeps a copy of the point, on `layer` and a drill hole if so asked, among the open
    // block's kept points. False, keeping nothing, outside a block that keeps points.
    bool keepPoint(Point point, int layer, bool drillHole);
    // The open block's notch points (layers `isNotchLayer` tells) that lie on no vertex of a
    // polyline `takesNotches` accepts and on no line end: the nearest vertex (of any
    // polyline) or line end within reach takes the notch; else it becomes a vertex of each polyline edge it lies
    // on, in order. A notch that lies on no line of the piece is logged, not dropped unsaid.
    void placeLooseNotches(bool (*isNotchLayer)(int), bool (*takesNotches)(Polyline const&));

    ReaderOptions m_options;
    boost::scoped_ptr<DXFOptionsWidget> m_panel; // edits m_options
    VertexList* m_keptPoints; // the open block's kept points
    QTextCodec* m_codec;
    double m_factor;
    QString m_fileName;

private:
    // Where the options keep whether their unit was chosen.
    QString chosenKey() const;
    void takeHeaderUnit();

    // Packs the block read last, if not yet packed, giving its nodes to the next block.
    void packLastBlock();

    char const* m_optionsKey;
    bool m_headerUnitTaken = false;
    Block* m_lastBlock = nullptr; // read whole, its vertices not yet packed
};

} // namespace Import
} // namespace QorSystem
