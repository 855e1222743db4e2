#pragma once

#include <QorImpExp/FileFormat.h>

#include <QFileDialog>
#include <QList>
#include <QPointer>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>

class QComboBox;
class QScrollArea;
class QVBoxLayout;

namespace QorSystem {

class Document;
class HostTransfer;
class Importer;
template <typename T>
class Exporter;

// The window's file dialog for an import or an export: the formats of the loaded factories
// in a list, the file list filtered by the chosen format, and the chosen format's options
// panel below, in a scrolling area that leaves the file list at least kMinimumFileRows rows.
// Each format's importer or exporter is made when the format is first chosen; the chosen one
// is handed on, its panel filled as the user left it. The dialog opens on the format and
// folder of the last accepted import (or export), and a file chosen or typed with an ending
// the format does not take switches to a format that takes it.
class HostFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    enum Direction { Import, Export };
    // Answers the dialog instead of a person (tests): fills it and accepts or rejects it.
    typedef boost::function<int(HostFileDialog&)> ExecHook;

    HostFileDialog(HostTransfer const& transfer, Direction direction, QWidget* parent = nullptr);
    ~HostFileDialog() override;

    static void setExecHook(ExecHook const& hook);
    int exec() override;
    void accept() override;

    // The rows the file list keeps however tall the panel.
    static constexpr int kMinimumFileRows = 8;
    // The settings' keys of the last accepted format and folder, per direction.
    static QString formatKey(Direction direction);
    static QString folderKey(Direction direction);
    // Fits the dialog into a screen's free area: the panel scrolls where it must.
    void fitInto(QRect const& available);
    // The file list's view (list or details) and the rows it shows whole.
    QWidget* fileListView() const;
    int visibleFileRows() const;
    // The formats whose filters take the file's ending, in list order.
    QStringList formatsTaking(QString const& file) const;

    QList<FileFormat> const& formats() const { return m_formats; }
    // Chooses a format by name; false when the dialog does not list it.
    bool chooseFormat(QString const& name);
    QString formatName() const;
    // The chosen format's options panel, or null when it has none.
    QWidget* optionsPanel() const { return m_panel; }
    // The chosen format's importer or exporter (null for the other direction, or when the
    // format's factory made none: then `failure()` says why).
    boost::shared_ptr<Importer> importer() const;
    boost::shared_ptr<Exporter<Document> > exporter() const;
    QString failure() const { return m_failure; }
    // The chosen file, empty when none.
    QString fileName() const;
    // Chooses the file and accepts it as the Open or Save button does (for exec hooks).
    void acceptFile(QString const& file);

private Q_SLOTS:
    void onFormatChosen(int index);
    // Chooses a format for the file's ending when the chosen one does not take it.
    void followEnding(QString const& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPanel(QWidget* panel);
    bool takes(FileFormat const& format, QString const& file) const;

    HostTransfer const& m_transfer;
    Direction m_direction;
    QList<FileFormat> m_formats;
    QComboBox* m_formatBox;
    QScrollArea* m_panelScroll;
    QWidget* m_panelArea;
    QVBoxLayout* m_panelLayout;
    QPointer<QWidget> m_panel;
    std::map<QString, boost::shared_ptr<Importer> > m_importers;
    std::map<QString, boost::shared_ptr<Exporter<Document> > > m_exporters;
    QString m_failure;
};

} // namespace QorSystem
