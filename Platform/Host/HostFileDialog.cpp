#include "HostFileDialog.h"

#include "HostSession.h"
#include "HostTransfer.h"

#include <QorImpExp/Exporter.h>
#include <QorImpExp/Importer.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace QorSystem {

namespace {
HostFileDialog::ExecHook& execHook()
{
    static HostFileDialog::ExecHook hook;
    return hook;
}

// The first extension of a filter such as "DXF File (*.dxf *.aam)", without its dot.
QString firstSuffix(QString const& filter)
{
    QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

HostFileDialog::HostFileDialog(HostTransfer const& transfer, Direction direction, QWidget* parent)
    : QFileDialog(parent)
    , m_transfer(transfer)
    , m_direction(direction)
    , m_formatBox(new QComboBox(this))
    , m_panelArea(new QWidget(this))
    , m_panelLayout(new QVBoxLayout(m_panelArea))
{
    // The options panel lives in the dialog: Qt's own dialog, not the desktop's.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle(direction == Import ? tr("Import") : tr("Export"));
    setAcceptMode(direction == Import ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(direction == Import ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    m_formatBox->setObjectName(QStringLiteral("format"));
    m_panelArea->setObjectName(QStringLiteral("optionsPanelArea"));
    m_panelLayout->setContentsMargins(0, 0, 0, 0);

    QString message;
    HostSession::runCaught([this]() {
        m_formats = m_direction == Import ? m_transfer.importFormats() : m_transfer.exportFormats();
        return true;
    }, &message);
    for (FileFormat const& format : m_formats)
        m_formatBox->addItem(format.name);

    if (QGridLayout* grid = qobject_cast<QGridLayout*>(layout())) {
        int row = grid->rowCount();
        grid->addWidget(new QLabel(tr("Format:"), this), row, 0);
        grid->addWidget(m_formatBox, row, 1, 1, grid->columnCount() - 1);
        grid->addWidget(m_panelArea, row + 1, 0, 1, grid->columnCount());
    }
    connect(m_formatBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HostFileDialog::onFormatChosen);
    // The first format that is built comes up chosen (a listed format may not be yet).
    int first = 0;
    for (int index = 0; index < m_formats.size(); ++index) {
        onFormatChosen(index);
        if (m_failure.isEmpty()) {
            first = index;
            break;
        }
    }
    if (!m_formats.isEmpty()) {
        m_formatBox->setCurrentIndex(first);
        onFormatChosen(first);
    }
}

HostFileDialog::~HostFileDialog()
{
    // The panels belong to their importers and exporters, not to the dialog.
    showPanel(nullptr);
}

void HostFileDialog::setExecHook(ExecHook const& hook)
{
    execHook() = hook;
}

int HostFileDialog::exec()
{
    if (execHook())
        return execHook()(*this);
    return QFileDialog::exec();
}

bool HostFileDialog::chooseFormat(QString const& name)
{
    int index = m_formatBox->findText(name);
    if (index < 0)
        return false;
    m_formatBox->setCurrentIndex(index);
    return true;
}

QString HostFileDialog::formatName() const
{
    return m_formatBox->currentText();
}

boost::shared_ptr<Importer> HostFileDialog::importer() const
{
    auto found = m_importers.find(formatName());
    return found == m_importers.end() ? boost::shared_ptr<Importer>() : found->second;
}

boost::shared_ptr<Exporter<Document> > HostFileDialog::exporter() const
{
    auto found = m_exporters.find(formatName());
    return found == m_exporters.end() ? boost::shared_ptr<Exporter<Document> >() : found->second;
}

QString HostFileDialog::fileName() const
{
    return selectedFiles().value(0);
}

void HostFileDialog::acceptFile(QString const& file)
{
    selectFile(file);
    accept();
}

void HostFileDialog::onFormatChosen(int index)
{
    if (index < 0 || index >= m_formats.size())
        return;
    FileFormat const& format = m_formats[index];
    QStringList filters = HostTransfer::nameFilters(format);
    setNameFilters(filters);
    if (m_direction == Export)
        setDefaultSuffix(firstSuffix(filters.value(0)));

    m_failure.clear();
    QWidget* panel = nullptr;
    HostSession::runCaught([&]() {
        if (m_direction == Import) {
            boost::shared_ptr<Importer>& importer = m_importers[format.name];
            if (!importer)
                importer = m_transfer.createImporter(format.name, &m_failure);
            panel = importer ? importer->optionsPanel() : nullptr;
        } else {
            boost::shared_ptr<Exporter<Document> >& exporter = m_exporters[format.name];
            if (!exporter)
                exporter = m_transfer.createExporter(format.name, &m_failure);
            panel = exporter ? exporter->optionsPanel() : nullptr;
        }
        return true;
    }, &m_failure);
    showPanel(panel);
}

void HostFileDialog::showPanel(QWidget* panel)
{
    if (m_panel == panel)
        return;
    if (m_panel) {
        m_panelLayout->removeWidget(m_panel);
        m_panel->hide();
        m_panel->setParent(nullptr);
    }
    m_panel = panel;
    if (m_panel) {
        m_panelLayout->addWidget(m_panel);
        m_panel->show();
    }
}

} // namespace QorSystem
