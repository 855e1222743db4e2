/*
 * Builds DXF drawings from loaded IBA models, carrying over sizes, lines, points and grade deltas.
 * The caller creates a conversion, adds models and their properties, converts, and then names and
 * writes the resulting outputs by index. Run does the converting: it picks a sim dimension, opens
 * drawings in the conversion's output list and fills the newest one piece by piece, line by line
 * and point by point. Size positions laid down with the size sets are used again for each point's
 * deltas, so both loops must keep the same order. The conversion owns the drawings until it is
 * released, while the models stay with the caller.
 */
#include "Iba2Dxf.h"

#include "Lectra/IbaData.h"
#include "DxfData.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace QorSystem {

namespace {

int const kBoundaryType = 1;
int const kSewType = 5;
int const kGrainType = 7;
int const kCutoutType = 8;
int const kInternalType = 11;
int const kAttributeLayer = 13;

// The cast is unchecked, so the handle must be one that IBA2DXFCreateConversion returned and that
// has not been released.
iba2dxf_conversion* conversionOf(void* handle) { return static_cast<iba2dxf_conversion*>(handle); }

// Turns a null C string into an empty one, which is why the entry points can take null for
// optional texts.
std::string textOf(char const* text) { return text ? std::string(text) : std::string(); }

// The count starts at 0 and the call's result is dropped; a failed query that leaves it untouched
// makes the loops over dimensions run zero times.
unsigned dimensionsOf(void* model)
{
    unsigned n = 0;
    IBADataGetNumDimensions(model, &n);
    return n;
}

unsigned sizesOf(void* model, unsigned dimension)
{
    unsigned n = 0;
    IBADataGetNumSizes(model, dimension, &n);
    return n;
}

unsigned baseOf(void* model, unsigned dimension)
{
    unsigned n = 0;
    IBADataGetBaseSizeIndex(model, dimension, &n);
    return n;
}

std::string suffixed(std::string const& name, std::string const& label) { return name + "_" + label; }

// One conversion run: the flags, dimensions and the step functions of the layout.
class Run {
public:
    explicit Run(iba2dxf_conversion& c)
        : conversion(c)
    {
    }

    // Appends to the conversion's outputs and returns the first result that is not Iba2DxfOk.
    // Outputs begun before a failure stay in the list and are freed on release.
    int convertAll();

private:
    bool combined() const { return (conversion.flags & Iba2DxfCombineSimSizes) && sim >= 0; }
    bool has(int flag) const { return (conversion.flags & flag) != 0; }
    void workOutSim(void* model);
    int validateModels() const;
    bool hasMainDimension(void* model) const;
    std::string nameFor(std::string const& name, void* model, int simSize, bool combine) const;
    int prepare(tag_iba2dxf_piece const& piece, int simSize, bool combine);
    int prepareModel(int simSize, bool combine);
    int transferSizes(void* drawing, void* model, bool combine);
    int add(tag_iba2dxf_piece const& piece, int simSize, bool combine);
    int transferLine(void* drawing, int block, void* model, unsigned line, bool combine);
    int transferPoint(
        void* drawing, int block, int element, int layer, void* model, unsigned line, unsigned point, bool combine);
    int convertPerModel();
    int convertModelWide();

    void* newestDrawing() const { return conversion.outputs.back().drawing; }

