/*
 * Builds and lays out the single-record view. For each shown field of the source's data set it
 * makes a label and a data-aware control chosen by the field's type, binds the control to the
 * view's source and places everything with the srv layout functions. BuildControls makes the
 * controls and layoutControls places them; Rebuild measures reference sizes, builds only when no
 * controls exist, lays out and restores focus. Rebuilds asked for after a resize, a layout menu
 * choice or a rebinding are queued and run only after Ready is set and while no rebuild is
 * running. The extender's hooks may replace the control class, set up each control and resize it.
 */
#include "navigation/ansichten/SingleRecViewForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include "dbe/Field.h"
#include "navigation/daten/DataSetHelpers.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/leiste/DBVNavigator.h"
#include "ui/Connect.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBImage.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBMemo.h"

namespace nav {

namespace {

// Controls that have the property are bound through it; the others go through the extender's
// hooks.
bool hasProperty(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

// The data-aware classes are tested before the generic line edit, combo box and label, so a class
// that matches both is classed by the specific test. Any other widget counts as None.
srv::ControlKind kindOfControl(const QWidget *control)
{
    if (qobject_cast<const ui::DBMemo *>(control))
        return srv::ControlKind::Memo;
    if (qobject_cast<const ui::DBImage *>(control))
        return srv::ControlKind::Image;
    if (qobject_cast<const ui::DBCheckBox *>(control))
        return srv::ControlKind::CheckBox;
    if (qobject_cast<const ui::DBLookupComboBox *>(control))
        return srv::ControlKind::LookupCombo;
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control) ||
        qobject_cast<const QLabel *>(control))
        return srv::ControlKind::Edit;
    return srv::ControlKind::None;
}

// srlVertLeftRight, and any value outside the enum, falls through to VertLeftRight.
srv::Layout layoutOf(TSingleRecLayout layout)
{
    switch (layout) {
    case TSingleRecLayout::srlHoriz:
        return srv::Layout::Across;
    case TSingleRecLayout::srlVertTop:
        return srv::Layout::VertTop;
    case TSingleRecLayout::srlVertLeftLeft:
        return srv::Layout::VertLeftLeft;
    case TSingleRecLayout::srlVertLeftRight:
        break;
    }
    return srv::Layout::VertLeftRight;
}

// The default size of a control of the given class, as placed on the view.
template <class Control> QSize referenceSize(QWidget *parent)
{
    // The probe is hidden before it gets a parent so it never appears. It is polished so that the
    // parent's style and font enter its size hint, then deleted right after.
    auto *probe = new Control;
    probe->hide();
    probe->setParent(parent);
    probe->ensurePolished();
    const QSize size = probe->sizeHint();
    delete probe;
    return size;
}

} // namespace

TSingleRecViewForm::TSingleRecViewForm(QWidget *owner, const TFormEventRec &options, TTableDefs *tableDefs)
    : NavViewForm({"SingleRecViewForm", "SRSource", "SRDBVexarion", "ORStatusPanel", "SRNav"}, sfSingleRecord,
                  options.UserButton, owner, tableDefs),
      Options(options)
{
    setWindowTitle(QStringLiteral("Einzeldatensatzansicht"));
    // These members alias the parts the base class built and owns.
    SRSource = Source();
    SRDBVexarion = Extender();
    SRNav = Navigator();
    ORStatusPanel = StatusPanel();
    ScrollBox = ui::make<QScrollArea>(this, "ScrollBox", this);
    // The scroll area does not resize the content. Rebuild sizes it to the client width and the
    // content height, and with the horizontal bar off the view only scrolls vertically.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollContent = ui::make<QWidget>(this, "ScrollContent", this);
    ScrollBox->setWidget(ScrollContent);
    Body()->addWidget(ScrollBox);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    piHoriz = PopupMenu1->addAction(QStringLiteral("Felder nebeneinander"));
    QMenu *vertical = PopupMenu1->addMenu(QStringLiteral("Felder untereinander"));
    piVert = vertical->menuAction();
    piVertTop = vertical->addAction(QStringLiteral("Beschriftung oben"));
    piVertLeftLeft = vertical->addAction(QStringLiteral("Beschriftung links (linksbündig)"));
    piVertLeftRight = vertical->addAction(QStringLiteral("Beschriftung links (rechtsbündig)"));
    // Only the four leaf items can be checked; piVert is just the submenu's action. Each item
    // hands itself to LayoutItemClick.
    for (QAction *item : {piHoriz, piVertTop, piVertLeftLeft, piVertLeftRight}) {
        item->setCheckable(true);
        ui::on(item, &QAction::triggered, this, [this, item] { LayoutItemClick(item); });
    }
    LayoutItem = itemOfLayout(Options.Layout);
    LayoutItem->setChecked(true);
    // A right-click on the viewport or on the content opens the layout menu at that point, mapped
    // to screen coordinates.
    for (QWidget *w : {static_cast<QWidget *>(ScrollBox->viewport()), ScrollContent}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        ui::on(w, &QWidget::customContextMenuRequested, this,
               [this, w](const QPoint &at) { PopupMenu1->popup(w->mapToGlobal(at)); });
    }
    ui::on(this, &ui::FormBase::formShow, this, &TSingleRecViewForm::formShow);
    resize(520, 420);
}

