/*
 * Shows and edits the selected page object's properties in a form. showObject picks the object by
 * index. refresh loads its values into the widgets with loading_ set, so the widgets' own change
 * signals are not written back. Each user edit goes through commit, which copies the object,
 * changes the copy and asks the document to replace it, reporting any refusal. The document's
 * changed signal triggers refresh, so the form follows every document change. Expression fields
 * are checked with the tools given to setExpressionTools before they are taken, and ColorEdit
 * serves the frame and background colors.
 */
#include "reportengine/designer/PropertyPanel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "reportengine/designer/DesignRules.h"
#include "reportengine/designer/DesignerDocument.h"

namespace tb {

namespace {

// The range admits negative positions. Without keyboard tracking, valueChanged fires when an entry
// is finished or stepped, not on each keystroke, so each committed value leads to one
// replaceObject call.
QDoubleSpinBox *millimetres(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(-2000, 2000);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

// The order matches the combo boxes' items, so a combo index picks from these arrays. refresh sets
// the index from int(enum), so the enum values must equal their positions here.
const Align kAligns[] = {Align::Left, Align::Center, Align::Right};
const Layer kLayers[] = {Layer::All, Layer::First, Layer::Following};

} // namespace

// The text is the color and empty means none. Finishing the field, or choosing in the dialog,
// emits edited; the dialog starts from the current color or from black.
ColorEdit::ColorEdit(QWidget *parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edit_->setPlaceholderText(QStringLiteral("keine"));
    layout->addWidget(edit_);
    auto *pick = new QToolButton(this);
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(QStringLiteral("Farbe wählen"));
    layout->addWidget(pick);
    connect(edit_, &QLineEdit::editingFinished, this, &ColorEdit::edited);
    connect(pick, &QToolButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(color().isValid() ? color() : Qt::black, this,
                                                     QStringLiteral("Farbe wählen"));
        if (chosen.isValid()) {
            setColor(chosen);
            emit edited();
        }
    });
}

void ColorEdit::setColor(const QColor &color)
{
    // Written as upper-case #RRGGBB; an invalid color clears the field.
    edit_->setText(color.isValid() ? color.name().toUpper() : QString());
}

QColor ColorEdit::color() const
{
    const QString text = edit_->text().trimmed();
    // Text that QColor cannot parse yields an invalid color, which is read as none, like empty
    // text.
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

PropertyPanel::PropertyPanel(DesignerDocument &document, QWidget *parent)
    : QWidget(parent), document_(document), form_(new QFormLayout(this))
{
    type_ = new QLineEdit(this);
    type_->setReadOnly(true);
    name_ = new QLineEdit(this);
    form_->addRow(QStringLiteral("Art"), type_);
    form_->addRow(QStringLiteral("Name"), name_);
    const char *geometryCaptions[4] = {"Links", "Oben", "Breite", "Höhe"};
    for (int i = 0; i < 4; ++i) {
        geometry_[i] = millimetres(this);
        form_->addRow(QString::fromUtf8(geometryCaptions[i]), geometry_[i]);
        // Parts 0 and 1 move the rectangle and keep its size; parts 2 and 3 resize it and keep its
        // top-left corner. For example, with (10, 20, 50 × 30), Links 15 gives (15, 20, 50 × 30)
        // and Breite 60 gives (10, 20, 60 × 30).
        connect(geometry_[i], &QDoubleSpinBox::valueChanged, this, [this, i](double value) {
            if (loading_)
                return;
            commit([&](PageObject &o) {
                QRectF r = o.rectMm;
                if (i == 0)
                    r.moveLeft(value);
                else if (i == 1)
                    r.moveTop(value);
                else if (i == 2)
                    r.setWidth(value);
                else
                    r.setHeight(value);
                o.rectMm = r;
            });
        });
    }
    fontFamily_ = new QFontComboBox(this);
    fontSize_ = new QDoubleSpinBox(this);
    // 0 shows as Standard and means the object sets no size of its own; the size handler maps it
    // to none.
    fontSize_->setRange(0, 200);
    fontSize_->setDecimals(1);
    fontSize_->setSuffix(QStringLiteral(" pt"));
    fontSize_->setSpecialValueText(QStringLiteral("Standard"));
    fontSize_->setKeyboardTracking(false);
    bold_ = new QCheckBox(QStringLiteral("Fett"), this);
    italic_ = new QCheckBox(QStringLiteral("Kursiv"), this);
    underline_ = new QCheckBox(QStringLiteral("Unterstrichen"), this);
    auto *styles = new QWidget(this);
    auto *stylesLayout = new QHBoxLayout(styles);
    stylesLayout->setContentsMargins(0, 0, 0, 0);
    stylesLayout->addWidget(bold_);
    stylesLayout->addWidget(italic_);
    stylesLayout->addWidget(underline_);
    form_->addRow(QStringLiteral("Schriftart"), fontFamily_);
    form_->addRow(QStringLiteral("Schriftgröße"), fontSize_);
    form_->addRow(QStringLiteral("Schriftstil"), styles);
    align_ = new QComboBox(this);
    align_->addItems({QStringLiteral("Links"), QStringLiteral("Zentriert"), QStringLiteral("Rechts")});
    form_->addRow(QStringLiteral("Ausrichtung"), align_);
    frame_ = new ColorEdit(this);
    form_->addRow(QStringLiteral("Rahmen"), frame_);
    frameWidth_ = new QDoubleSpinBox(this);
    frameWidth_->setRange(0, 20);
    frameWidth_->setDecimals(2);
    frameWidth_->setSuffix(QStringLiteral(" pt"));
    frameWidth_->setKeyboardTracking(false);
    form_->addRow(QStringLiteral("Linienstärke"), frameWidth_);
    background_ = new ColorEdit(this);
    form_->addRow(QStringLiteral("Hintergrund"), background_);
    layer_ = new QComboBox(this);
    for (Layer layer : kLayers)
        layer_->addItem(designer::layerCaption(layer));
    form_->addRow(QStringLiteral("Ebene"), layer_);
    // Pairs an expression field with a button, and member picks the PageObject field. The button
    // opens the expression editor on the stored value, not on the field's text. An accepted result
    // is written into the field and taken like a typed one.
    const auto withEditor = [this](QLineEdit *edit, QString PageObject::*member) {
        auto *row = new QWidget(this);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit);
        auto *button = new QToolButton(row);
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("Formel bearbeiten"));
        layout->addWidget(button);
        edit->setProperty("expression", true);
        connect(button, &QToolButton::clicked, this, [this, edit, member] {
            // Does nothing without a selection or without an editor set by setExpressionTools.
            if (index_ < 0 || !editExpression_)
                return;
            QString source = document_.object(index_).*member;
            if (editExpression_(source)) {
                edit->setText(source);
                takeExpression(edit, member);
            }
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, member] {
            if (!loading_)
                takeExpression(edit, member);
        });
        return row;
    };
    condition_ = new QLineEdit(this);
    form_->addRow(QStringLiteral("Darstellungsbedingung"), withEditor(condition_, &PageObject::condition));
    file_ = new QLineEdit(this);
    form_->addRow(QStringLiteral("Bilddatei"), file_);
    fileExpr_ = new QLineEdit(this);
    form_->addRow(QStringLiteral("Bild aus Formel"), withEditor(fileExpr_, &PageObject::fileExpr));
    keepAspect_ = new QCheckBox(QStringLiteral("Seitenverhältnis beibehalten"), this);
    form_->addRow(QString(), keepAspect_);
    paragraphs_ = new QPushButton(QStringLiteral("Absätze bearbeiten…"), this);
    form_->addRow(QString(), paragraphs_);
    columns_ = new QPushButton(QStringLiteral("Spalten bearbeiten…"), this);
    form_->addRow(QString(), columns_);