    // Borrowed from the handle; the Run lives only for one IBA2DXFConvert call.
    iba2dxf_conversion& conversion;
    // Dimension whose sizes are spread over names, drawings or combined labels, or -1 for none.
    // workOutSim must set it before prepare or add is called.
    int sim = -1;
};

// Picks the highest of dimensions 2, 1 and 0 that is neither main nor second. With main 0 and
// second 1 that is 2, which a model of only two dimensions lacks, so sim falls back to -1.
void Run::workOutSim(void* model)
{
    sim = -1;
    // When every dimension gets its own size set, none is left over to act as sim, so the later
    // code takes the paths without one.
    if (has(Iba2DxfDimensionsAsSets))
        return;
    for (int k = 2; k >= 0; --k) {
        if (k != conversion.main_dimension && k != conversion.second_dimension) {
            sim = k;
            break;
        }
    }
    if (sim >= 0 && unsigned(sim) >= dimensionsOf(model))
        sim = -1;
}

// Callers cast main_dimension to unsigned and use it as an index, so a negative value or one past
// the model's dimensions must be turned away here first.
bool Run::hasMainDimension(void* model) const
{
    unsigned n = 0;
    return IBADataGetNumDimensions(model, &n) == 0 && conversion.main_dimension >= 0
        && unsigned(conversion.main_dimension) < n;
}

// A model-wide drawing takes its size sets from the first piece only. Every other piece therefore
// needs the same number of dimensions and the same size count in each, or its deltas would land on
// the wrong sizes. Labels are not compared.
int Run::validateModels() const
{
    void* first = conversion.pieces.front().model;
    for (tag_iba2dxf_piece const& piece : conversion.pieces) {
        if (!hasMainDimension(piece.model))
            return Iba2DxfModelsDoNotFit;
        if (dimensionsOf(piece.model) != dimensionsOf(first))
            return Iba2DxfModelsDoNotFit;
        for (unsigned d = 0; d < dimensionsOf(first); ++d) {
            unsigned mine = 0;
            unsigned theirs = 0;
            if (IBADataGetNumSizes(piece.model, d, &mine) != 0 || IBADataGetNumSizes(first, d, &theirs) != 0
                || mine != theirs)
                return Iba2DxfModelsDoNotFit;
        }
    }
    return Iba2DxfOk;
}

std::string Run::nameFor(std::string const& name, void* model, int simSize, bool combine) const
{
    // The suffix keeps names apart when one piece is added once per sim size: piece "A" with sim
    // label "32" becomes "A_32". Combined sizes carry the sim label in the size name instead.
    if (simSize != -1 && !combine && sim >= 0)
        return suffixed(name, iba2dxf_size_label(model, unsigned(sim), unsigned(simSize)));
    return name;
}

int Run::transferSizes(void* drawing, void* model, bool combine)
{
    unsigned const main = unsigned(conversion.main_dimension);
    // Receives the number of the newest size set; the main dimension's set is added first, and
    // transferPoint addresses it as 0.
    int set = 0;
    if (DXFAddSizeSet(drawing, &set) != 0)
        return Iba2DxfRefused;
    // Each main size is crossed with each sim size, the sim size running fastest. Main sizes S, M
    // and sim sizes 1, 2 give S_1, S_2, M_1, M_2.
    if (combine) {
        unsigned const simSizes = sizesOf(model, unsigned(sim));
        for (unsigned i = 0; i < sizesOf(model, main); ++i) {
            for (unsigned j = 0; j < simSizes; ++j) {
                std::string const label
                    = suffixed(iba2dxf_size_label(model, main, i), iba2dxf_size_label(model, unsigned(sim), j));
                if (DXFAddSize(drawing, set, label.c_str()) != 0)
                    return Iba2DxfRefused;
            }
        }
        // Same index formula as the deltas use. With 3 sim sizes, main base 2 and sim base 1, the
        // base is 2 * 3 + 1 = 7.
        DXFSetBaseSize(drawing, set, int(baseOf(model, main) * simSizes + baseOf(model, unsigned(sim))));
    } else {
        for (unsigned i = 0; i < sizesOf(model, main); ++i) {
            if (DXFAddSize(drawing, set, iba2dxf_size_label(model, main, i).c_str()) != 0)
                return Iba2DxfRefused;
        }
        DXFSetBaseSize(drawing, set, int(baseOf(model, main)));
    }
    if (!has(Iba2DxfDimensionsAsSets))
        return Iba2DxfOk;
    // The other dimensions follow in ascending order, skipping main. transferPoint counts its sets
    // from 1 in this same order, so the two loops have to change together.
    for (unsigned d = 0; d < dimensionsOf(model); ++d) {
        if (d == main)
            continue;
        if (DXFAddSizeSet(drawing, &set) != 0)
            return Iba2DxfRefused;
        for (unsigned i = 0; i < sizesOf(model, d); ++i) {
            if (DXFAddSize(drawing, set, iba2dxf_size_label(model, d, i).c_str()) != 0)
                return Iba2DxfRefused;
        }
        DXFSetBaseSize(drawing, set, int(baseOf(model, d)));
    }
    return Iba2DxfOk;
}

// Fills the newest output, so the caller must have appended an empty one. The drawing pointer goes
// straight into that entry, which lets release find it even when a later step fails.
int Run::prepare(tag_iba2dxf_piece const& piece, int simSize, bool combine)
{
    tag_iba2dxf_dxf& output = conversion.outputs.back();
    output.name = nameFor(piece.name, piece.model, simSize, combine);
    if (DXFCreateNewFile(&output.drawing) != 0)
        return Iba2DxfRefused;
    // This only tells the drawing which unit system to use; transferPoint scales the coordinates
    // the same way with or without the flag.
    DXFSetFileMetric(output.drawing, has(Iba2DxfInches) ? 1 : 0);
    return transferSizes(output.drawing, piece.model, combine);
}

// The first piece supplies the sizes, and its name, which prepare has set, is then replaced by the
// model name with the same suffix rule.
int Run::prepareModel(int simSize, bool combine)
{
    tag_iba2dxf_piece const& first = conversion.pieces.front();
    int const result = prepare(first, simSize, combine);
    conversion.outputs.back().name = nameFor(conversion.model_name, first.model, simSize, combine);
    return result;
}

int Run::add(tag_iba2dxf_piece const& piece, int simSize, bool combine)
{
    void* drawing = newestDrawing();
    int block = 0;
    if (DXFAddPiece(drawing, nameFor(piece.name, piece.model, simSize, combine).c_str(), &block) != 0)
        return Iba2DxfRefused;
    DXFSetPieceAttributesEx(drawing, block, piece.description.c_str(), piece.category.c_str(), piece.quantity1,
        piece.quantity2, 0, 0, 0, piece.fabric.c_str());
    DXFSetAnnotationAttributes(drawing, block, conversion.flags & Iba2DxfAnnotationMask);
    // The active size is kept in the model, not in this run, and one model may be added several
    // times with different sim sizes. All dimensions are reset first so that no earlier choice
    // carries over, and only then is the wanted sim size selected.
    for (unsigned d = 0; d < dimensionsOf(piece.model); ++d)
        IBADataResetActiveSize(piece.model, d);
    if (simSize != -1 && sim >= 0 && IBADataSetActiveSize(piece.model, unsigned(sim), unsigned(simSize)) != 0)
        return Iba2DxfModelsDoNotFit;
    unsigned lines = 0;
    IBADataGetNumLines(piece.model, &lines);
    for (unsigned l = 0; l < lines; ++l) {
        int const result = transferLine(drawing, block, piece.model, l, combine);
        if (result != Iba2DxfOk)
            return result;
    }
    // Comes after the loop because unfolding works on the block's lines, which must all have been
    // added by then.
    if (has(Iba2DxfUnfoldMirror))
        DXFProcessMirrorLine(drawing, block);
    return Iba2DxfOk;
}

int Run::transferLine(void* drawing, int block, void* model, unsigned line, bool combine)
{
    int type = kBoundaryType;
    int closed = 1;
    if (line != 0) {
        int lineType = 0;
        IBADataGetLineType(model, line, &lineType);
        // Lines of type 'R' are left out of the drawing, which counts as success.
        if (lineType == 'R')
            return Iba2DxfOk;
        int cutout = 0;
        IBADataGetLineCutoutInfo(model, line, &cutout);
        // The letter decides first: 'S' gives 5 and 'Q' gives 7, whatever the cutout value. For
        // other letters a cutout value of 0 gives 11 and anything else gives 8.
        type = lineType == 'S' ? kSewType : lineType == 'Q' ? kGrainType : cutout == 0 ? kInternalType : kCutoutType;
        IBADataGetLineInfo(model, line, &closed);
    }
    int element = 0;
    if (DXFCreateElement(drawing, block, type, closed, &element) != 0)
        return Iba2DxfRefused;
    unsigned points = 0;
    IBADataGetNumPoints(model, line, &points);
    for (unsigned p = 0; p < points; ++p) {
        int const result = transferPoint(drawing, block, element, type, model, line, p, combine);
        if (result != Iba2DxfOk)
            return result;
    }
    return Iba2DxfOk;
}

// Builds a grade rule for the point, lets the drawing settle its final number, and then adds the
// point with that number. The rule has to come first because DXFAddPoint takes its number.
int Run::transferPoint(
    void* drawing, int block, int element, int layer, void* model, unsigned line, unsigned point, bool combine)
{
    int rule = 0;
    if (DXFCreateGradeRule(drawing, &rule) != 0)
        return Iba2DxfRefused;
    unsigned const main = unsigned(conversion.main_dimension);
    // Clears both values before asking, so a query that fails without writing them counts as no
    // growth instead of repeating the previous size's delta.
    auto delta = [&](unsigned dim, unsigned size, int& dx, int& dy) {
        dx = dy = 0;
        IBADataGetPointDelta(model, line, point, dim, size, &dx, &dy);
    };
    int dx = 0, dy = 0;
    if (combine) {
        unsigned const simSizes = sizesOf(model, unsigned(sim));
        for (unsigned i = 0; i < sizesOf(model, main); ++i) {
            for (unsigned j = 0; j < simSizes; ++j) {
                int simDx = 0, simDy = 0;
                delta(main, i, dx, dy);
                delta(unsigned(sim), j, simDx, simDy);
                // A combined size grows by the sum of its main and sim deltas. With 3 sim sizes, i
                // = 1 and j = 2 fill position 5, the label transferSizes added sixth; deltas of 20
                // and 5 are stored as 2.5.
                DXFSetDelta(drawing, rule, 0, int(i * simSizes + j), (dx + simDx) / 10.0, (dy + simDy) / 10.0);
            }
        }
    } else {
        for (unsigned i = 0; i < sizesOf(model, main); ++i) {
            delta(main, i, dx, dy);
            DXFSetDelta(drawing, rule, 0, int(i), dx / 10.0, dy / 10.0);
        }
    }
    if (has(Iba2DxfDimensionsAsSets)) {
        // Set 0 holds the main dimension, so the remaining ones start at 1. The counter moves only
        // for dimensions that are not skipped: with main 1, dimension 0 is set 1 and dimension 2
        // is set 2.
        int set = 1;
        for (unsigned d = 0; d < dimensionsOf(model); ++d) {
            if (d == main)
                continue;
            for (unsigned s = 0; s < sizesOf(model, d); ++s) {
                delta(d, s, dx, dy);
                DXFSetDelta(drawing, rule, set, int(s), dx / 10.0, dy / 10.0);
            }
            ++set;
        }
    }
    int finalRule = 0;
    // The fixup reports the number the point must use, which need not be the one created above;
    // passing rule on to DXFAddPoint would ignore that result.
    if (DXFFixupGradeRule(drawing, rule, &finalRule) != 0)
        return Iba2DxfRefused;

    int x = 0, y = 0, corner = 0, arc = 0;
    IBADataGetPointCoords(model, line, point, &x, &y, &corner, &arc);
    int hasNotch = 0, notchX = 0, notchY = 0, attribute = 0;
    IBADataGetNotchInfo(model, line, point, &hasNotch, &notchX, &notchY, &attribute);
    int kind = 0;
    double depth = 0.0;
    double angle = 0.0;
    if (hasNotch) {
        // The value that flags a notch also serves as its kind.
        kind = hasNotch;
        // Widened before subtracting, since the difference of two ints can exceed the int range.
        std::int64_t const ndx = std::int64_t(notchX) - x;
        std::int64_t const ndy = std::int64_t(notchY) - y;
        // The depth is the distance from the point to the notch end, scaled like the coordinates:
        // offsets of 30 and 40 give 50 and are passed as 5.0.
        depth = std::sqrt(double(ndx * ndx + ndy * ndy)) / 10.0;
        angle = iba2dxf_get_notch_angle(x, y, notchX, notchY);
    } else if (attribute != 0) {
        // Only a point without a notch is moved to the attribute layer; otherwise it stays on the
        // layer numbered after its line's type.
        layer = kAttributeLayer;
    }
    int added = 0;
    if (DXFAddPoint(drawing, block, element, layer, corner ? 0 : 1, x / 10.0, y / 10.0, kind, depth, angle, 0.0,
            finalRule, &added)
        != 0)
        return Iba2DxfRefused;
    return Iba2DxfOk;
}

// Gives each model its own drawing or drawings, so models need not match each other. The sim
// dimension is worked out anew for each one, and a model that does not fit stops the run after
// earlier ones have been converted.
int Run::convertPerModel()
{
    for (tag_iba2dxf_piece const& piece : conversion.pieces) {
        // A model without the main dimension has nothing to grade by.
        if (!hasMainDimension(piece.model))
            return Iba2DxfModelsDoNotFit;
        workOutSim(piece.model);
        int result = Iba2DxfOk;
        if (has(Iba2DxfCombineSimSizes)) {
            conversion.outputs.emplace_back();
            // Without a sim dimension there is nothing to cross, and the piece is converted with
            // its main sizes alone.
            bool const combine = sim >= 0;
            result = prepare(piece, -1, combine);
            if (result == Iba2DxfOk)
                result = add(piece, -1, combine);
        } else if (has(Iba2DxfDrawingPerSimSize) && sim >= 0) {
            // One drawing for each sim size, with the size's label in both the drawing's and the
            // piece's name.
            for (unsigned s = 0; result == Iba2DxfOk && s < sizesOf(piece.model, unsigned(sim)); ++s) {
                conversion.outputs.emplace_back();
                result = prepare(piece, int(s), false);
                if (result == Iba2DxfOk)
                    result = add(piece, int(s), false);
            }
        } else {
            conversion.outputs.emplace_back();
            result = prepare(piece, -1, false);
            if (sim < 0 && result == Iba2DxfOk)
                result = add(piece, -1, false);
            // All sim sizes share one drawing here, each as a separate block with a suffixed name;
            // the drawing itself keeps the plain piece name.
            for (unsigned s = 0; sim >= 0 && result == Iba2DxfOk && s < sizesOf(piece.model, unsigned(sim)); ++s)
                result = add(piece, int(s), false);
        }
        if (result != Iba2DxfOk)
            return result;
    }
    return Iba2DxfOk;
}

// Puts all pieces together in each drawing. The models are checked before the first output is
// appended, so a mismatch in dimensions or sizes adds none.
int Run::convertModelWide()
{
    int result = validateModels();
    if (result != Iba2DxfOk)
        return result;
    void* first = conversion.pieces.front().model;
    workOutSim(first);
    // Stops at the first piece that fails. The cast to int gives both return statements the same
    // type, which the lambda's deduced return type requires.
    auto addEvery = [&](int simSize, bool combine) {
        for (tag_iba2dxf_piece const& piece : conversion.pieces) {
            int const r = add(piece, simSize, combine);
            if (r != Iba2DxfOk)
                return r;
        }
        return int(Iba2DxfOk);
    };
    if (sim < 0) {
        conversion.outputs.emplace_back();
        result = prepareModel(-1, false);
        return result == Iba2DxfOk ? addEvery(-1, false) : result;
    }
    // Combining is tested before one drawing per sim size, so it wins when both flags are set, as
    // it does in convertPerModel.
    if (has(Iba2DxfCombineSimSizes)) {
        conversion.outputs.emplace_back();
        result = prepareModel(-1, true);
        return result == Iba2DxfOk ? addEvery(-1, true) : result;
    }
    unsigned const simSizes = sizesOf(first, unsigned(sim));
    if (has(Iba2DxfDrawingPerSimSize)) {
        for (unsigned s = 0; result == Iba2DxfOk && s < simSizes; ++s) {
            conversion.outputs.emplace_back();
            result = prepareModel(int(s), false);
            if (result == Iba2DxfOk)
                result = addEvery(int(s), false);
        }
        return result;
    }
    conversion.outputs.emplace_back();
    result = prepareModel(-1, false);
    for (unsigned s = 0; result == Iba2DxfOk && s < simSizes; ++s)
        result = addEvery(int(s), false);
    return result;
}

int Run::convertAll() { return has(Iba2DxfPerModel) ? convertPerModel() : convertModelWide(); }

// Common check for the functions that take an output index: a null handle or an index past the
// list yields null. The pointer refers into a vector and is invalid once a later conversion makes
// that vector grow.
tag_iba2dxf_dxf* outputOf(void* handle, unsigned index)
{
    if (!handle || index >= conversionOf(handle)->outputs.size())
        return nullptr;
    return &conversionOf(handle)->outputs[index];
}

// directory/name.DXF, or 3 when it does not fit the path limit or the name is no plain file
// name (empty, or with a separator that would lead out of the directory).
int fullPathOf(iba2dxf_conversion const* conversion, tag_iba2dxf_dxf const& output, std::string& path)
{
    // An empty directory adds no slash, so the path is relative. The limit counts the closing NUL,
    // which makes 1023 characters the longest path accepted.
    path = conversion->directory.empty() ? output.name + ".DXF" : conversion->directory + "/" + output.name + ".DXF";
    bool const plainName = !output.name.empty() && output.name.find('/') == std::string::npos;
    return plainName && path.size() < Iba2DxfPathLimit ? Iba2DxfOk : Iba2DxfRefused;
}

} // namespace