TSingleRecViewForm::~TSingleRecViewForm()
{
    // Deletes labels and controls and frees the lookup sources before the base class is destroyed.
    DropControls();
}

// Has the same fall-through as layoutOf, so any other value checks piVertLeftRight.
QAction *TSingleRecViewForm::itemOfLayout(TSingleRecLayout layout) const
{
    switch (layout) {
    case TSingleRecLayout::srlHoriz:
        return piHoriz;
    case TSingleRecLayout::srlVertTop:
        return piVertTop;
    case TSingleRecLayout::srlVertLeftLeft:
        return piVertLeftLeft;
    case TSingleRecLayout::srlVertLeftRight:
        break;
    }
    return piVertLeftRight;
}

// Escape is refused while the data set is in edit or insert state; otherwise the base class
// decides.
bool TSingleRecViewForm::EscapeAllowed() const
{
    const dbe::TDataSet *ds = SRSource->DataSet();
    const bool editing =
        ds && (ds->State() == dbe::TDataSetState::dsEdit || ds->State() == dbe::TDataSetState::dsInsert);
    return !editing && NavViewForm::EscapeAllowed();
}

// LastWidth starts at the shown width, so a later resize only rebuilds when the width differs.
// Ready is set only in the queued call, so until then resizeEvent and postRebuild do nothing.
void TSingleRecViewForm::formShow()
{
    LastWidth = width();
    Rebuild();
    SRDBVexarion->CheckPossibilities();
    SRDBVexarion->ShowStatus(SRSource);
    QMetaObject::invokeMethod(
        this,
        [this] {
            ui::guard(this, [this] {
                Ready = true;
                // TableDefs() is null once ForgetTableDefs ran, so the host message is cleared
                // only while the definitions remain.
                if (TableDefs() && TableDefs()->Host())
                    TableDefs()->Host()->ClearMessage();
            });
        },
        Qt::QueuedConnection);
}

// Queued so the rebuild runs after the current event. The check happens when the call runs, so it
// is dropped if the view is not Ready yet or a rebuild is still in progress.
void TSingleRecViewForm::postRebuild()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (Ready && !Rebuilding)
                ui::guard(this, [this] { Rebuild(); });
        },
        Qt::QueuedConnection);
}

void TSingleRecViewForm::resizeEvent(QResizeEvent *event)
{
    NavViewForm::resizeEvent(event);
    // Only a change of width counts. Going from 520×420 to 520×600 does nothing, while 600×420
    // queues a rebuild, provided RebuildOnResize is set.
    if (!Ready || Resizing || Rebuilding || !Options.RebuildOnResize || width() == LastWidth)
        return;
    Resizing = true;
    LastWidth = width();
    postRebuild();
    Resizing = false;
}

void TSingleRecViewForm::LayoutItemClick(QAction *item)
{
    // Triggering a checkable action that is already checked unchecks it, so the current item is
    // checked again and nothing else changes.
    if (item == LayoutItem) {
        item->setChecked(true);
        return;
    }
    LayoutItem->setChecked(false);
    LayoutItem = item;
    item->setChecked(true);
    // Any action other than these three means VertLeftRight.
    if (item == piHoriz)
        Options.Layout = TSingleRecLayout::srlHoriz;
    else if (item == piVertTop)
        Options.Layout = TSingleRecLayout::srlVertTop;
    else if (item == piVertLeftLeft)
        Options.Layout = TSingleRecLayout::srlVertLeftLeft;
    else
        Options.Layout = TSingleRecLayout::srlVertLeftRight;
    postRebuild();
}

