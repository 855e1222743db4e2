#pragma once

#include <QorImpExp/FileFormat.h>

#include <QFileDialog>
#include <QList>
#include <QPointer>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>

class QComboBox;
class QVBoxLayout;

namespace QorSystem {

class Document;
class HostTransfer;
class Importer;
template <typename T>
class Exporter;

// The window's file dialog for an import or an export: the formats of the loaded factories
// in a list, the file list filtered by the chosen format, and the chosen format's options
// panel below. Each format's importer or exporter is made when the format is first chosen;
// the chosen one is handed on, its panel filled as the user left it.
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

private:
    void showPanel(QWidget* panel);

    HostTransfer const& m_transfer;
    Direction m_direction;
    QList<FileFormat> m_formats;
    QComboBox* m_formatBox;
    QWidget* m_panelArea;
    QVBoxLayout* m_panelLayout;
    QPointer<QWidget> m_panel;
    std::map<QString, boost::shared_ptr<Importer> > m_importers;
    std::map<QString, boost::shared_ptr<Exporter<Document> > > m_exporters;
    QString m_failure;
};

} // namespace QorSystem
