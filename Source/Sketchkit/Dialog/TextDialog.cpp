/*
 * Edits a text with its size, angle, alignment and segment alignment, for one text or for several
 * that differ. TextUi::init translates a TextInfo into widget states, and the getters translate
 * them back: no selection, an empty angle or a partial box stands for a value that is not set or
 * not shared. The text list is a menu rather than a setting: a choice inserts a stored text or
 * opens the list's editor, and the box then returns to its title.
 */
#include "Dialog/TextDialog.h"

#include "ui_Text.h"

#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>

namespace QorSystem {

namespace {
// Has to contain 8, which init falls back to for a size not listed here.
const int kLetterSizes[] = {6, 8, 10, 18, 24, 27, 30, 36};
// Indexed by the entries of the alignment boxes; horizontalIndex and verticalIndex are the reverse
// mapping, so the orders must agree. The vertical one runs from bottom to top.
const Qt::Alignment kHorizontalChoices[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
const Qt::Alignment kVerticalChoices[] = {Qt::AlignBottom, Qt::AlignVCenter, Qt::AlignTop};

// Changing a copy of the current option keeps its other settings. The default option applies to
// the whole document, not just to the paragraph at the cursor.
void setDocumentAlignment(QPlainTextEdit* edit, Qt::Alignment alignment)
{
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(alignment);
    edit->document()->setDefaultTextOption(option);
}
} // namespace

class TextDialog::TextUi : public Ui_Text
{
public:
    void init(TextDialog* dialog, TextInfo const& info)
    {
        setupUi(dialog);
        segmentAlignPossible = info.segmentAlignPossible;
        reloadTextList();
        for (int size : kLetterSizes)
            selectLetterSize->addItem(QString::number(size), size);
        // A listed size is selected as it is. Size 12 is not listed and becomes 8, while 0 or less
        // selects nothing, which letterSize() returns as 0.
        int sizeIndex = selectLetterSize->findData(info.letterSize);
        if (sizeIndex < 0)
            sizeIndex = info.letterSize > 0 ? selectLetterSize->findData(8) : -1;
        selectLetterSize->setCurrentIndex(sizeIndex);
        selectAlignment->setCurrentIndex(horizontalIndex(info.alignment));
        selectVAlign->setCurrentIndex(verticalIndex(info.alignment));
        if (info.angle != TextInfo::kNoAngle)
            editAngle->setText(QorLocale().formatAngle(info.angle, QorLocale::WithSymbol));
        AngleValidator* validator = new AngleValidator(-360.0, 360.0, dialog);
        // An empty field is valid input here: angle() reports it as kNoAngle.
        validator->setAllowEmpty(true);
        editAngle->setValidator(validator);
        // The mask keeps Qt's left, right, centre and justify bits and drops the vertical ones. It
        // runs after the combo box is set, so it has the last word over that box's slot.
        setDocumentAlignment(editText, Qt::Alignment(info.alignment & 0xF));
        editText->setPlainText(info.text);
        if (info.segmentAlign == Qt::Checked) {
            // The box starts partial even though the info says Checked, so without a click
            // segmentAlign() returns PartiallyChecked.
            checkSegAlign->setCheckState(Qt::PartiallyChecked);
        } else if (!segmentAlignPossible) {
            checkSegAlign->setEnabled(false);
            // With the angle field disabled, angle() returns kNoAngle whatever the field shows.
            if (info.segmentAlign == Qt::PartiallyChecked)
                editAngle->setEnabled(false);
        }
        if (info.textEditable) {
            editText->setFocus();
            editText->selectAll();
        } else {
            editText->setEnabled(false);
            selectText->setEnabled(false);
        }
        checkReverse->setChecked(false);
    }

    // With two stored texts the box holds the title at 0, the texts at 1 and 2, a separator at 3
    // and "Edit..." at 4. on_selectText_currentIndexChanged counts on this layout. Signals are
    // blocked because rebuilding moves the current index, which would run that slot halfway
    // through.
    void reloadTextList()
    {
        QStringList list;
        list << TextDialog::tr("<Text List>") << QSettings().value(QStringLiteral("text_list")).toStringList()
             << TextDialog::tr("Edit...");
        QSignalBlocker blocker(selectText);
        selectText->clear();
        selectText->addItems(list);
        selectText->insertSeparator(selectText->count() - 1);
        selectText->setCurrentIndex(0);
    }

