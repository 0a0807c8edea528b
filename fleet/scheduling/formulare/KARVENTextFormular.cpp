/*
 * Provides a rich-text letter editor with an RTF file cycle, printing, clipboard, search,
 * character and paragraph formatting, and a ruler whose three markers set paragraph indents. A
 * single global instance is created lazily by TextFormularZeigen and reused. Closing hides the
 * form, shuts the database and resets it to a new empty text. SelectionChange pushes the cursor's
 * format into the toolbar controls while Updating is set, and every control handler returns early
 * while Updating is true, so a refresh never writes back into the text. Opening and closing both
 * pass through SpeicherfrageWeiter first. Ruler drags reach the form through eventFilter and
 * become indents on every selected paragraph when the mouse is released.
 */
#include "formulare/KARVENTextFormular.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include "formulare/HauptFormular.h"
#include "formulare/HilfeFormular.h"
#include "logik/BriefEditorRegeln.h"
#include "logik/BriefLineal.h"
#include "ui/Clipboard.h"
#include "ui/Connect.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Dialogs.h"
#include "ui/DocumentPrint.h"
#include "ui/FindDialog.h"
#include "ui/LetterFile.h"
#include "ui/Messages.h"
#include "ui/OutputFolder.h"
#include "ui/ParagraphIndents.h"
#include "ui/PopupMenu.h"
#include "ui/Printer.h"
#include "ui/RtfReader.h"
#include "ui/RtfWriter.h"

