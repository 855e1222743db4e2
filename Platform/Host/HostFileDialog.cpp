/*
 * Extends Qt's file dialog with a format box and the options panel of the chosen format. Choosing
 * a format sets the name filters, makes its importer or exporter on first use and shows that
 * object's panel; the objects stay in maps by format name, so going back to a format finds its
 * panel as it was left. The link also runs the other way: a file's ending can change the format.
 * Accepting stores the format and folder, which the next dialog of the same direction starts from.
 * Panels are only lent to the dialog and must be detached before it is destroyed.
 */
#include "HostFileDialog.h"

#include "HostSession.h"
#include "HostTransfer.h"

#include <QorImpExp/Exporter.h>
#include <QorImpExp/Importer.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace QorSystem {

namespace {
HostFileDialog::ExecHook& execHook()
{
    // One hook serves all dialogs; returning a reference lets setExecHook() assign to it.
    static HostFileDialog::ExecHook hook;
    return hook;
}

// The first extension of a filter such as "DXF File (*.dxf *.aam)", without its dot.
QString firstSuffix(QString const& filter)
{
    QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    // A filter such as "*" or "*.*" has no extension to capture and gives an empty string.
    return match.hasMatch() ? match.captured(1) : QString();
}

// Every extension of a format's filters, in lower case, without dots.
QStringList suffixesOf(FileFormat const& format)
{
    QStringList suffixes;
    QRegularExpression const pattern(QStringLiteral("\\*\\.(\\w+)"));
    for (QString const& filter : HostTransfer::nameFilters(format)) {
        QRegularExpressionMatchIterator matches = pattern.globalMatch(filter);
        while (matches.hasNext())
            suffixes << matches.next().captured(1).toLower();
    }
    return suffixes;
}

// The format a dialog opens on when none was accepted before.
QString const kFirstChoice = QStringLiteral("DXF-AAMA");
// The least of the panel's area that shows, however short the screen.
int const kMinimumPanelHeight = 80;
// Room the dialog's frame and title bar take on screen.
QSize const kFrameRoom(16, 48);
} // namespace

