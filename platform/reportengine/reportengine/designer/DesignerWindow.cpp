/*
 * Main window of the layout designer. It wraps a DesignerDocument built from the session's project
 * and shows it on a canvas with rulers, beside a preview tab and docks for properties and names.
 * Every command is registered in actions_ under its id, so updateCommands can enable or disable it
 * by id and keep the caller's prohibited ids switched off. Edits go through the document, whose
 * undo stack signals refresh the commands and the caption. Dialogs work on copies that are written
 * back as one replacement. Saving checks the formulas, writes through the session's store and
 * reports the file name to the caller. Closing asks about unsaved changes and emits finished once.
 */
#include "reportengine/designer/DesignerWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "reportengine/api/EngineTypes.h"
#include "reportengine/designer/ColumnEditor.h"
#include "reportengine/designer/DesignRules.h"
#include "reportengine/designer/DesignerCanvas.h"
#include "reportengine/designer/DesignerDocument.h"
#include "reportengine/designer/DesignerPreview.h"
#include "reportengine/designer/ExpressionCheck.h"
#include "reportengine/designer/ExpressionEditor.h"
#include "reportengine/designer/FilterAndSumsDialog.h"
#include "reportengine/designer/NameBrowser.h"
#include "reportengine/designer/PageSetupDialog.h"
#include "reportengine/designer/ParagraphEditor.h"
#include "reportengine/designer/PropertyPanel.h"
#include "reportengine/designer/Ruler.h"
#include "reportengine/designer/TableEditor.h"
#include "reportengine/model/ProjectStore.h"
#include "ui/Clipboard.h"