    connect(name_, &QLineEdit::editingFinished, this, [this] {
        if (!loading_)
            commit([&](PageObject &o) { o.name = name_->text().trimmed(); });
    });
    // Font edits set the object's font and then clear the same property in every paragraph, so all
    // paragraphs inherit the object's value.
    connect(fontFamily_, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        if (!loading_)
            commit([&](PageObject &o) {
                o.font.family = font.family();
                // A paragraph's own family would hide the object's.
                for (auto &p : o.paragraphs)
                    p.font.family.reset();
            });
    });
    connect(fontSize_, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (!loading_)
            commit([&](PageObject &o) {
                // A size of 0 from the Standard entry becomes none, so the object inherits the
                // project's size.
                o.font.sizePt = size > 0 ? std::optional<double>(size) : std::nullopt;
                // A text's own paragraph sizes would hide the object's size.
                for (auto &p : o.paragraphs)
                    p.font.sizePt.reset();
            });
    });
    // Connects a style box to one optional<bool> of FontSpec. The object gets an explicit true or
    // false, never none, and every paragraph loses its own value for that style.
    const auto styleEdit = [this](QCheckBox *box, std::optional<bool> FontSpec::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            if (!loading_)
                commit([&](PageObject &o) {
                    o.font.*member = on;
                    for (auto &p : o.paragraphs)
                        (p.font.*member).reset();
                });
        });
    };
    styleEdit(bold_, &FontSpec::bold);
    styleEdit(italic_, &FontSpec::italic);
    styleEdit(underline_, &FontSpec::underline);
    // The alignment is written into every paragraph and the object itself has none, so an object
    // without paragraphs is left unchanged. i is -1 when the box is cleared.
    connect(align_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!loading_ && i >= 0)
            commit([&](PageObject &o) {
                for (auto &p : o.paragraphs)
                    p.align = kAligns[i];
            });
    });
    // For a line this field edits the line color, and an empty field gives black; for other types
    // an empty field stores an invalid color.
    connect(frame_, &ColorEdit::edited, this, [this] {
        if (!loading_)
            commit([&](PageObject &o) {
                if (o.type == PageObject::Type::Line)
                    o.lineColor = frame_->color().isValid() ? frame_->color() : QColor(Qt::black);
                else
                    o.frame = frame_->color();
            });
    });
    // The same box edits the line width for lines and the frame width for other types.
    connect(frameWidth_, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        if (!loading_)
            commit([&](PageObject &o) {
                if (o.type == PageObject::Type::Line)
                    o.lineWidthPt = width;
                else
                    o.frameWidthPt = width;
            });
    });
    connect(background_, &ColorEdit::edited, this, [this] {
        if (!loading_)
            commit([&](PageObject &o) { o.background = background_->color(); });
    });
    connect(layer_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!loading_ && i >= 0)
            commit([&](PageObject &o) { o.layer = kLayers[i]; });
    });
    connect(file_, &QLineEdit::editingFinished, this, [this] {
        if (!loading_)
            commit([&](PageObject &o) { o.file = file_->text().trimmed(); });
    });
    connect(keepAspect_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_)
            commit([&](PageObject &o) { o.keepAspect = on; });
    });
    // The panel edits neither paragraphs nor columns itself; it passes the current index to
    // whoever listens.
    connect(paragraphs_, &QPushButton::clicked, this, [this] { emit paragraphsRequested(index_); });
    connect(columns_, &QPushButton::clicked, this, [this] { emit columnsRequested(index_); });
    connect(&document_, &DesignerDocument::changed, this, &PropertyPanel::refresh);
    // Starts with no object, so the panel is empty and disabled.
    showObject(-1);
}