HostFileDialog::HostFileDialog(HostTransfer const& transfer, Direction direction, QWidget* parent)
    : QFileDialog(parent)
    , m_transfer(transfer)
    , m_direction(direction)
    , m_formatBox(new QComboBox(this))
    , m_panelScroll(new QScrollArea(this))
    , m_panelArea(new QWidget)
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
    m_panelScroll->setObjectName(QStringLiteral("optionsPanelScroll"));
    // The scroll area takes ownership of m_panelArea, which was made without a parent.
    m_panelScroll->setWidget(m_panelArea);
    m_panelScroll->setWidgetResizable(true);
    m_panelScroll->setFrameShape(QFrame::NoFrame);
    m_panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QString message;
    HostSession::runCaught([this]() {
        m_formats = m_direction == Import ? m_transfer.importFormats() : m_transfer.exportFormats();
        return true;
    }, &message);
    for (FileFormat const& format : m_formats)
        m_formatBox->addItem(format.name);

    if (QGridLayout* grid = qobject_cast<QGridLayout*>(layout())) {
        // The row count is read once, before the additions make it grow. In a grid of 3 columns
        // the label takes the first and the box the other 2.
        int row = grid->rowCount();
        grid->addWidget(new QLabel(tr("Format:"), this), row, 0);
        grid->addWidget(m_formatBox, row, 1, 1, grid->columnCount() - 1);
        grid->addWidget(m_panelScroll, row + 1, 0, 1, grid->columnCount());
    }
    // The file list keeps its rows; the panel's area takes what is left.
    if (QWidget* list = fileListView()) {
        int const rowHeight = list->fontMetrics().height() + 6;
        // The minimum goes on the stack that holds both file views, so it counts whichever of them
        // is showing.
        if (QWidget* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget")))
            stack->setMinimumHeight((kMinimumFileRows + 1) * rowHeight + 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    }
    connect(this, &QFileDialog::currentChanged, this, &HostFileDialog::followEnding);
    // textEdited comes only from the user's typing, so names set by selectFile() do not come back
    // through this connection.
    if (QLineEdit* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(typed, &QLineEdit::textEdited, this, &HostFileDialog::followEnding);
    // Connected after the box is filled: adding the first item makes it current, which would
    // otherwise already create that format's importer or exporter.
    connect(m_formatBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HostFileDialog::onFormatChosen);
    // The format last accepted comes up chosen, else the usual first choice, else the first
    // format that is built (a listed format may not be yet).
    QSettings settings;
    QStringList wanted = { settings.value(formatKey(direction)).toString(), kFirstChoice };
    int first = -1;
    for (QString const& name : wanted) {
        int index = m_formatBox->findText(name);
        if (index < 0 || name.isEmpty())
            continue;
        // Called directly to try the format without moving the box; an empty m_failure afterwards
        // means that it can be used.
        onFormatChosen(index);
        if (m_failure.isEmpty()) {
            first = index;
            break;
        }
    }
    // Runs only when neither wanted name worked, and stops at the first format that leaves no
    // failure.
    for (int index = 0; first < 0 && index < m_formats.size(); ++index) {
        onFormatChosen(index);
        if (m_failure.isEmpty())
            first = index;
    }
    // When no format works, the first is shown all the same and m_failure keeps its reason.
    if (first < 0)
        first = 0;
    QString const folder = settings.value(folderKey(direction)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        setDirectory(folder);
    if (!m_formats.isEmpty()) {
        // The box signals only a change of index. If it already stands on this one, only the
        // direct call below replaces the filters and panel that the last trial left.
        m_formatBox->setCurrentIndex(first);
        onFormatChosen(first);
    }
}

// A panel still shown would be deleted as a child of m_panelArea, leaving its importer or exporter
// with a dangling pointer.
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
    // The hook gets the dialog fully set up, and its result stands for that of exec().
    if (execHook())
        return execHook()(*this);
    return QFileDialog::exec();
}

QString HostFileDialog::formatKey(Direction direction)
{
    return direction == Import ? QStringLiteral("window/importFormat") : QStringLiteral("window/exportFormat");
}

QString HostFileDialog::folderKey(Direction direction)
{
    return direction == Import ? QStringLiteral("window/importFolder") : QStringLiteral("window/exportFolder");
}

void HostFileDialog::accept()
{
    QString const file = fileName();
    if (!file.isEmpty()) {
        followEnding(file);
        // The filter of the format chosen meanwhile must not hide the file.
        selectFile(file);
    }
    QFileDialog::accept();
    // The base class can return with the dialog still open, for instance when the user declines to
    // overwrite a file; nothing is stored then.
    if (result() != QDialog::Accepted)
        return;
    QSettings settings;
    settings.setValue(formatKey(m_direction), formatName());
    QString const chosen = fileName();
    if (!chosen.isEmpty())
        settings.setValue(folderKey(m_direction), QFileInfo(chosen).absolutePath());
}

bool HostFileDialog::takes(FileFormat const& format, QString const& file) const
{
    // Both sides are in lower case, so "SHIRT.DXF" matches "*.dxf". Only the last ending counts:
    // "a.b.dxf" gives "dxf".
    return suffixesOf(format).contains(QFileInfo(file).suffix().toLower());
}

QStringList HostFileDialog::formatsTaking(QString const& file) const
{
    QStringList names;
    for (FileFormat const& format : m_formats) {
        if (takes(format, file))
            names << format.name;
    }
    return names;
}

void HostFileDialog::followEnding(QString const& file)
{
    int const current = m_formatBox->currentIndex();
    if (QFileInfo(file).suffix().isEmpty() || QFileInfo(file).isDir())
        return;
    // A current format that takes the ending stays, even if an earlier one in the list takes it
    // too; otherwise typing a name would undo the user's choice between formats that share an
    // ending.
    if (current >= 0 && current < m_formats.size() && takes(m_formats[current], file))
        return;
    QStringList const candidates = formatsTaking(file);
    if (!candidates.isEmpty())
        chooseFormat(candidates.first());
}

QWidget* HostFileDialog::fileListView() const
{
    QAbstractItemView* details = findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemView* list = findChild<QListView*>(QStringLiteral("listView"));
    // isVisibleTo() also works before the dialog is on screen, as in the constructor, where
    // isVisible() would be false.
    if (details && details->isVisibleTo(this))
        return details;
    return list ? list : details;
}

int HostFileDialog::visibleFileRows() const
{
    QWidget* view = fileListView();
    if (!view)
        return 0;
    int height = view->height();
    if (QTreeView* details = qobject_cast<QTreeView*>(view))
        height -= details->header()->isVisible() ? details->header()->height() : 0;
    // Whole rows only: a view 260 high with a header of 24 and a font height of 16 gives 236 / 18
    // = 13.
    int const rowHeight = view->fontMetrics().height() + 2;
    return height / rowHeight;
}

void HostFileDialog::fitInto(QRect const& available)
{
    QSize const room = available.size() - kFrameRoom;
    // The panel's area: its panel whole where it fits, else as tall as the room leaves (at
    // least a few rows of it), scrolling inside.
    m_panelScroll->setMinimumHeight(0);
    // The limits of an earlier call are lifted and the layout is activated first, so that the size
    // hints below show natural heights and not the last fit.
    m_panelScroll->setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->activate();
    int const panelHeight = m_panelArea->sizeHint().height();
    int const rest = layout()->sizeHint().height() - m_panelScroll->sizeHint().height();
    int const panelRoom = std::max(0, room.height() - rest);
    // With a room of 720, a rest of 500 and a panel of 400, panelRoom is 220 and 220 is shown.
    // With a rest of 700 only 20 are left, so the minimum of 80 applies. A panel of 60 is shown at
    // 60 in both cases.
    int const shown = std::min(panelHeight, std::max(panelRoom, kMinimumPanelHeight));
    m_panelScroll->setMinimumHeight(std::min(panelHeight, kMinimumPanelHeight));
    m_panelScroll->setMaximumHeight(shown);
    layout()->activate();
    QSize const wanted(std::max(sizeHint().width(), width()), rest + shown);
    // The minimum size hint is applied last, so it wins over the room when both cannot be met.
    resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
    // Placed over its parent, it may have grown past the screen's edge: back inside.
    if (isVisible()) {
        QRect placed = frameGeometry();
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        // Left and top are corrected after right and bottom, so that a dialog larger than the
        // screen keeps its top left corner and title bar in view.
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
        move(placed.topLeft());
    }
}

void HostFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    if (QScreen* shownOn = screen())
        fitInto(shownOn->availableGeometry());
}

bool HostFileDialog::chooseFormat(QString const& name)
{
    int index = m_formatBox->findText(name);
    if (index < 0)
        return false;
    // A change of index reaches onFormatChosen() through the box's signal, which brings the
    // filters and panel along.
    m_formatBox->setCurrentIndex(index);
    return true;
}

QString HostFileDialog::formatName() const
{
    return m_formatBox->currentText();
}

boost::shared_ptr<Importer> HostFileDialog::importer() const
{
    // find() adds no entry. The result is also empty when the format was tried but its importer
    // could not be made.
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
    // value(0) gives an empty string when nothing is selected, where indexing would be out of
    // range.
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
    // A name typed without an ending gets this one on export: "shirt" becomes "shirt.dxf" under a
    // "*.dxf" filter.
    if (m_direction == Export)
        setDefaultSuffix(firstSuffix(filters.value(0)));

    m_failure.clear();
    // Stays null unless an importer or exporter supplies a panel, so a failed choice also takes
    // the former panel away.
    QWidget* panel = nullptr;
    HostSession::runCaught([&]() {
        if (m_direction == Import) {
            // A reference into the map, so the object made below is kept. An entry that stayed
            // empty after a failure is tried again the next time the format is chosen.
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
        // Without a parent the panel is no longer deleted with the dialog and can be shown again
        // later.
        m_panel->setParent(nullptr);
    }
    m_panel = panel;
    if (m_panel) {
        m_panelLayout->addWidget(m_panel);
        // Needed because a panel shown before was hidden explicitly, and adding it to a layout
        // does not undo that.
        m_panel->show();
    }
    // Panels differ in height, so a visible dialog is fitted again; before that, showEvent() does
    // it.
    if (isVisible() && screen())
        fitInto(screen()->availableGeometry());
}

} // namespace QorSystem