namespace tb {

namespace {

// Where a new object of the type goes: the top left of the printable area, in a useful size.
QRectF placeFor(const Project &project, PageObject::Type type)
{
    // Every type except a table starts 10 mm in from the printable area's top left. A table fills
    // the whole area. For example, an area starting at (20, 15) puts a new text at (30, 25) with a
    // size of 60 × 8.
    const QRectF area = designer::printableAreaMm(project.page);
    const QPointF at = area.topLeft() + QPointF(10, 10);
    switch (type) {
    case PageObject::Type::Text:
        return QRectF(at, QSizeF(60, 8));
    case PageObject::Type::Line:
        return QRectF(at, QSizeF(60, 0));
    case PageObject::Type::Rect:
        return QRectF(at, QSizeF(40, 20));
    case PageObject::Type::Image:
        return QRectF(at, QSizeF(40, 30));
    case PageObject::Type::Table:
        return area;
    }
    // Reached only by a type the switch does not list.
    return QRectF(at, QSizeF(40, 10));
}

} // namespace

// The document gets its own copy of session.project. session_.project is brought up to date only
// when saving succeeds.
DesignerWindow::DesignerWindow(DesignerSession &session, DesignerPrompts &prompts, QWidget *parent)
    : QMainWindow(parent, Qt::Window), session_(session), prompts_(prompts),
      document_(new DesignerDocument(session.project, this))
{
    setWindowTitle(session.caption);
    // Closing only hides the window, because whoever created it deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    document_->setLockedNames(session.settings.lockedObjects);
    // These ids are checked in updateCommands, in save and in the Extras menu.
    for (int id : session.settings.prohibitedActions)
        prohibited_.insert(id);
    tabs_ = new QTabWidget(this);
    canvas_ = new DesignerCanvas(*document_, session.file, tabs_);
    preview_ = new DesignerPreview(tabs_);
    // Rulers in the caller's unit around the canvas.
    auto *layoutPage = new QWidget(tabs_);
    auto *grid = new QGridLayout(layoutPage);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The rulers draw in the caller's unit and are repainted on every viewChanged of the canvas.
    auto *top = new Ruler(Qt::Horizontal, session.settings.unit, canvas_, layoutPage);
    auto *left = new Ruler(Qt::Vertical, session.settings.unit, canvas_, layoutPage);
    grid->addWidget(top, 0, 1);
    grid->addWidget(left, 1, 0);
    grid->addWidget(canvas_, 1, 1);
    connect(canvas_, &DesignerCanvas::viewChanged, top, qOverload<>(&QWidget::update));
    connect(canvas_, &DesignerCanvas::viewChanged, left, qOverload<>(&QWidget::update));
    tabs_->addTab(layoutPage, QStringLiteral("Layout"));
    tabs_->addTab(preview_, QStringLiteral("Vorschau"));
    setCentralWidget(tabs_);
    // The preview is rebuilt each time its tab becomes current, so it always shows the document as
    // it stands.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tabs_->widget(tab) == preview_)
            showPreview();
    });
    properties_ = new PropertyPanel(*document_, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(properties_);
    scroll->setWidgetResizable(true);
    // The dock stays at least as wide as the panel's preferred width plus 24.
    scroll->setMinimumWidth(properties_->sizeHint().width() + 24);
    auto *dock = new QDockWidget(QStringLiteral("Eigenschaften"), this);
    dock->setObjectName(QStringLiteral("Eigenschaften"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(scroll);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    names_ = new NameBrowser(session.settings, session.raise, this);
    auto *namesDock = new QDockWidget(QStringLiteral("Namen"), this);
    namesDock->setObjectName(QStringLiteral("Namen"));
    namesDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    namesDock->setWidget(names_);
    addDockWidget(Qt::RightDockWidgetArea, namesDock);
    // The property dock starts 340 wide.
    resizeDocks({dock}, {340}, Qt::Horizontal);
    connect(names_, &NameBrowser::nameChosen, this, &DesignerWindow::insertName);
    // A chosen name goes into the expression field that last had the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        auto *edit = qobject_cast<QLineEdit *>(now);
        // Only line edits marked with the "expression" property inside this window become the
        // target. Focus that moves anywhere else keeps the last target.
        if (edit && edit->property("expression").toBool() && isAncestorOf(edit))
            expressionTarget_ = edit;
    });
    // The property panel checks and edits formulas with this window's tools, which use the session
    // settings and the current project.
    properties_->setExpressionTools([this](const QString &source) { return checkExpression(source); },
                                    [this](QString &source) { return editExpression(source); });
    buildMenus();

    connect(canvas_, &DesignerCanvas::selectionChanged, this, [this] {
        const QList<int> selected = canvas_->selectedIndexes();
        // The panel shows an object only when exactly one is selected, and otherwise gets -1.
        properties_->showObject(selected.size() == 1 ? selected.front() : -1);
        updateCommands();
    });
    // Refusals from the canvas and the panel go to the status bar for 5 seconds. Refusals from
    // this window's own commands open an error box through refused().
    connect(canvas_, &DesignerCanvas::refused, this,
            [this](const QString &reason) { statusBar()->showMessage(reason, 5000); });
    connect(properties_, &PropertyPanel::refused, this,
            [this](const QString &reason) { statusBar()->showMessage(reason, 5000); });
    // Activating a text opens the paragraph editor, and activating a table opens the table editor.
    // Other types do nothing.
    connect(canvas_, &DesignerCanvas::objectActivated, this, [this](int index) {
        const auto type = document_->object(index).type;
        if (type == PageObject::Type::Text)
            editParagraphs(index);
        else if (type == PageObject::Type::Table)
            editTable(index);
    });
    connect(properties_, &PropertyPanel::paragraphsRequested, this, &DesignerWindow::editParagraphs);
    connect(properties_, &PropertyPanel::columnsRequested, this, &DesignerWindow::editColumns);
    buildExtras();
    // Undo, redo and the " *" in the caption follow every change of the undo stack.
    connect(&document_->undoStack(), &QUndoStack::cleanChanged, this, [this] { updateCommands(); });
    connect(&document_->undoStack(), &QUndoStack::indexChanged, this, [this] { updateCommands(); });
    // A new project counts as changed until it is written once.
    if (session.isNew)
        statusBar()->showMessage(QStringLiteral("Neues Projekt"));
    resize(1200, 820);
    updateCommands();
}

DesignerWindow::~DesignerWindow()
{
    // The document and the widgets go after this object's members: they may tell no one.
    document_->undoStack().disconnect(this);
    // Without this, focus changes while child widgets are being destroyed could still reach the
    // focusChanged lambda after this class's part is gone.
    qApp->disconnect(this);
}