void PropertyPanel::setExpressionTools(std::function<QString(const QString &)> check,
                                       std::function<bool(QString &source)> edit)
{
    check_ = std::move(check);
    editExpression_ = std::move(edit);
}

// Returns true without checking when the trimmed text equals the stored value, or when the check
// passes and the value is committed. A refusal emits the reason, and refresh puts the stored value
// back into the field, so rejected text does not stay visible. With no checker set, every text is
// taken.
bool PropertyPanel::takeExpression(QLineEdit *edit, QString PageObject::*member)
{
    if (index_ < 0)
        return false;
    const QString source = edit->text().trimmed();
    if (source == document_.object(index_).*member)
        return true;
    const QString why = check_ ? check_(source) : QString();
    if (!why.isEmpty()) {
        // A faulty expression is not taken: it would only show up as a faulty report at print time.
        emit refused(why);
        refresh();
        return false;
    }
    commit([&](PageObject &o) { o.*member = source; });
    return true;
}

QDoubleSpinBox *PropertyPanel::geometryEdit(int part) const
{
    // part is 0 to 3: left, top, width, height.
    return geometry_[part];
}

void PropertyPanel::showObject(int index)
{
    index_ = index;
    refresh();
}

void PropertyPanel::refresh()
{
    // An index left behind by a removed object falls back to no selection.
    if (index_ >= document_.objectCount())
        index_ = -1;
    loading_ = true;
    const bool has = index_ >= 0;
    setEnabled(has);
    // With nothing selected, a default object fills the form so that every widget is reset.
    const PageObject object = has ? document_.object(index_) : PageObject();
    const auto type = object.type;
    const bool text = has && type == PageObject::Type::Text;
    const bool image = has && type == PageObject::Type::Image;
    const bool line = has && type == PageObject::Type::Line;
    const bool table = has && type == PageObject::Type::Table;
    type_->setText(has ? designer::typeCaption(type) : QString());
    name_->setText(object.name);
    const double values[4] = {object.rectMm.x(), object.rectMm.y(), object.rectMm.width(),
                              object.rectMm.height()};
    for (int i = 0; i < 4; ++i)
        geometry_[i]->setValue(values[i]);
    // The shown font is the one printing resolves: each level's own values over the next. If the
    // object sets only bold and the project sets family and size, the form shows the project's
    // family and size in bold.
    FontSpec font = object.font.over(document_.project().font.over(defaultProjectFont()));
    // A text prints in its paragraphs' fonts: the panel shows the first one's, as the print has it.
    if (text && !object.paragraphs.empty())
        font = object.paragraphs.front().font.over(font);
    fontFamily_->setCurrentFont(QFont(font.family.value_or(QStringLiteral("Liberation Sans"))));
    // Unlike the other font fields, the size box shows only a size set directly: the object's,
    // else a text's first paragraph's. So 0, shown as Standard, means the size is inherited.
    double size = object.font.sizePt.value_or(0);
    if (text && !object.font.sizePt && !object.paragraphs.empty() && object.paragraphs.front().font.sizePt)
        size = *object.paragraphs.front().font.sizePt;
    fontSize_->setValue(size);
    bold_->setChecked(font.bold.value_or(false));
    italic_->setChecked(font.italic.value_or(false));
    underline_->setChecked(font.underline.value_or(false));
    // Texts show the first paragraph's alignment; other types reset the box to Links.
    align_->setCurrentIndex(text && !object.paragraphs.empty() ? int(object.paragraphs.front().align) : 0);
    frame_->setColor(line ? object.lineColor : object.frame);
    frameWidth_->setValue(line ? object.lineWidthPt : object.frameWidthPt);
    background_->setColor(object.background);
    layer_->setCurrentIndex(int(object.layer));
    condition_->setText(object.condition);
    file_->setText(object.file);
    fileExpr_->setText(object.fileExpr);
    keepAspect_->setChecked(object.keepAspect);
    // Rows are shown by type: lines and images have no font rows, and lines have no background
    // row.
    const auto show = [this](QWidget *field, bool visible) { form_->setRowVisible(field, visible); };
    show(align_, text);
    show(background_, has && !line);
    show(file_, image);
    show(fileExpr_->parentWidget(), image);
    show(keepAspect_, image);
    show(paragraphs_, text);
    show(columns_, table);
    show(fontFamily_, !line && !image);
    show(fontSize_, !line && !image);
    show(bold_->parentWidget(), !line && !image);
    // A locked object's form stays readable, but every field is disabled except the paragraph and
    // column buttons and the read-only type field. findChildren also reaches the widgets inside
    // the compound rows.
    const bool locked = document_.isLocked(index_);
    for (QWidget *field : findChildren<QWidget *>())
        if (field != paragraphs_ && field != columns_ && field != type_)
            field->setEnabled(!locked);
    loading_ = false;
}

void PropertyPanel::commit(const std::function<void(PageObject &)> &change)
{
    if (index_ < 0)
        return;
    // The change works on a copy, and replaceObject decides whether it is taken. Only a refusal
    // that carries a reason is reported; one without a reason passes silently.
    PageObject object = document_.object(index_);
    change(object);
    QString reason;
    if (!document_.replaceObject(index_, object, QStringLiteral("Eigenschaft ändern"), &reason) &&
        !reason.isEmpty())
        emit refused(reason);
}

} // namespace tb
