#pragma once

#include <QorImpExp/Exporter.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class Document;
class DocumentPat;

// Hands an exporter of a derived document type to a host that holds exporters of the base type.
// Each call forwards after checking the document's real type: a document of another type is
// refused (false), and exportDocument then writes nothing. Releasing the bridge releases the
// target, which is deleted through its own destructor.
template <typename Base, typename Target>
class BasicExporterBridge : public Exporter<Base>
{
public:
    explicit BasicExporterBridge(boost::shared_ptr<Exporter<Target>> const& target) : m_target(target) {}

    bool canExport(Base const& document) const override
    {
        Target const* target = asTarget(document);
        return target && m_target->canExport(*target);
    }

    QWidget* optionsPanel() override { return m_target->optionsPanel(); }

    bool prepare(Base const& document) override
    {
        Target const* target = asTarget(document);
        return target && m_target->prepare(*target);
    }

    bool prompt() override { return m_target->prompt(); }

    void exportDocument(Base const& document, QIODevice* device, QString const& fileName) override
    {
        if (Target const* target = asTarget(document))
            m_target->exportDocument(*target, device, fileName);
    }

    boost::shared_ptr<Exporter<Target>> const& target() const { return m_target; }

private:
    static Target const* asTarget(Base const& document) { return dynamic_cast<Target const*>(&document); }

    boost::shared_ptr<Exporter<Target>> m_target;
};

// The bridge the export factories wrap each pattern exporter in.
typedef BasicExporterBridge<Document, DocumentPat> ExporterBridge;

} // namespace QorSystem
