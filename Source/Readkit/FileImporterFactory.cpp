/*
 * Maps format names to importers through one constant table. A caller gets the names from
 * supportedFormats, then passes one to describeFormat for its file filter, id and key, or to
 * createImporter for a new importer; both look the name up with findFormat. A row's creator is an
 * instance of one of two templates, which differ in the adapter they put over the processor.
 * Adding a format means adding a row.
 */
#include "FileImporterFactory.h"

#include "AAMA/AAMAProcessor.h"
#include "ASTM/ASTMProcessor.h"
#include "Basic/BasicProcessor.h"
#include "CutFileProcessor.h"
#include "Frame/FrameProcessor.h"
#include "Frame/MeasurementChartProcessor.h"
#include "PlotGGT/PlotGGTProcessor.h"
#include "PlotSTD/PlotSTDProcessor.h"
#include "TIIP/TIIPProcessor.h"

#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/FileImporter.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {

// The processor is held through its AbstractDXFProcessor base, so a class that does not derive
// from it fails to compile here. Importer and processor are both new at each call, so one import
// does not reuse the objects of another.
template <typename DXFProcessor>
boost::shared_ptr<Importer> createDXFImporter()
{
    boost::shared_ptr<Import::AbstractDXFProcessor> processor(new DXFProcessor);
    return boost::shared_ptr<Importer>(new Import::DXFImporter(processor));
}

template <typename PlotProcessor>
boost::shared_ptr<Importer> createFileImporter()
{
    boost::shared_ptr<Import::FileProcessor> processor(new PlotProcessor);
    return boost::shared_ptr<Importer>(new Import::FileImporter(processor));
}

// One row of the format table. A format whose processor is not part of the library yet
// has no creator: it is described, but createImporter answers an empty pointer.
struct FormatEntry
{
    char const* name;
    // The source text is also what its translation is found by, so changing it loses the
    // translations. %1 stands for a line break.
    char const* filter;
    char const* context; // of the filter's translation
    char const* key;
    // Not in step with the row order: the second row has 54, the fourth 50.
    int id;
    // Read by supportedFormats alone: an unlisted format can still be described and created by its
    // name.
    bool listed;
    boost::shared_ptr<Importer> (*create)();
};

// In the order supportedFormats lists them; "Plot File STD" is known but not listed.
FormatEntry const kFormats[] = {
    {"Frame", QT_TRANSLATE_NOOP("QorSystem::FrameImporter", "Frame File (*.txt)"), "QorSystem::FrameImporter",
     "qor_frame", 0, true, &createFileImporter<Import::FrameProcessor>},
    {"Plot File HPGL", QT_TRANSLATE_NOOP("QorSystem::HPGLImporter", "HPGL2 Plot File (*.plt)"),
     "QorSystem::HPGLImporter", "plt_hpgl", 54, true, &createFileImporter<Import::PlotGGTProcessor>},
    {"Cut File ANSI", QT_TRANSLATE_NOOP("QorSystem::CutImporter", "Text File (*.txt)"), "QorSystem::CutImporter",
     "cut_ansi", 56, true, &createFileImporter<Import::CutFileProcessor>},
    {"DXF-AAMA",
     QT_TRANSLATE_NOOP("QorSystem::DXFImporter", "DXF AAMA File (*.dxf *.aam)%1DXF File (*.dxf)%1DXF AAMA File (*.aam)%1"),
     "QorSystem::DXFImporter", "dxf_aama", 50, true, &createDXFImporter<Import::AAMAProcessor>},
    {"DXF-ASTM", QT_TRANSLATE_NOOP("QorSystem::DXFImporter", "DXF-ASTM (*.dxf)"), "QorSystem::DXFImporter", "dxf_astm",
     51, true, &createDXFImporter<Import::ASTMProcessor>},
    {"DXF-TIIP", QT_TRANSLATE_NOOP("QorSystem::DXFImporter", "DXF-TIIP (*.dxf)"), "QorSystem::DXFImporter", "dxf_tiip",
     52, true, &createDXFImporter<Import::TIIPProcessor>},
    {"DXF-Basic", QT_TRANSLATE_NOOP("QorSystem::DXFImporter", "DXF-Basic (*.dxf)"), "QorSystem::DXFImporter",
     "dxf_basic", 53, true, &createDXFImporter<Import::BasicProcessor>},
    {"Measurement Charts",
     QT_TRANSLATE_NOOP("QorSystem::MeasurementChartImporter", "Measurement Charts File (*.txt)"),
     "QorSystem::MeasurementChartImporter", "qor_measurementchart", 57, true, &createFileImporter<Import::MeasurementChartProcessor>},
    {"Plot File STD", QT_TRANSLATE_NOOP("QorSystem::HPGLImporter", "STD Plot File (*.std)"), "QorSystem::HPGLImporter",
     "plt_std", 55, false, &createFileImporter<Import::PlotSTDProcessor>},
};

// The comparison is exact and case-sensitive: "DXF-AAMA" is found, "dxf-aama" gives null.
FormatEntry const* findFormat(QString const& name)
{
    for (FormatEntry const& entry : kFormats)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

} // namespace

std::vector<QString> FileImporterFactory::supportedFormats() const
{
    std::vector<QString> names;
    for (FormatEntry const& entry : kFormats)
        if (entry.listed)
            names.push_back(QString::fromLatin1(entry.name));
    return names;
}

bool FileImporterFactory::describeFormat(QString const& name, FileFormat& format) const
{
    // Set before the lookup, so an unknown name still ends up in format, while its other fields
    // keep their values.
    format.name = name;
    FormatEntry const* entry = findFormat(name);
    if (!entry)
        return false;
    // Translated at each call, so the text follows the language installed at that moment. %1 is
    // replaced after the translation: for "DXF-AAMA" this gives three filters, each closed by a
    // line break, the last one too.
    format.filter = QCoreApplication::translate(entry->context, entry->filter).replace(QLatin1String("%1"),
                                                                                       QLatin1String("\n"));
    format.id = entry->id;
    format.key = QString::fromLatin1(entry->key);
    return true;
}

boost::shared_ptr<Importer> FileImporterFactory::createImporter(QString const& name)
{
    FormatEntry const* entry = findFormat(name);
    if (!entry || !entry->create)
        return boost::shared_ptr<Importer>();
    return entry->create();
}

} // namespace QorSystem

QorSystem::ImporterFactory* patternplugin()
{
    static QorSystem::FileImporterFactory factory;
    return &factory;
}