std::string iba2dxf_size_label(void* model, unsigned dimension, unsigned size)
{
    int value = 0;
    int numeric = 0;
    char* name = nullptr;
    if (IBADataGetSizeInfo(model, dimension, size, &value, &numeric, &name) != 0)
        return std::string();
    // Numeric sizes are labelled by value and their name is ignored.
    if (numeric)
        return std::to_string(value);
    std::string label = textOf(name);
    // Padding is cut from the end but one character is kept: "M  " becomes "M", while a name of
    // blanks only becomes a single blank.
    while (label.size() > 1 && label.back() == ' ')
        label.pop_back();
    return label;
}

double iba2dxf_get_notch_angle(int x, int y, int notch_x, int notch_y)
{
    std::int64_t const dx = std::int64_t(notch_x) - x;
    std::int64_t const dy = std::int64_t(notch_y) - y;
    // Handles vertical directions directly. Two equal points also end here and get 90.
    if (dx == 0)
        return dy >= 0 ? 90.0 : 270.0;
    double angle = std::atan2(double(dy), double(dx)) * 180.0 / 3.1415926;
    // atan2 yields negative angles below the x axis, so a turn is added: from (0, 0) to (10, -10)
    // it gives -45, returned as about 315.
    if (angle < 0)
        angle += 360.0;
    return angle;
}