// Returns nullptr for an id that was never registered.
QAction *DesignerWindow::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// A later command with the same id replaces the earlier one in actions_, though both stay in their
// menus.
QAction *DesignerWindow::addCommand(QMenu *menu, int id, const QString &text, const QKeySequence &shortcut,
                                    const std::function<void()> &run)
{
    auto *a = menu->addAction(text);
    a->setShortcut(shortcut);
    a->setData(id);
    connect(a, &QAction::triggered, this, [run] { run(); });
    actions_[id] = a;
    return a;
}

void DesignerWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    addCommand(file, action::FileSave, QStringLiteral("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S),
               [this] { save(); });
    file->addSeparator();
    addCommand(file, action::FileClose, QStringLiteral("S&chließen"), QKeySequence(),
               [this] { requestClose(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    addCommand(edit, action::EditUndo, QStringLiteral("&Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z),
               [this] { document_->undoStack().undo(); });
    addCommand(edit, action::EditRedo, QStringLiteral("&Wiederholen"), QKeySequence(Qt::CTRL | Qt::Key_Y),
               [this] { document_->undoStack().redo(); });
    edit->addSeparator();
    addCommand(edit, action::EditCut, QStringLiteral("&Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X),
               [this] { cutSelection(); });
    addCommand(edit, action::EditCopy, QStringLiteral("&Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
               [this] { copySelection(); });
    addCommand(edit, action::EditPaste, QStringLiteral("E&infügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
               [this] { paste(); });
    // The canvas handles the Delete key itself; the menu item stays without a shortcut.
    addCommand(edit, action::EditDelete, QStringLiteral("&Löschen"), QKeySequence(),
               [this] { canvas_->deleteSelection(); });
    edit->addSeparator();
    addCommand(edit, action::EditParagraphs, QStringLiteral("Absä&tze…"), QKeySequence(), [this] {
        // These three commands act only on a single selection. The edit methods also check the
        // index and the lock themselves.
        const QList<int> s = canvas_->selectedIndexes();
        if (s.size() == 1)
            editParagraphs(s.front());
    });
    addCommand(edit, action::EditColumns, QStringLiteral("S&palten…"), QKeySequence(), [this] {
        const QList<int> s = canvas_->selectedIndexes();
        if (s.size() == 1)
            editColumns(s.front());
    });
    addCommand(edit, action::EditTable, QStringLiteral("&Tabelle…"), QKeySequence(), [this] {
        const QList<int> s = canvas_->selectedIndexes();
        if (s.size() == 1)
            editTable(s.front());
    });

    QMenu *objects = menuBar()->addMenu(QStringLiteral("&Objekte"));
    QToolBar *palette = addToolBar(QStringLiteral("Objekte"));
    palette->setObjectName(QStringLiteral("Objekte"));
    addToolBar(Qt::LeftToolBarArea, palette);
    palette->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<int, PageObject::Type> kinds[] = {{action::InsertText, PageObject::Type::Text},
                                                      {action::InsertLine, PageObject::Type::Line},
                                                      {action::InsertRect, PageObject::Type::Rect},
                                                      {action::InsertImage, PageObject::Type::Image},
                                                      {action::InsertTable, PageObject::Type::Table}};
    for (const auto &[id, type] : kinds) {
        // A copy of the binding, because the lambda needs a plain variable to capture.
        const auto t = type;
        QAction *a = addCommand(objects, id, designer::typeCaption(type), QKeySequence(),
                                [this, t] { insertObject(t); });
        palette->addAction(a);
    }
    // The table command is only hidden, so action(InsertTable) still finds it for non-list
    // projects.
    if (document_->project().kind != ProjectKind::List)
        action(action::InsertTable)->setVisible(false);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    addCommand(view, action::ViewZoomIn, QStringLiteral("Ver&größern"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
               [this] { canvas_->zoomIn(); });
    addCommand(view, action::ViewZoomOut, QStringLiteral("Ver&kleinern"),
               QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { canvas_->zoomOut(); });
    addCommand(view, action::ViewWholePage, QStringLiteral("&Ganze Seite"), QKeySequence(),
               [this] { canvas_->showWholePage(); });
    addCommand(view, action::ViewPageWidth, QStringLiteral("Seiten&breite"), QKeySequence(),
               [this] { canvas_->showPageWidth(); });
    view->addSeparator();
    addCommand(view, action::ViewPreview, QStringLiteral("&Vorschau"), QKeySequence(Qt::Key_F5), [this] {
        tabs_->setCurrentWidget(preview_);
        showPreview();
    });

    QMenu *project = menuBar()->addMenu(QStringLiteral("&Projekt"));
    addCommand(project, action::ProjectPageSetup, QStringLiteral("&Seite einrichten…"), QKeySequence(),
               [this] { editPageSetup(); });
    QAction *filter = addCommand(project, action::ProjectFilterAndSums, QStringLiteral("&Filter und Summen…"),
                                 QKeySequence(), [this] { editFilterAndSums(); });
    // Filter and sums exist only for list projects.
    filter->setVisible(document_->project().kind == ProjectKind::List);
}

void DesignerWindow::updateCommands()
{
    const QList<int> selected = canvas_->selectedIndexes();
    bool anyLocked = false;
    // One locked object in the selection is enough to disable cut, delete and the single-object
    // editors. Copy stays available.
    for (int index : selected)
        anyLocked = anyLocked || document_->isLocked(index);
    const auto set = [this](int id, bool enabled) {
        if (QAction *a = action(id))
            a->setEnabled(enabled);
    };
    set(action::EditUndo, document_->undoStack().canUndo());
    set(action::EditRedo, document_->undoStack().canRedo());
    set(action::EditCut, !selected.isEmpty() && !anyLocked);
    set(action::EditCopy, !selected.isEmpty());
    set(action::EditDelete, !selected.isEmpty() && !anyLocked);
    // The object lookups below run only when single holds, so an empty selection never reaches
    // selected.front().
    const bool single = selected.size() == 1 && !anyLocked;
    set(action::EditParagraphs, single && document_->object(selected.front()).type == PageObject::Type::Text);
    set(action::EditColumns, single && document_->object(selected.front()).type == PageObject::Type::Table);
    set(action::EditTable, single && document_->object(selected.front()).type == PageObject::Type::Table);
    // What the caller prohibited for this run stays off.
    for (int id : prohibited_)
        set(id, false);
    // A modified or new project gets " *" on its caption, so "Rechnung" becomes "Rechnung *".
    QString caption = session_.caption;
    if (document_->isModified() || session_.isNew)
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
}

QString DesignerWindow::projectName() const
{
    return QFileInfo(session_.file).fileName();
}

void DesignerWindow::refused(const QString &reason)
{
    prompts_.error(this, reason);
}

int DesignerWindow::insertObject(PageObject::Type type)
{
    const Project &project = document_->project();
    QString reason;
    if (!designer::canInsert(project, type, &reason)) {
        refused(reason);
        return -1;
    }
    const int index =
        document_->insertObject(designer::newObject(project, type, placeFor(project, type)), &reason);
    if (index < 0) {
        refused(reason);
        return -1;
    }
    canvas_->select({index});
    canvas_->setFocus();
    return index;
}

bool DesignerWindow::save()
{
    if (prohibited_.count(action::FileSave))
        return false;
    const QStringList faults = designer::faultyExpressions(document_->project(), session_.settings);
    if (!faults.isEmpty()) {
        prompts_.error(this,
                       QStringLiteral("Das Projekt \"%1\" wird nicht gespeichert, solange Formeln fehlerhaft "
                                      "sind:\n%2")
                           .arg(session_.file, faults.mid(0, 5).join(QLatin1Char('\n'))));
        return false;
    }
    QString error;
    // A missing store counts as a failed save, and the message then carries an empty error text.
    if (!session_.store || !session_.store->save(session_.file, document_->project(), &error)) {
        prompts_.error(this, QStringLiteral("Das Projekt \"%1\" konnte nicht gespeichert werden:\n%2")
                                 .arg(session_.file, error));
        return false;
    }
    // Marking the stack clean and clearing isNew together remove the " *" once updateCommands
    // runs.
    document_->markSaved();
    session_.isNew = false;
    session_.project = document_->project();
    if (session_.raise) {
        const QString file = session_.file;
        // The caller receives a pointer to a local copy of the file name, which is valid only
        // during this call.
        session_.raise(msg::SaveFileName, reinterpret_cast<intptr_t>(&file));
    }
    statusBar()->showMessage(QStringLiteral("Gespeichert: %1").arg(session_.file), 5000);
    updateCommands();
    return true;
}

bool DesignerWindow::requestClose()
{
    if (finished_)
        return true;
    if (document_->isModified() || session_.isNew) {
        switch (prompts_.askSave(this, QStringLiteral("Änderungen an %1 speichern?").arg(projectName()))) {
        case DesignerPrompts::Answer::Yes:
            if (!save())
                return false;
            break;
        case DesignerPrompts::Answer::No:
            break;
        case DesignerPrompts::Answer::Cancel:
            return false;
        }
    }
    finished_ = true;
    // The window is only hidden and finished is emitted. Deleting it is left to the owner.
    hide();
    emit finished();
    return true;
}

void DesignerWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The page is fitted to the width only on the first show, so later shows keep the user's zoom.
    if (!shown_) {
        shown_ = true;
        canvas_->showPageWidth();
    }
}

void DesignerWindow::closeEvent(QCloseEvent *event)
{
    // The title bar's close button goes through the same question as the menu command.
    if (finished_ || requestClose())
        event->accept();
    else
        event->ignore();
}

void DesignerWindow::copySelection()
{
    const QList<int> selected = canvas_->selectedIndexes();
    // An empty selection leaves the clipboard untouched.
    if (!selected.isEmpty())
        ui::clipboard().setText(document_->objectsJson(selected));
}

void DesignerWindow::cutSelection()
{
    const QList<int> selected = canvas_->selectedIndexes();
    if (selected.isEmpty())
        return;
    // The JSON is built before the delete, while the indexes still name the objects. The clipboard
    // is filled only if the delete went through.
    const QString json = document_->objectsJson(selected);
    if (canvas_->deleteSelection())
        ui::clipboard().setText(json);
}

void DesignerWindow::paste()
{
    QString reason;
    // An empty result is treated as a refusal, and the document's reason is shown.
    const QList<int> added = document_->pasteJson(ui::clipboard().text(), &reason);
    if (added.isEmpty()) {
        refused(reason);
        return;
    }
    canvas_->select(added);
}

void DesignerWindow::applyParagraphs(int index, const std::vector<Paragraph> &paragraphs)
{
    // The object is copied, one part of it is changed, and the whole object is replaced as one
    // undo step.
    PageObject object = document_->object(index);
    object.paragraphs = paragraphs;
    QString reason;
    if (!document_->replaceObject(index, object, QStringLiteral("Absätze ändern"), &reason))
        refused(reason);
}

// Used by both the column editor and the table editor, which both hand back a TableDef.
void DesignerWindow::applyColumns(int index, const TableDef &table)
{
    PageObject object = document_->object(index);
    object.table = table;
    QString reason;
    if (!document_->replaceObject(index, object, QStringLiteral("Spalten ändern"), &reason))
        refused(reason);
}

void DesignerWindow::applyPageSetup(const PageSetup &page, const FontSpec &font)
{
    // The viewport is repainted so the canvas shows the new page at once.
    document_->setPage(page, font);
    canvas_->viewport()->update();
}

void DesignerWindow::editParagraphs(int index)
{
    // An index out of range or a locked object returns silently.
    if (index < 0 || index >= document_->objectCount() || document_->isLocked(index))
        return;
    const PageObject &object = document_->object(index);
    ParagraphEditor editor(object.paragraphs, object.font.over(document_->project().font), this);
    editor.setExpressionTools([this](const QString &source) { return checkExpression(source); },
                              [this](QString &source) { return editExpression(source); });
    if (editor.exec() == QDialog::Accepted)
        applyParagraphs(index, editor.paragraphs());
}

void DesignerWindow::editColumns(int index)
{
    if (index < 0 || index >= document_->objectCount() || document_->isLocked(index))
        return;
    ColumnEditor editor(document_->object(index).table, this);
    if (editor.exec() == QDialog::Accepted)
        applyColumns(index, editor.table());
}

void DesignerWindow::editTable(int index)
{
    if (index < 0 || index >= document_->objectCount() || document_->isLocked(index))
        return;
    // The table editor is told whether several row definitions are allowed.
    TableEditor editor(
        document_->object(index).table, session_.settings.multipleRowDefinitions,
        [this](const QString &source) { return checkExpression(source); },
        [this](QString &source) { return editExpression(source); }, this);
    if (editor.exec() == QDialog::Accepted)
        applyColumns(index, editor.table());
}

void DesignerWindow::editFilterAndSums()
{
    FilterAndSumsDialog dialog(
        document_->project().filter, document_->project().sums,
        [this](const QString &source) { return checkExpression(source); },
        [this](QString &source) { return editExpression(source); }, this);
    if (dialog.exec() == QDialog::Accepted)
        applyFilterAndSums(dialog.filter(), dialog.sums());
}

void DesignerWindow::applyFilterAndSums(const QString &filter, const std::vector<SumDef> &sums)
{
    // The project is copied, filter and sums are set, and the copy replaces the project as one
    // undo step.
    Project project = document_->project();
    project.filter = filter;
    project.sums = sums;
    document_->replaceProject(project, QStringLiteral("Filter und Summen ändern"));
}

QString DesignerWindow::checkExpression(const QString &source) const
{
    const auto check =
        designer::checkExpression(source, session_.settings, document_->project(), session_.file);
    // An empty string means the formula was accepted.
    return check.accepted ? QString() : check.error;
}

bool DesignerWindow::editExpression(QString &source)
{
    ExpressionEditor editor(source, session_.settings, document_->project(), session_.file, session_.raise,
                            this);
    // source changes only when the editor is accepted.
    if (editor.exec() != QDialog::Accepted)
        return false;
    source = editor.source();
    return true;
}

void DesignerWindow::insertName(const QString &text)
{
    // Does nothing until some expression field has had the focus.
    if (!expressionTarget_)
        return;
    expressionTarget_->insert(text);
    expressionTarget_->setFocus();
}

void DesignerWindow::showPreview()
{
    // Lays out the current project with the sample values each time it is called.
    preview_->showPages(designer::previewPages(document_->project(), session_.file, session_.settings));
}

// Shortcut of an added action: the low 12 bits a key code (letters, digits, F1-F12), 0x10000 Ctrl,
// 0x20000 Shift, 0x40000 Alt.
static QKeySequence actionShortcut(int flags)
{
    const int code = flags & 0xFFF;
    int key = 0;
    // Codes outside letters, digits and F1–F12 give an empty sequence, whatever modifiers are set.
    // For example, 0x10053 is 'S' with Ctrl, so Ctrl+S. 0x20071 is F2 with Shift.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        key = code;
    else if (code >= 0x70 && code <= 0x7B)
        key = Qt::Key_F1 + (code - 0x70);
    if (key == 0)
        return QKeySequence();
    int modifiers = 0;
    if (flags & 0x10000)
        modifiers |= Qt::CTRL;
    if (flags & 0x20000)
        modifiers |= Qt::SHIFT;
    if (flags & 0x40000)
        modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

void DesignerWindow::buildExtras()
{
    // Without added actions there is no Extras menu.
    if (session_.settings.actions.empty())
        return;
    extras_ = menuBar()->addMenu(QStringLiteral("E&xtras"));
    for (const DesignerAction &added : session_.settings.actions) {
        QAction *a = extras_->addAction(added.menuText);
        a->setShortcut(actionShortcut(added.flags));
        a->setToolTip(added.tooltip);
        a->setStatusTip(added.statusText);
        a->setData(added.id);
        const int id = added.id;
        // Choosing an added action only raises SelectMenu with its id. The caller does the work.
        connect(a, &QAction::triggered, this, [this, id] {
            if (session_.raise)
                session_.raise(msg::SelectMenu, id);
        });
        // Registering the action under its id lets updateCommands switch it off when it is
        // prohibited.
        actions_[id] = a;
    }
    // Before the menu shows, the caller says per action whether it is available (2 = not).
    connect(extras_, &QMenu::aboutToShow, this, [this] {
        for (QAction *a : extras_->actions()) {
            const int id = a->data().toInt();
            // The id goes in the upper bits, so id 3 is sent as 0x30000. Without a callback the
            // state is 0, and the action is enabled unless prohibited.
            const intptr_t state = session_.raise ? session_.raise(msg::MenuState, intptr_t(id) << 16) : 0;
            a->setEnabled(state != 2 && !prohibited_.count(id));
        }
    });
}

void DesignerWindow::editPageSetup()
{
    PageSetupDialog dialog(document_->project().page, document_->project().font, this);
    // The page and the font are applied only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(dialog.page(), dialog.font());
}

} // namespace tb
