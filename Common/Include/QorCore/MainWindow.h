#pragma once

#include <QByteArray>
#include <QMainWindow>

namespace QorSystem {

class InfoBox;

// A document window of the main window; its slot "createPiece" is called by name.
class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentWindow(QWidget* parent = nullptr) : QWidget(parent), m_createPieceCalls(0) {}
    int createPieceCalls() const { return m_createPieceCalls; }

public Q_SLOTS:
    virtual void createPiece() { ++m_createPieceCalls; }

private:
    int m_createPieceCalls;
};

// The host's main window as the plug-ins see it.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The active document window, or null when no document is open.
    virtual QWidget* activeMdiChild() const { return m_activeChild; }
    void setActiveMdiChild(QWidget* child) { m_activeChild = child; }
    virtual InfoBox* infoBox() const;

    static void registerCustomToolWidgets(QByteArray const& configuration);
    static QByteArray customToolConfiguration();
    // Whether registerCustomToolWidgets was called at all.
    static bool hasCustomToolConfiguration();
    int textListCalls() const { return m_textListCalls; }

public Q_SLOTS:
    void on_actionTextList_triggered() { ++m_textListCalls; }

private:
    QWidget* m_activeChild;
    int m_textListCalls;
};

} // namespace QorSystem