int IBA2DXFCreateConversion(
    void** handle, char* directory, char* model_name, int flags, int main_dimension, int second_dimension)
{
    // The two flags exclude each other: dimensions as sets leaves no sim dimension, and one
    // drawing per sim size needs one.
    if (!handle || ((flags & Iba2DxfDimensionsAsSets) && (flags & Iba2DxfDrawingPerSimSize)))
        return Iba2DxfBadArgument;
    iba2dxf_conversion* conversion = new iba2dxf_conversion();
    conversion->directory = textOf(directory);
    conversion->model_name = textOf(model_name);
    conversion->flags = flags;
    conversion->main_dimension = main_dimension;
    conversion->second_dimension = second_dimension;
    *handle = conversion;
    return Iba2DxfOk;
}

// Frees the drawings before the conversion whose list holds them. The models are not touched, and
// the cleared handle makes a second call return Iba2DxfBadArgument.
int IBA2DXFReleaseConversion(void** handle)
{
    if (!handle || !*handle)
        return Iba2DxfBadArgument;
    iba2dxf_conversion* conversion = conversionOf(*handle);
    for (tag_iba2dxf_dxf& output : conversion->outputs)
        DXFReleaseFile(&output.drawing);
    delete conversion;
    *handle = nullptr;
    return Iba2DxfOk;
}

