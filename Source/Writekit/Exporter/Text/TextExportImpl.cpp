/*
 * Joins the options panel, the format dialog and the column writer into one export. The panel is
 * made with the object and keeps its settings between exports. For a new choice of columns prepare
 * has to run first: it checks the panel's separators and saves what the dialog returns, and
 * exportDocument reads the columns back and adds the panel's options. The names shown in the
 * dialog follow the order of the writer's table, which is what leads a picked name to its column.
 */
#include "TextExportImpl.h"

#include "Dialogs/TextExportFormatDialog.h"
#include "Dialogs/TextExportOptionsWidget.h"

#include <QApplication>
#include <QCoreApplication>

namespace QorSystem {

namespace {
char const* const kContext = "TextExportImpl";

// Expects source texts already marked for translation. The lookup runs at each call, so the list
// follows the language in force at that moment.
QStringList translated(std::initializer_list<char const*> texts)
{
    QStringList list;
    for (char const* text : texts)
        list << QCoreApplication::translate(kContext, text);
    return list;
}
} // namespace

TextExportImpl::TextExportImpl() : m_panel(new TextExportOptionsWidget) {}

TextExportImpl::~TextExportImpl() {}

QWidget* TextExportImpl::optionsPanel()
{
    return m_panel.get();
}

QStringList TextExportImpl::formatNames()
{
    return translated({
        QT_TRANSLATE_NOOP("TextExportImpl", "Style Information"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Style and Grading"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Piece Information"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Piece and Grading"),
    });
}

QListEx<QStringList> TextExportImpl::columnGroups()
{
    // Counting through the groups gives the column index: 7, 4, 22 and 5 names take 0 to 6, 7 to
    // 10, 11 to 32 and 33 to 37, so Piece Area is 33. A name added, dropped or moved here needs
    // the same change in TextExporter::getFunctorsList.
    QListEx<QStringList> groups;
    groups << translated({
        QT_TRANSLATE_NOOP("TextExportImpl", "File Name"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Location"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Comments"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Keywords"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Creation Date"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Modification Date"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Date Stamp"),
    });
    groups << translated({
        QT_TRANSLATE_NOOP("TextExportImpl", "Amount of Sizes"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Sizes"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Breaks"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Specials"),
    });
    groups << translated({
        QT_TRANSLATE_NOOP("TextExportImpl", "Pattern #"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Piece Name"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Decription"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Piece Code"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Reference Code"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Qty.to Be Cut"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Single/Paired"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Fabric Id"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Simple Notches"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Double Notches"),
        QT_TRANSLATE_NOOP("TextExportImpl", "V Notches"),
        QT_TRANSLATE_NOOP("TextExportImpl", "User's Notches"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Punch Holes"),
        QT_TRANSLATE_NOOP("TextExportImpl", "User's Punch Holes"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Rotation On"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Rotation Degree"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Symmetry X On"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Symmetry Y On"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Fine Rotation Tolerance On"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Paired Piece Follow-up On"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Paired Piece Symmetry"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Identification"),
    });
    groups << translated({
        QT_TRANSLATE_NOOP("TextExportImpl", "Piece Area"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Straight Perimeter"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Curved Perimeter"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Width"),
        QT_TRANSLATE_NOOP("TextExportImpl", "Height"),
    });
    return groups;
}

bool TextExportImpl::prepare(DocumentPat const&)
{
    // Comes before the dialog, so that refused separators do not cost the user a finished column
    // choice.
    if (!m_panel->checkSeparators())
        return false;
    TextExportFormatDialog dialog(formatNames(), columnGroups(), TextIndexList::loadFromPreferences(),
                                  QApplication::activeWindow());
    // Cancelling stops here, with the saved columns left as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.exportContents().saveAsPreferences();
    return true;
}

void TextExportImpl::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName)
{
    // Read anew rather than kept from prepare, so the last accepted choice also serves an export
    // that ran no dialog.
    TextIndexList const columns = TextIndexList::loadFromPreferences();
    TextExporter::exportDocument(document, device, fileName, m_panel->options(), columns);
}

} // namespace QorSystem