void TSingleRecViewForm::DataSetRebound()
{
    if (Synchronised())
        ResyncControls();
}

// Controls bound to the old fields are dropped at once. A rebuild is queued only in browse state;
// in any other state the view stays empty until a later Rebuild.
void TSingleRecViewForm::ResyncControls()
{
    DropControls();
    const dbe::TDataSet *ds = SRSource->DataSet();
    if (ds && ds->State() == dbe::TDataSetState::dsBrowse)
        postRebuild();
}

// Labels and controls are deleted by hand. Fields holds only pointers to the data set's fields.
// The lookup sources are freed after the combo boxes that used them.
void TSingleRecViewForm::DropControls()
{
    for (QWidget *control : Controls)
        delete control;
    for (QLabel *label : Labels)
        delete label;
    Controls.clear();
    Labels.clear();
    Fields.clear();
    lookupSources_.clear();
    ControlsBuilt = false;
}

void TSingleRecViewForm::measureReferences()
{
    // Each size is measured inside ScrollContent so it reflects the content's style and font.
    const QSize label = referenceSize<QLabel>(ScrollContent);
    const QSize edit = referenceSize<ui::DBEdit>(ScrollContent);
    memoSize_ = referenceSize<ui::DBMemo>(ScrollContent);
    // A picture control has no size of its own before it shows a picture.
    imageSize_ = referenceSize<ui::DBImage>(ScrollContent).expandedTo(QSize(105, 105));
    checkSize_ = referenceSize<ui::DBCheckBox>(ScrollContent);
    metrics_.labelHeight = label.height();
    metrics_.editHeight = edit.height();
    metrics_.memoWidth = memoSize_.width();
    metrics_.imageWidth = imageSize_.width();
    metrics_.vScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox);
    metrics_.clientWidth = ScrollBox->contentsRect().width();
}

// Rebuilding turns away nested calls. Afterwards processes pending events while Rebuilding is
// still true, so a queued rebuild that runs during that time is dropped; updates come back on only
// after those events.
void TSingleRecViewForm::Rebuild()
{
    if (Rebuilding)
        return;
    Rebuilding = true;
    ++rebuildCount_;
    setUpdatesEnabled(false);
    struct Afterwards {
        TSingleRecViewForm &view;
        ~Afterwards()
        {
            QApplication::processEvents();
            view.setUpdatesEnabled(true);
            view.Rebuilding = false;
        }
    } afterwards{*this};
    measureReferences();
    // When controls already exist, the field of the focused control inside the content is
    // remembered, so focus returns to it after the new layout. If focus is elsewhere the name
    // stays empty and no field is focused. On the first build, the name set by View is used.
    if (ControlsBuilt) {
        FocusFieldName.clear();
        ControlField focused;
        QWidget *focus = QApplication::focusWidget();
        if (focus && ScrollContent->isAncestorOf(focus) && SRDBVexarion->GetControlField(focus, focused) &&
            focused.field)
            FocusFieldName = focused.field->FieldName();
    } else {
        BuildControls();
    }
    layoutControls();
    // The content takes the client width and the layout's height plus an 8-pixel margin; with no
    // controls it keeps its size.
    if (!Controls.isEmpty())
        ScrollContent->resize(metrics_.clientWidth, ContentHeight + 8);
    dbe::TDataSet *ds = SRSource->DataSet();
    if (!FocusFieldName.isEmpty() && ds)
        if (dbe::TField *field = ds->FindField(FocusFieldName))
            FocusField(field);
}

const QMetaObject *TSingleRecViewForm::ControlClassForField(dbe::TField *field) const
{
    // The options decide whether a boolean gets a check box and whether a lookup field gets a
    // lookup combo box. None gives null, and BuildControls skips the field unless the extender's
    // hook sets a class.
    switch (srv::ControlKindForField(field->DataType(), field->FieldKind() == dbe::TFieldKind::fkLookup,
                                     Options.UseCBOnBoolean, Options.UseDBLUComboBox)) {
    case srv::ControlKind::Edit:
        return &ui::DBEdit::staticMetaObject;
    case srv::ControlKind::LookupCombo:
        return &ui::DBLookupComboBox::staticMetaObject;
    case srv::ControlKind::CheckBox:
        return &ui::DBCheckBox::staticMetaObject;
    case srv::ControlKind::Memo:
        return &ui::DBMemo::staticMetaObject;
    case srv::ControlKind::Image:
        return &ui::DBImage::staticMetaObject;
    case srv::ControlKind::None:
        break;
    }
    return nullptr;
}