int IBA2DXFAddIBAFile(void* handle, void* model, char* name, unsigned* index)
{
    if (!handle)
        return Iba2DxfBadArgument;
    tag_iba2dxf_piece piece;
    // Only the pointer is stored, so the model must stay loaded until conversion is done.
    piece.model = model;
    piece.name = textOf(name);
    char* text = nullptr;
    char* category = nullptr;
    if (model && IBADataGetAttributes(model, &text, &category) == 0) {
        piece.description = textOf(text);
        piece.category = textOf(category);
    }
    conversionOf(handle)->pieces.push_back(piece);
    // The position is what IBA2DXFSetIBAProperties expects; callers that do not need it may pass
    // null.
    if (index)
        *index = unsigned(conversionOf(handle)->pieces.size() - 1);
    return Iba2DxfOk;
}

// Must be called before IBA2DXFConvert, because the quantities and fabric are copied into the
// drawing when the piece is added.
int IBA2DXFSetIBAProperties(void* handle, unsigned index, int quantity1, int quantity2, char* fabric)
{
    if (!handle || index >= conversionOf(handle)->pieces.size())
        return Iba2DxfBadArgument;
    tag_iba2dxf_piece& piece = conversionOf(handle)->pieces[index];
    piece.quantity1 = quantity1;
    piece.quantity2 = quantity2;
    piece.fabric = textOf(fabric);
    return Iba2DxfOk;
}