    bool segmentAlignPossible = false;

private:
    static int horizontalIndex(int alignment)
    {
        if (alignment & TextInfo::kHorizontalDiffers)
            return -1;
        if (alignment & Qt::AlignLeft)
            return 0;
        // Anything neither left nor right, such as 0 or justified, counts as centred;
        // verticalIndex treats its remaining cases likewise.
        return (alignment & Qt::AlignRight) ? 2 : 1;
    }

    static int verticalIndex(int alignment)
    {
        if (alignment & TextInfo::kVerticalDiffers)
            return -1;
        if (alignment & Qt::AlignBottom)
            return 0;
        return (alignment & Qt::AlignTop) ? 2 : 1;
    }
};

TextDialog::TextDialog(TextInfo const& info, QWidget* parent) : QorDialog(parent), ui(new TextUi)
{
    // Must run after ui is assigned: setupUi connects the slots by name, and init then changes
    // boxes whose slots use ui.
    ui->init(this, info);
    if (info.locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

TextDialog::~TextDialog() {}

QString TextDialog::text() const
{
    return ui->editText->toPlainText();
}

int TextDialog::letterSize() const
{
    return ui->selectLetterSize->currentIndex() < 0 ? 0 : ui->selectLetterSize->currentData(Qt::UserRole).toInt();
}

double TextDialog::angle() const
{
    QString text = ui->editAngle->text().trimmed();
    if (!ui->editAngle->isEnabled() || text.isEmpty())
        return TextInfo::kNoAngle;
    return QorLocale().parseAngle(text).value;
}

Qt::Alignment TextDialog::alignment() const
{
    int horizontal = ui->selectAlignment->currentIndex();
    int vertical = ui->selectVAlign->currentIndex();
    // An empty selection goes back as the same "differs" flag that init turned into index -1, so
    // an untouched mixed value survives the round trip.
    Qt::Alignment result = horizontal < 0 ? Qt::Alignment(TextInfo::kHorizontalDiffers) : kHorizontalChoices[horizontal];
    return result | (vertical < 0 ? Qt::Alignment(TextInfo::kVerticalDiffers) : kVerticalChoices[vertical]);
}

int TextDialog::segmentAlign() const
{
    // A disabled box answers PartiallyChecked, whatever mark it shows.
    return ui->checkSegAlign->isEnabled() ? int(ui->checkSegAlign->checkState()) : int(Qt::PartiallyChecked);
}

bool TextDialog::reverse() const
{
    return ui->checkReverse->isChecked();
}

void TextDialog::on_selectText_currentIndexChanged(int index)
{
    int count = ui->selectText->count();
    // With five entries, 1 and 2 insert their text at the cursor, replacing any selection, and 4
    // opens the editor; the title at 0 and the separator at 3 do nothing.
    if (index > 0 && index < count - 2) {
        ui->editText->insertPlainText(ui->selectText->itemText(index));
    } else if (index == count - 1) {
        QorApplication* application = QorApplication::instance();
        if (QObject* window = application ? application->mainWindow() : nullptr) {
            // The direct call returns only when the window's handler is done, so the reload reads
            // the settings as it left them. The slot is found by name at run time; renaming it
            // would not cause a compile error.
            QMetaObject::invokeMethod(window, "on_actionTextList_triggered", Qt::DirectConnection);
            ui->reloadTextList();
        }
    }
    // Going back to the title lets the same text be picked twice in a row; the blocker keeps this
    // reset from calling the slot again.
    QSignalBlocker blocker(ui->selectText);
    ui->selectText->setCurrentIndex(0);
}

void TextDialog::on_selectAlignment_currentIndexChanged(int index)
{
    setDocumentAlignment(ui->editText, index == 0 ? Qt::AlignLeft : index == 2 ? Qt::AlignRight : Qt::AlignHCenter);
}

void TextDialog::on_checkSegAlign_clicked()
{
    // A partial box moves on to Checked when clicked; where alignment is not possible, that state
    // is skipped and the box goes straight to Unchecked.
    if (ui->checkSegAlign->checkState() == Qt::Checked && !ui->segmentAlignPossible)
        ui->checkSegAlign->setCheckState(Qt::Unchecked);
}

} // namespace QorSystem