QWidget *TSingleRecViewForm::createControl(const QMetaObject *cls, dbe::TField *field)
{
    // Each known class gets a starting size: an edit is 120 wide at the measured edit height, a
    // lookup combo is 120 wide at its hint height, a check box is a square of the check box
    // height, and a memo or picture takes its reference size.
    QWidget *control = nullptr;
    QSize size;
    if (cls == &ui::DBEdit::staticMetaObject) {
        control = new ui::DBEdit;
        size = QSize(120, metrics_.editHeight);
    } else if (cls == &ui::DBLookupComboBox::staticMetaObject) {
        auto *combo = new ui::DBLookupComboBox;
        // Each lookup combo box gets its own source on the field's lookup data set. lookupSources_
        // keeps that source alive until DropControls.
        auto source = std::make_unique<dbe::TDataSource>();
        source->SetDataSet(field->LookupDataSet());
        combo->setListSource(source.get());
        combo->setKeyField(field->LookupKeyFields());
        combo->setListField(field->LookupResultField());
        lookupSources_.push_back(std::move(source));
        control = combo;
        size = QSize(120, combo->sizeHint().height());
    } else if (cls == &ui::DBCheckBox::staticMetaObject) {
        auto *check = new ui::DBCheckBox;
        // The third, grayed state is allowed only when the field is not required.
        check->setAllowGrayed(!field->Required());
        control = check;
        size = QSize(checkSize_.height(), checkSize_.height());
    } else if (cls == &ui::DBMemo::staticMetaObject) {
        control = new ui::DBMemo;
        size = memoSize_;
    } else if (cls == &ui::DBImage::staticMetaObject) {
        control = new ui::DBImage;
        size = imageSize_;
    } else if (QObject *made = cls->newInstance()) {
        control = qobject_cast<QWidget *>(made);
        if (!control)
            delete made;
        else
            size = control->sizeHint();
    }
    if (!control)
        return nullptr;
    control->setParent(ScrollContent);
    // For example, the field Name gives the object name SR_Name.
    control->setObjectName(QStringLiteral("SR_%1").arg(field->FieldName()));
    control->resize(size);
    return control;
}

void TSingleRecViewForm::InitControl(QWidget *control, dbe::TField *field)
{
    // Every control is bound to the view's source, through its property when present, otherwise
    // through the extender's hook with false as the last argument.
    dbe::TDataSource *source = SRSource;
    if (hasProperty(control, "dataSource"))
        control->setProperty("dataSource", QVariant::fromValue(source));
    else if (SRDBVexarion->ComponentDS)
        SRDBVexarion->ComponentDS(control, source, false);
    // A lookup combo box writes the key field its list is looked up by.
    QString dataField = field->FieldName();
    if (qobject_cast<ui::DBLookupComboBox *>(control))
        dataField = field->KeyFields().section(QLatin1Char(';'), 0, 0);
    if (hasProperty(control, "dataField"))
        control->setProperty("dataField", dataField);
    else if (SRDBVexarion->ComponentFld)
        SRDBVexarion->ComponentFld(control, field, false);
    // With ManageGlobalEdit the controls' read-only state is left alone.
    if (Options.ReadOnly && !Options.ManageGlobalEdit) {
        bool readOnly = true;
        if (hasProperty(control, "readOnly"))
            control->setProperty("readOnly", true);
        else if (SRDBVexarion->ComponentRO)
            SRDBVexarion->ComponentRO(control, readOnly, false);
    }
}