int IBA2DXFConvert(void* handle)
{
    if (!handle)
        return Iba2DxfBadArgument;
    // Run reads the first piece without checking, so an empty list has to stop here.
    if (conversionOf(handle)->pieces.empty())
        return Iba2DxfModelsDoNotFit;
    return Run(*conversionOf(handle)).convertAll();
}

int IBA2DXFGetNumFiles(void* handle, unsigned* count)
{
    if (!handle)
        return Iba2DxfBadArgument;
    *count = unsigned(conversionOf(handle)->outputs.size());
    return Iba2DxfOk;
}

// Hands out a pointer into the stored name, not a copy. It stays usable until the name is
// reassigned, the output list grows or the conversion is released.
int IBA2DXFGetFileName(void* handle, unsigned index, char** name)
{
    tag_iba2dxf_dxf* output = outputOf(handle, index);
    if (!output)
        return Iba2DxfBadArgument;
    *name = &output->name[0];
    return Iba2DxfOk;
}

int IBA2DXFAssignFileName(void* handle, unsigned index, char* name)
{
    tag_iba2dxf_dxf* output = outputOf(handle, index);
    if (!output)
        return Iba2DxfBadArgument;
    // Changes only the stored name, which is read when a path is built, so it must be set before
    // writing. Null becomes an empty name, which IBA2DXFWriteFile refuses.
    output->name = textOf(name);
    return Iba2DxfOk;
}

int IBA2DXFWriteFile(void* handle, unsigned index)
{
    tag_iba2dxf_dxf* output = outputOf(handle, index);
    if (!output || !output->drawing)
        return Iba2DxfBadArgument;
    std::string path;
    if (fullPathOf(conversionOf(handle), *output, path) != Iba2DxfOk)
        return Iba2DxfRefused;
    // Either flag asks for the rule files, since separate size sets need them as well.
    int const withRules = (conversionOf(handle)->flags & (Iba2DxfWriteRules | Iba2DxfDimensionsAsSets)) ? 1 : 0;
    return DXFSaveFile(output->drawing, path.c_str(), withRules) == 0 ? Iba2DxfOk : Iba2DxfRefused;
}

int IBA2DXFGetFullFileName(void* handle, unsigned index, char* buffer)
{
    tag_iba2dxf_dxf* output = outputOf(handle, index);
    if (!output || !output->drawing)
        return Iba2DxfBadArgument;
    std::string path;
    fullPathOf(conversionOf(handle), *output, path);
    // The extra byte copies the closing NUL: "out" and "A" give "out/A.DXF", 9 characters in 10
    // bytes.
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return Iba2DxfOk;
}

} // namespace QorSystem
