/*
 * Offers the pattern export formats to the host by name. A single table drives it all: the host
 * gets the names from supportedFormats, passes one back to describeFormat for its filter, id and
 * key, and to createExporter for a writer. Each writer works on a DocumentPat and is wrapped in a
 * bridge, so the host deals with exporters for the general Document. patternplugin hands out the
 * one factory object.
 */
#include "PatternExporterFactory.h"
#include "AAMAExportImpl.h"
#include "ASTMExportImpl.h"
#include "Exporter/Frame/FrameExportImpl.h"
#include "Exporter/Illustrator/IllustratorExportImpl.h"
#include "Exporter/Specs/MeasurementChartsExportImpl.h"
#include "Exporter/Specs/SpecsExportImpl.h"
#include "Exporter/Text/ManagerTextExporter.h"
#include "Exporter/Text/TextExportImpl.h"
#include "Exporter/XML/XMLExporterImpl.h"

#include <QorImpExp/ExporterBridge.h>
#include <Shapebase/DocumentPat.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
typedef boost::shared_ptr<Exporter<Document>> ExporterPtr;

// A new adapter handed to the host through the bridge, which releases it with itself.
template <typename Adapter>
ExporterPtr createBridged()
{
    // The adapter is owned by a shared pointer before the bridge is allocated, so it is released
    // even if that allocation throws. Each call makes a new pair, so exports share no exporter
    // object.
    boost::shared_ptr<Exporter<DocumentPat>> adapter(new Adapter);
    return ExporterPtr(new ExporterBridge(adapter));
}

// One export format. The strings are literals read as Latin-1, and name doubles as the lookup key,
// so it has to be unique: the searches stop at the first match.
struct FormatRow
{
    char const* name;
    char const* filter;
    // Must equal the context given to QT_TRANSLATE_NOOP in the same row, or the translation is not
    // found and the filter appears in its source text.
    char const* context; // translation context of the filter
    char const* key;
    // Stored per row because the position cannot stand in for it: the first row has id 1 and the
    // second id 0.
    int id;
    ExporterPtr (*create)(); // null while the format's writer is not built
};

// In the order the host lists them; the ids are not in row order.
const FormatRow kFormats[] = {
    {"QOR System Manager (txt)", QT_TRANSLATE_NOOP("TextExporter", "Text File (*.txt)"), "TextExporter", "qor_txt", 1,
     &createBridged<ManagerTextExporter>},
    {"QOR System Manager (xml)", QT_TRANSLATE_NOOP("DXFAAMAExporter", "XML File (*.xml)"), "DXFAAMAExporter",
     "qor_xml", 0, &createBridged<XMLExporterImpl>},
    {"Specs", QT_TRANSLATE_NOOP("SpecsExportImpl", "Text File (*.txt)"), "SpecsExportImpl", "qor_spec", 4,
     &createBridged<SpecsExportImpl>},
    {"Measurement Charts", QT_TRANSLATE_NOOP("MeasurementChartsExportImpl", "Text File (*.txt)"),
     "MeasurementChartsExportImpl", "qor_measurementchart", 8, &createBridged<MeasurementChartsExportImpl>},
    {"Text File", QT_TRANSLATE_NOOP("TextExportImpl", "Text File (*.txt)"), "TextExportImpl", "txt", 2,
     &createBridged<TextExportImpl>},
    {"Illustrator(TM)", QT_TRANSLATE_NOOP("IllustratorExportImpl", "Text File (*.txt)"), "IllustratorExportImpl",
     "ill_88", 5, &createBridged<IllustratorExportImpl>},
    {"Frame", QT_TRANSLATE_NOOP("FrameExportImpl", "Text File (*.txt)"), "FrameExportImpl", "qor_frame", 3,
     &createBridged<FrameExportImpl>},
    {"DXF-ASTM", QT_TRANSLATE_NOOP("ASTMExportImpl", "DXF File (*.dxf)"), "ASTMExportImpl", "dxf_astm", 7,
     &createBridged<ASTMExportImpl>},
    {"DXF-AAMA", QT_TRANSLATE_NOOP("AAMAExportImpl", "DXF File (*.dxf)"), "AAMAExportImpl", "dxf_aama", 6,
     &createBridged<AAMAExportImpl>},
};

bool isNamed(FormatRow const& row, QString const& name)
{
    // An exact, case-sensitive comparison, so "dxf-aama" does not find "DXF-AAMA".
    return name == QLatin1String(row.name);
}
} // namespace

PatternExporterFactory PatternExporterFactory::self;

PatternExporterFactory::PatternExporterFactory() {}

PatternExporterFactory::~PatternExporterFactory() {}

PatternExporterFactory* PatternExporterFactory::instance()
{
    // The object has static storage, so callers must not delete the pointer.
    return &self;
}

std::vector<QString> PatternExporterFactory::supportedFormats() const
{
    std::vector<QString> names;
    // Names are returned untranslated, because the other two methods compare against the same
    // text.
    for (FormatRow const& row : kFormats)
        names.push_back(QString::fromLatin1(row.name));
    return names;
}

bool PatternExporterFactory::describeFormat(QString const& name, FileFormat& format) const
{
    // Set before the search, so an unknown name is still copied into the result; filter, id and
    // key then keep what the caller had in them.
    format.name = name;
    for (FormatRow const& row : kFormats) {
        if (isNamed(row, name)) {
            // The table only marks the filter for translation. The lookup happens here on each
            // call, so it follows the translators installed at that moment.
            format.filter = QCoreApplication::translate(row.context, row.filter);
            format.id = row.id;
            format.key = QString::fromLatin1(row.key);
            return true;
        }
    }
    return false;
}

boost::shared_ptr<Exporter<Document>> PatternExporterFactory::createExporter(QString const& name)
{
    for (FormatRow const& row : kFormats)
        if (isNamed(row, name))
            return row.create ? row.create() : ExporterPtr();
    // An unknown name yields a null pointer, as does a row without a create function, so the
    // caller has to test the result before using it.
    return ExporterPtr();
}

} // namespace QorSystem

QorSystem::ExporterFactory* patternplugin()
{
    return QorSystem::PatternExporterFactory::instance();
}