void TSingleRecViewForm::BuildControls()
{
    DropControls();
    dbe::TDataSet *ds = SRSource->DataSet();
    if (!ds)
        return;
    measureReferences();
    // Fields are taken in data set order; hidden fields are skipped unless UseNonVisFields is set.
    // The hook may change the class, and setting it to null skips the field.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        dbe::TField *field = ds->Fields(i);
        if (!field->Visible() && !SRDBVexarion->UseNonVisFields)
            continue;
        const QMetaObject *cls = ControlClassForField(field);
        if (SRDBVexarion->SRVClassForField)
            SRDBVexarion->SRVClassForField(field, cls);
        if (!cls)
            continue;
        auto *label = new QLabel(field->DisplayLabel(), ScrollContent);
        QWidget *control = createControl(cls, field);
        // The label is deleted when no control could be made, so Fields, Labels and Controls stay
        // parallel: index i in each belongs to the same field.
        if (!control) {
            delete label;
            continue;
        }
        Fields << field;
        Labels << label;
        Controls << control;
        InitControl(control, field);
        // Also a control that takes no focus: the label shows its accelerator then.
        label->setBuddy(control);
        label->show();
        control->show();
        if (SRDBVexarion->SRVInitControl)
            SRDBVexarion->SRVInitControl(field, control);
    }
    // Accelerators are assigned after every label exists, so all captions are handled together.
    if (Options.GenAccelChars)
        AssignAccelerators();
    ControlsBuilt = true;
}

void TSingleRecViewForm::AssignAccelerators()
{
    QStringList captions;
    for (QLabel *label : Labels)
        captions << label->text();
    // The result is read by label index, so it must hold one caption per label, in the same order.
    const QStringList result = srv::AssignAccelerators(captions);
    for (int i = 0; i < Labels.size(); ++i)
        Labels[i]->setText(result[i]);
}

void TSingleRecViewForm::layoutControls()
{
    std::vector<srv::Item> items;
    for (int i = 0; i < Controls.size(); ++i) {
        QLabel *label = Labels[i];
        QWidget *control = Controls[i];
        // Each label is first sized to its text. The item passes on the label and control sizes,
        // the field's display width in characters and the widest character of the control's font.
        label->adjustSize();
        srv::Item item;
        item.kind = kindOfControl(control);
        item.labelWidth = label->width();
        item.labelHeight = label->height();
        item.controlWidth = control->width();
        item.controlHeight = control->height();
        item.chars = Fields[i]->DisplayWidth();
        item.maxCharWidth = QFontMetrics(control->font()).maxWidth();
        items.push_back(item);
    }
    srv::SizeHook hook;
    // With the hook set, the layout offers each control a size and the room it has. The extender
    // may resize the control or force a line break, and the control's resulting size goes back
    // into the layout.
    if (SRDBVexarion->SRVSetControlSize)
        hook = [this](int index, int room, int &width, int &height, bool &forceLineBreak) {
            QWidget *control = Controls[index];
            control->resize(width, height);
            SRDBVexarion->SRVSetControlSize(Fields[index], control, room, forceLineBreak);
            width = control->width();
            height = control->height();
        };
    const srv::Layout layout = layoutOf(Options.Layout);
    // The Across layout uses LayoutAcross; the three vertical layouts share LayoutDown, which gets
    // the layout to tell them apart.
    const srv::Result result = layout == srv::Layout::Across
                                   ? srv::LayoutAcross(items, metrics_, Options.MemoMaxWidth, hook)
                                   : srv::LayoutDown(items, metrics_, layout, Options.MemoMaxWidth, hook);
    for (int i = 0; i < Controls.size(); ++i) {
        // The placements follow the order of the items, so index i places Labels[i] and
        // Controls[i].
        const srv::Placement &p = result.placements[static_cast<std::size_t>(i)];
        Labels[i]->setGeometry(p.label);
        Labels[i]->setAlignment((p.labelRightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        Controls[i]->setGeometry(p.control);
    }
    ContentHeight = result.contentHeight;
}

// Finds the control whose data field matches the field's name, ignoring case, so "name" matches
// Name. A lookup combo box carries its key field's name, so it matches that field. The first match
// gets focus and is scrolled into view; with no match, focus stays where it was.
void TSingleRecViewForm::FocusField(dbe::TField *field)
{
    for (QWidget *control : Controls) {
        QString name;
        if (hasProperty(control, "dataField")) {
            name = control->property("dataField").toString();
        } else if (SRDBVexarion->ComponentFld) {
            dbe::TField *shown = nullptr;
            SRDBVexarion->ComponentFld(control, shown, true);
            name = shown ? shown->FieldName() : QString();
        }
        if (name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
            control->setFocus();
            ScrollBox->ensureWidgetVisible(control);
            return;
        }
    }
}

} // namespace nav