namespace fleet {

// The single form instance; the destructor resets it to null so that TextFormularZeigen builds a
// fresh one.
TKARVENTextFormular *KARVENTextFormular = nullptr;

namespace {

// The effective font of a format: what it leaves open comes from the document.
QFont wirksameSchrift(const QTextCharFormat &format, const QTextDocument &dokument)
{
    // resolve fills every property the format leaves unset from the document's default font. For
    // example, a format that sets only bold gives the default family and size, in bold.
    return format.font().resolve(dokument.defaultFont());
}

} // namespace

// FormCreate runs last because it fills FontName and the variable list and reads REditText, which
// must exist by then.
TKARVENTextFormular::TKARVENTextFormular(dbe::TSession *session, QWidget *parent)
    : ui::FormBase(QStringLiteral("KARVENTextFormular"), parent), TblFahrzeug(session), TblFahrer(session),
      DataSrcFahrzeug(&TblFahrzeug), DataSrcFahrer(&TblFahrer)
{
    aufbauen();
    panelAufbauen();
    tabellenAnlegen();
    verbinden();
    FormCreate();
}

void TextFormularZeigen()
{
    // The pointer is checked alongside the flag because the destructor clears only the pointer,
    // not TextFormularErzeugt.
    if (!TextFormularErzeugt || !KARVENTextFormular) {
        KARVENTextFormular = new TKARVENTextFormular();
        TextFormularErzeugt = true;
    }
    // Each call starts with no start file name and no start vehicle number, even when an existing
    // instance is reused.
    KARVENTextFormular->StartDateiName.clear();
    KARVENTextFormular->StartKfzNr.clear();
    KARVENTextFormular->showMaximized();
    KARVENTextFormular->raise();
    KARVENTextFormular->activateWindow();
}

TKARVENTextFormular::~TKARVENTextFormular()
{
    // Clears the global only when it refers to this object, so destroying any other instance
    // leaves the global intact.
    if (KARVENTextFormular == this)
        KARVENTextFormular = nullptr;
}

// ---- files

void TKARVENTextFormular::TitelSetzen()
{
    setWindowTitle(brief::Titel(FileName));
}

void TKARVENTextFormular::FileNew()
{
    // The placeholder name marks a text that has never been saved; FileSave sends such a text to
    // FileSaveAs.
    FileName = brief::kNeuerText;
    TitelSetzen();
    REditText->clear();
    // Reset after clearing so that the empty text does not count as changed and
    // SpeicherfrageWeiter will not ask about it.
    REditText->document()->setModified(false);
    // A letter opened read-only before does not leave the new one locked.
    REditText->setReadOnly(false);
    // Panel 1 holds the "Geändert" mark that RichEditChange writes.
    StatusPanels[1]->clear();
    SelectionChange();
}

void TKARVENTextFormular::DateiLaden(const QString &dateiName)
{
    QFile datei(dateiName);
    // On failure the current text and FileName stay as they were.
    if (!datei.open(QIODevice::ReadOnly)) {
        ui::messages().error(QStringLiteral("Der Text %1 konnte nicht geöffnet werden.").arg(dateiName));
        return;
    }
    const QByteArray inhalt = datei.readAll();
    ui::readLetterFile(inhalt, *REditText->document());
    FileName = dateiName;
    TitelSetzen();
    REditText->setFocus();
    // Reset only once the content is in place, so the freshly loaded letter counts as unchanged
    // and the save question stays quiet.
    REditText->document()->setModified(false);
    StatusPanels[1]->clear();
    // Refreshes the changed mark and the undo button and menu item for the new document.
    RichEditChange();
    SelectionChange();
}

bool TKARVENTextFormular::SpeicherfrageWeiter()
{
    // Returns true when the caller may go on. An unchanged text never triggers the question.
    if (!REditText->document()->isModified())
        return true;
    const ui::Answer antwort = ui::messages().questionYesNoCancel(
        QStringLiteral("Möchten Sie die Änderungen speichern: %1?").arg(FileName));
    // Yes goes on only when the text was really stored; a cancelled "Speichern
    // unter" keeps the text and the form as Cancel does.
    const bool gespeichert = antwort == ui::Answer::Yes && FileSave();
    // Because of the &&, FileSave runs only on a Yes answer.
    return brief::NachSpeicherfrageWeiter(antwort, gespeichert);
}

void TKARVENTextFormular::FileOpen()
{
    if (!SpeicherfrageWeiter())
        return;
    ui::FileDialogOptions optionen;
    optionen.title = QStringLiteral("Öffnen");
    optionen.filter = brief::kBriefFilter;
    optionen.defaultExtension = QStringLiteral("rtf");
    optionen.initialDirectory = ProgrammVerzeichnis;
    const std::optional<ui::OpenedFile> datei = ui::dialogs().openFileReadOnlyOption(optionen);
    if (!datei)
        return;
    DateiLaden(datei->path);
    // The dialog's read-only choice takes effect after loading; FileNew clears it again.
    REditText->setReadOnly(datei->readOnly);
}

bool TKARVENTextFormular::Speichern(const QString &dateiName)
{
    QSaveFile datei(dateiName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves any earlier file untouched. The checks short-circuit in that
    // order.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(ui::writeRtf(*REditText->document())) < 0 ||
        !datei.commit()) {
        ui::messages().error(QStringLiteral("Der Text %1 konnte nicht gespeichert werden.").arg(dateiName));
        return false;
    }
    // Only a successful save clears the modified flag and the changed mark.
    REditText->document()->setModified(false);
    StatusPanels[1]->clear();
    return true;
}

bool TKARVENTextFormular::FileSave()
{
    if (FileName == brief::kNeuerText)
        return FileSaveAs();
    return Speichern(FileName);
}

bool TKARVENTextFormular::FileSaveAs()
{
    ui::FileDialogOptions optionen;
    optionen.title = QStringLiteral("Speichern unter");
    optionen.filter = brief::kBriefFilter;
    optionen.defaultExtension = QStringLiteral("rtf");
    optionen.initialDirectory = ui::outputFolder();
    // Suggests the current name unless the text was never saved.
    optionen.fileName = FileName == brief::kNeuerText ? QString() : FileName;
    optionen.overwritePrompt = false; // the form asks itself
    const std::optional<QString> name = ui::dialogs().saveFile(optionen);
    if (!name)
        return false;
    // Only Yes overwrites an existing file; No and Cancel both end without saving and return
    // false.
    if (QFileInfo::exists(*name) &&
        ui::messages().questionYesNoCancel(
            QStringLiteral("Text %1 ist schon vorhanden - möchten Sie den vorhandenen Text überschreiben")
                .arg(QFileInfo(*name).absoluteFilePath())) != ui::Answer::Yes)
        return false;
    if (!Speichern(*name))
        return false;
    // The folder is remembered, and FileName and the title change, only after the write succeeded.
    ui::rememberOutputFolder(*name);
    FileName = *name;
    TitelSetzen();
    return true;
}

void TKARVENTextFormular::FilePrint()
{
    QTextDocument *dokument = REditText->document();
    // The lambda prints the document onto whichever paged device the printer service supplies.
    ui::printer().print(
        FileName, [dokument](QPagedPaintDevice &drucker) { dokument->print(&drucker); }, true);
}

void TKARVENTextFormular::FileExit()
{
    close();
}

// ---- form events

void TKARVENTextFormular::FormCreate()
{
    FileName = brief::kNeuerText;
    TitelSetzen();
    QStringList familien = QFontDatabase::families();
    // Family names are sorted case-insensitively before they fill the font box.
    familien.sort(Qt::CaseInsensitive);
    {
        // Blocks the box's signals while it is filled, so loading the list triggers no font-change
        // handling.
        QSignalBlocker ruhig(FontName);
        FontName->addItems(familien);
    }
    VariablenlisteFuellen();
    // Selects the first variable when the list has any entries.
    if (ListBoxVariable->count() > 0)
        ListBoxVariable->setCurrentRow(0);
    REditText->document()->setModified(false);
    SelectionChange();
}

void TKARVENTextFormular::FormShow()
{
    StatuszeileAktualisieren();
    RichEditChange();
    REditText->setFocus();
}

void TKARVENTextFormular::FormCloseQuery(bool &canClose)
{
    // The form may close only if the save question lets it go on.
    canClose = SpeicherfrageWeiter();
}

void TKARVENTextFormular::FormClose(ui::CloseAction &action)
{
    // Hiding instead of destroying keeps the global instance alive for the next
    // TextFormularZeigen.
    action = ui::CloseAction::Hide;
    DatenbankSchliessen(QStringLiteral("Datenbank akt."));
    // Runs after the save question in FormCloseQuery, so unsaved changes are discarded only once
    // the user has allowed it.
    FileNew();
}

void TKARVENTextFormular::FormResize()
{
    RulerResize();
    SelectionChange();
}

void TKARVENTextFormular::RulerResize()
{
    RulerLine->setGeometry(RulerLine->x(), RulerLine->y(), Ruler->contentsRect().width() - 2 * RulerLine->x(),
                           RulerLine->height());
}

void TKARVENTextFormular::resizeEvent(QResizeEvent *event)
{
    ui::FormBase::resizeEvent(event);
    // The base class handles the resize first, then the ruler and the indent markers follow the
    // new width.
    ui::guard(this, [this] { FormResize(); });
}

bool TKARVENTextFormular::event(QEvent *event)
{
    // Status tips go to the form's own status bar and are consumed, so the base class never
    // handles them.
    if (event->type() == QEvent::StatusTip) {
        const QString hint = static_cast<QStatusTipEvent *>(event)->tip();
        ui::guard(this, [this, hint] { ShowHint(hint); });
        return true;
    }
    return ui::FormBase::event(event);
}

void TKARVENTextFormular::ShowHint(const QString &hint)
{
    // An empty tip clears the message instead of showing a blank one.
    if (hint.isEmpty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(hint);
}

void TKARVENTextFormular::ErsteSchritte1Click()
{
    HilfeThema = 2;
    if (THilfeFormular *form = HilfeFormularBereitstellen())
        form->show();
}

// ---- editing

void TKARVENTextFormular::EditUndo()
{
    REditText->undo();
}

void TKARVENTextFormular::EditCut()
{
    QTextCursor cursor = REditText->textCursor();
    // Nothing happens without a selection or in a read-only text.
    if (!cursor.hasSelection() || REditText->isReadOnly())
        return;
    // Copies through EditCopy first, so the cut text keeps its formatting on the clipboard.
    EditCopy();
    cursor.removeSelectedText();
}

void TKARVENTextFormular::EditCopy()
{
    const QTextCursor cursor = REditText->textCursor();
    if (!cursor.hasSelection())
        return;
    // Fonts, bold and alignment go along, as with the keyboard's copy.
    const QTextDocumentFragment auswahl = cursor.selection();
    ui::clipboard().setRichText(auswahl.toPlainText(), auswahl.toHtml());
}

void TKARVENTextFormular::EditPaste()
{
    if (REditText->isReadOnly())
        return;
    // Prefers HTML so that formatting survives a paste, and falls back to plain text when the
    // clipboard holds no HTML.
    const QString html = ui::clipboard().html();
    if (html.isEmpty())
        REditText->insertPlainText(ui::clipboard().text());
    else
        REditText->textCursor().insertFragment(QTextDocumentFragment::fromHtml(html));
}

void TKARVENTextFormular::EditMenuClick()
{
    UpdateMenus();
}

void TKARVENTextFormular::UpdateMenus()
{
    // Cut and copy need both focus in the editor and a selection. Paste needs focus and non-empty
    // plain clipboard text.
    const bool imText = focusWidget() == REditText;
    const bool auswahl = REditText->textCursor().hasSelection();
    EditCutItem->setEnabled(imText && auswahl);
    EditCopyItem->setEnabled(imText && auswahl);
    const bool einfuegbar = imText && !ui::clipboard().text().isEmpty();
    EditPasteItem->setEnabled(einfuegbar);
    PasteButton->setEnabled(einfuegbar);
}

void TKARVENTextFormular::Suchen1Click()
{
    FindDialogText->execute();
}

void TKARVENTextFormular::FindDialogTextFind()
{
    const QTextCursor cursor = REditText->textCursor();
    // Raw text is used so that character offsets line up with document cursor positions.
    const QString text = REditText->document()->toRawText();
    // Passes the start and length of the current selection, so the search step knows where the
    // previous hit lies.
    const std::optional<int> fund =
        brief::Suchschritt(text, FindDialogText->findText(), cursor.selectionStart(),
                           cursor.selectionEnd() - cursor.selectionStart());
    if (!fund) {
        ui::messages().information(QStringLiteral("Der Suchbegriff konnte nicht (mehr) gefunden werden.."));
        return;
    }
    REditText->setFocus();
    // Selects the hit: the anchor sits at the hit's start and the cursor one search-term length
    // after it.
    QTextCursor treffer(REditText->document());
    treffer.setPosition(*fund);
    treffer.setPosition(*fund + int(FindDialogText->findText().size()), QTextCursor::KeepAnchor);
    REditText->setTextCursor(treffer);
}

void TKARVENTextFormular::SelectFont()
{
    const QTextCharFormat aktuell = AktuelleAttribute();
    // Presets the dialog with the effective font, plus either the text's explicit colour or, when
    // it has none, the editor palette's text colour.
    ui::FontChoice vorgabe{wirksameSchrift(aktuell, *REditText->document()),
                           aktuell.hasProperty(QTextFormat::ForegroundBrush)
                               ? aktuell.foreground().color()
                               : REditText->palette().color(QPalette::Text)};
    if (const std::optional<ui::FontChoice> wahl = ui::dialogs().chooseFont(vorgabe)) {
        QTextCharFormat aenderung;
        aenderung.setFontFamilies({wahl->font.family()});
        aenderung.setFontPointSize(wahl->font.pointSizeF());
        aenderung.setFontWeight(wahl->font.weight());
        aenderung.setFontItalic(wahl->font.italic());
        aenderung.setFontUnderline(wahl->font.underline());
        aenderung.setFontStrikeOut(wahl->font.strikeOut());
        // An invalid colour leaves the text colour unchanged.
        if (wahl->color.isValid())
            aenderung.setForeground(wahl->color);
        AttributeAendern(aenderung);
    }
    // Refreshes the controls even when the dialog was cancelled.
    SelectionChange();
    REditText->setFocus();
}

QTextCharFormat TKARVENTextFormular::AktuelleAttribute() const
{
    // With a selection this is the cursor's character format. Without one it is the format that
    // typing will use next.
    return REditText->textCursor().hasSelection() ? REditText->textCursor().charFormat()
                                                  : REditText->currentCharFormat();
}

void TKARVENTextFormular::AttributeAendern(const QTextCharFormat &aenderung)
{
    QTextCursor cursor = REditText->textCursor();
    if (cursor.hasSelection()) {
        // With a selection, only the selected characters change.
        cursor.mergeCharFormat(aenderung);
        return;
    }
    // Without a selection the text's default attributes change, and with them
    // what is typed next.
    QTextDocument &dokument = *REditText->document();
    // The change is laid over the current default font, and every piece of text without its own
    // font settings follows. For example, a change that sets only size 14 keeps the family and
    // raises the size.
    dokument.setDefaultFont(aenderung.font().resolve(dokument.defaultFont()));
    if (aenderung.hasProperty(QTextFormat::ForegroundBrush)) {
        QPalette palette = REditText->palette();
        palette.setColor(QPalette::Text, aenderung.foreground().color());
        REditText->setPalette(palette);
    }
    REditText->mergeCurrentCharFormat(aenderung);
}

void TKARVENTextFormular::AbsatzAendern(const std::function<void(QTextBlockFormat &)> &aenderung)
{
    QTextCursor cursor = REditText->textCursor();
    QTextDocument *dokument = REditText->document();
    // The end block is found before editing starts. The loop covers every block from the
    // selection's start through this one, inclusive; without a selection that is just the cursor's
    // paragraph.
    const QTextBlock ende = dokument->findBlock(cursor.selectionEnd());
    // The edit block lets the paragraph changes undo as one step.
    cursor.beginEditBlock();
    for (QTextBlock block = dokument->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextCursor absatz(block);
        QTextBlockFormat format = block.blockFormat();
        aenderung(format);
        absatz.setBlockFormat(format);
        if (block == ende)
            break;
    }
    cursor.endEditBlock();
}

void TKARVENTextFormular::BoldButtonClick()
{
    // Updating is set while SelectionChange sets the button state, so this handler and the other
    // format handlers do nothing then.
    if (Updating)
        return;
    QTextCharFormat f;
    f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    AttributeAendern(f);
}

void TKARVENTextFormular::ItalicButtonClick()
{
    if (Updating)
        return;
    QTextCharFormat f;
    f.setFontItalic(ItalicButton->isChecked());
    AttributeAendern(f);
}

void TKARVENTextFormular::UnderlineButtonClick()
{
    if (Updating)
        return;
    QTextCharFormat f;
    f.setFontUnderline(UnderlineButton->isChecked());
    AttributeAendern(f);
}

void TKARVENTextFormular::FontSizeChange()
{
    if (Updating)
        return;
    // An empty or half-typed size changes nothing.
    const std::optional<int> groesse = brief::Schriftgroesse(FontSize->text());
    if (!groesse)
        return;
    QTextCharFormat f;
    f.setFontPointSize(*groesse);
    AttributeAendern(f);
}

void TKARVENTextFormular::FontNameChange()
{
    // An empty family name changes nothing.
    if (Updating || FontName->currentText().isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({FontName->currentText()});
    AttributeAendern(f);
}

void TKARVENTextFormular::AlignButtonClick(QAction *button)
{
    if (Updating)
        return;
    const int tag = button->data().toInt();
    // The action's data picks the alignment: 1 is right, 2 is centre and any other value is left.
    // Justify cannot be chosen here.
    const Qt::Alignment ausrichtung = tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    AbsatzAendern([ausrichtung](QTextBlockFormat &f) { f.setAlignment(ausrichtung); });
}

void TKARVENTextFormular::BulletsButtonClick()
{
    if (Updating)
        return;
    QTextCursor cursor = REditText->textCursor();
    // Checked turns the cursor's paragraphs into a disc-bullet list with indent 1.
    if (BulletsButton->isChecked()) {
        QTextListFormat liste;
        liste.setStyle(QTextListFormat::ListDisc);
        liste.setIndent(1);
        cursor.createList(liste);
        return;
    }
    QTextDocument *dokument = REditText->document();
    const QTextBlock ende = dokument->findBlock(cursor.selectionEnd());
    // Unchecked takes each paragraph from the selection's start through its end block out of its
    // list and resets the indent to 0.
    for (QTextBlock block = dokument->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        if (QTextList *liste = block.textList())
            liste->remove(block);
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(0);
        QTextCursor(block).setBlockFormat(format);
        if (block == ende)
            break;
    }
}

void TKARVENTextFormular::RichEditChange()
{
    QTextDocument *dokument = REditText->document();
    // The changed mark shows while the document is modified. Undo is enabled only while the
    // document has an undo step.
    StatusPanels[1]->setText(dokument->isModified() ? QStringLiteral("Geändert") : QString());
    const bool zurueck = dokument->isUndoAvailable();
    UndoButton->setEnabled(zurueck);
    EditUndoItem->setEnabled(zurueck);
}

void TKARVENTextFormular::StatuszeileAktualisieren()
{
    StatusPanels[0]->setText(
        brief::StatusZeile(*REditText->document(), REditText->textCursor().selectionStart()));
}

void TKARVENTextFormular::SelectionChange()
{
    // Saves the previous flag and restores it on both normal exit and an exception, so a nested
    // call cannot clear Updating early for its caller.
    const bool vorher = Updating;
    Updating = true;
    try {
        const QTextCursor cursor = REditText->textCursor();
        const QTextBlockFormat absatz = cursor.blockFormat();
        const brief::MarkenPositionen marken =
            brief::MarkenPlatzieren(ui::indentsOf(absatz), Ruler->contentsRect().width());
        FirstInd->move(marken.ersterEinzug, FirstInd->y());
        LeftInd->move(marken.linkerEinzug, LeftInd->y());
        RightInd->move(marken.rechterEinzug, RightInd->y());

        const QFont schrift = wirksameSchrift(AktuelleAttribute(), *REditText->document());
        BoldButton->setChecked(schrift.bold());
        ItalicButton->setChecked(schrift.italic());
        UnderlineButton->setChecked(schrift.underline());
        BulletsButton->setChecked(cursor.currentList() != nullptr);
        // The size is shown rounded: 10.5 points display as 11.
        FontSize->setText(QString::number(qRound(schrift.pointSizeF())));
        FontName->setCurrentText(schrift.family());
        // Centre wins over right. Justified text leaves the three alignment buttons as they were,
        // and any other alignment shows as left.
        const Qt::Alignment ausrichtung = absatz.alignment() & Qt::AlignHorizontal_Mask;
        if (ausrichtung & Qt::AlignHCenter)
            CenterAlign->setChecked(true);
        else if (ausrichtung & Qt::AlignRight)
            RightAlign->setChecked(true);
        else if (!(ausrichtung & Qt::AlignJustify))
            LeftAlign->setChecked(true);

        StatuszeileAktualisieren();
        const bool auswahl = cursor.hasSelection();
        // Here copy and cut depend only on a selection; UpdateMenus also checks focus when the
        // menu opens.
        CopyButton->setEnabled(auswahl);
        EditCopyItem->setEnabled(auswahl);
        CutButton->setEnabled(auswahl);
        EditCutItem->setEnabled(auswahl);
    } catch (...) {
        Updating = vorher;
        throw;
    }
    Updating = vorher;
}

// ---- ruler

void TKARVENTextFormular::RulerItemMouseDown(QLabel *marke, int mausX)
{
    // The offset of half the label width centres the marker under the mouse. For example, a marker
    // 10 wide pressed at x 100 moves to x 95.
    DragOffset = marke->width() / 2;
    marke->move(mausX - DragOffset, marke->y());
    Dragging = true;
}

void TKARVENTextFormular::RulerItemMouseMove(QLabel *marke, int mausX)
{
    // Moves follow the mouse only after a press on a marker.
    if (Dragging)
        marke->move(mausX - DragOffset, marke->y());
}

void TKARVENTextFormular::FirstIndMouseUp()
{
    Dragging = false;
    // The first-line indent comes from the marker position less the drag offset.
    const int erster = brief::ErsterEinzugAusMarke(FirstInd->x(), DragOffset);
    AbsatzAendern([erster](QTextBlockFormat &f) {
        ui::ParagraphIndents einzuege = ui::indentsOf(f);
        einzuege.first = erster;
        ui::setIndents(f, einzuege);
    });
    // The left marker jumps to the first marker's position and is applied too, so that each
    // paragraph's left indent is recomputed from its new first-line indent.
    LeftInd->move(FirstInd->x(), LeftInd->y());
    LeftIndMouseUp();
}

void TKARVENTextFormular::LeftIndMouseUp()
{
    Dragging = false;
    const int links = LeftInd->x();
    const int versatz = DragOffset;
    AbsatzAendern([links, versatz](QTextBlockFormat &f) {
        ui::ParagraphIndents einzuege = ui::indentsOf(f);
        // Each paragraph's own first-line indent goes into the calculation, so paragraphs with
        // different first indents can receive different left indents.
        einzuege.left = brief::LinkerEinzugAusMarke(links, versatz, int(einzuege.first));
        ui::setIndents(f, einzuege);
    });
    SelectionChange();
}

void TKARVENTextFormular::RightIndMouseUp()
{
    Dragging = false;
    // The right indent is measured against the ruler's current width.
    const int rechts = brief::RechterEinzugAusMarke(RightInd->x(), DragOffset, Ruler->contentsRect().width());
    AbsatzAendern([rechts](QTextBlockFormat &f) {
        ui::ParagraphIndents einzuege = ui::indentsOf(f);
        einzuege.right = rechts;
        ui::setIndents(f, einzuege);
    });
    SelectionChange();
}

bool TKARVENTextFormular::eventFilter(QObject *watched, QEvent *event)
{
    auto *marke = qobject_cast<QLabel *>(watched);
    // Only the three indent markers are handled; every other object and event passes to the base
    // class.
    if (marke && (marke == FirstInd || marke == LeftInd || marke == RightInd)) {
        const auto typ = event->type();
        if (typ == QEvent::MouseButtonPress || typ == QEvent::MouseMove ||
            typ == QEvent::MouseButtonRelease) {
            // The mouse position is mapped into the marker's parent, the same coordinates that
            // move() uses.
            const int x = marke->mapToParent(static_cast<QMouseEvent *>(event)->position().toPoint()).x();
            ui::guard(this, [this, marke, typ, x] {
                if (typ == QEvent::MouseButtonPress)
                    RulerItemMouseDown(marke, x);
                else if (typ == QEvent::MouseMove)
                    RulerItemMouseMove(marke, x);
                else if (marke == FirstInd)
                    FirstIndMouseUp();
                else if (marke == LeftInd)
                    LeftIndMouseUp();
                else
                    RightIndMouseUp();
            });
            // Consumes press, move and release so the label never handles them itself. Each
            // release goes to the handler for the marker it happened on.
            return true;
        }
    }
    return ui::FormBase::eventFilter(watched, event);
}

} // namespace fleet
