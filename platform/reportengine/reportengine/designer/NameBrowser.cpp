/*
 * A tree of the defined variables and fields with their sample values, an optional dictionary
 * translation column and the allowed functions. Each item carries its kind and raw name in item
 * data. A double click turns an item into insertable text for nameChosen, and hovering over a name
 * asks the host for help text.
 */
#include "reportengine/designer/NameBrowser.h"

#include <algorithm>

#include <QHelpEvent>
#include <QToolTip>

#include "reportengine/api/EngineTypes.h"
#include "reportengine/designer/ExpressionCheck.h"
#include "reportengine/expression/Expression.h"

namespace tb {

namespace {

// Help text longer than this is cut for the tooltip.
constexpr int kMaxHelpText = 1023;
// Item data roles on column 0; branch headers set neither, so their kind reads as 0.
constexpr int kKindRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
enum Kind { Name = 1, Function = 2 };

} // namespace

NameBrowser::NameBrowser(const DesignerSettings &settings, std::function<intptr_t(unsigned, intptr_t)> raise,
                         QWidget *parent)
    : QTreeWidget(parent), settings_(settings), raise_(std::move(raise))
{
    // The translation column exists only when dictionary display is on and the dictionary is not
    // empty.
    const bool dictionary = settings.showDictionary && !settings.dictionary.isEmpty();
    QStringList headers{QStringLiteral("Name"), QStringLiteral("Beispielwert")};
    if (dictionary)
        headers << QStringLiteral("Übersetzung");
    setHeaderLabels(headers);
    setRootIsDecorated(true);
    setMouseTracking(true);
    variables_ = new QTreeWidgetItem(this, {QStringLiteral("Variablen")});
    fields_ = new QTreeWidgetItem(this, {QStringLiteral("Felder")});
    fill(variables_, settings.variables);
    fill(fields_, settings.fields);
    if (settings.showFunctions) {
        functions_ = new QTreeWidgetItem(this, {QStringLiteral("Funktionen")});
        for (const QString &function : expressionFunctionNames()) {
            if (settings.prohibitedFunctions.contains(function, Qt::CaseInsensitive))
                continue;
            auto *item = new QTreeWidgetItem(functions_, {function + QStringLiteral("()")});
            item->setData(0, kKindRole, Function);
            item->setData(0, kNameRole, function);
        }
    }
    expandAll();
    resizeColumnToContents(0);
    // Branch headers give empty text, so double clicking them emits nothing.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString text = insertionFor(item);
        if (!text.isEmpty())
            emit nameChosen(text);
    });
}

// Takes entries by value so that sorting leaves the settings untouched; the stable sort keeps the
// given order among names that are equal without case.
void NameBrowser::fill(QTreeWidgetItem *branch, std::vector<NameList::Entry> entries)
{
    if (settings_.sortNames)
        std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
    // Dictionary entries are "translation=name".
    QHash<QString, QString> translations;
    // Splitting at the last '=' lets a translation contain '='. For example, "Kundenname=KD_NAME"
    // maps KD_NAME to Kundenname. Entries without '=' or starting with it are skipped, and a later
    // duplicate name wins.
    for (const QString &entry : settings_.dictionary) {
        const qsizetype eq = entry.lastIndexOf(QLatin1Char('='));
        if (eq > 0)
            translations.insert(entry.mid(eq + 1), entry.left(eq));
    }
    for (const auto &entry : entries) {
        auto *item = new QTreeWidgetItem(branch, {entry.name, entry.value.toText()});
        // True only when the translation column was added.
        if (columnCount() > 2)
            item->setText(2, translations.value(entry.name));
        item->setData(0, kKindRole, Name);
        item->setData(0, kNameRole, entry.name);
    }
}

QString NameBrowser::insertionFor(QTreeWidgetItem *item) const
{
    if (!item)
        return QString();
    switch (item->data(0, kKindRole).toInt()) {
    case Name:
        // Variables and fields go through the same bracket or translation rule as typed names.
        return designer::insertableName(item->data(0, kNameRole).toString(), settings_.translateNames);
    case Function:
        return item->data(0, kNameRole).toString() + QLatin1Char('(');
    default:
        return QString();
    }
}

// Asks the host through raise_ with VarHelpText and the address of a copy of the name. Zero means
// no help; any other answer is read as the address of a QString.
QString NameBrowser::helpText(const QString &name) const
{
    if (!raise_)
        return QString();
    const QString asked = name;
    const intptr_t answer = raise_(msg::VarHelpText, reinterpret_cast<intptr_t>(&asked));
    if (!answer)
        return QString();
    return reinterpret_cast<const QString *>(answer)->left(kMaxHelpText);
}

// Handles every tooltip event itself: only name items show help, anything else hides a tooltip
// already shown, and the default item tooltips never appear.
bool NameBrowser::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *item = itemAt(help->pos());
        const QString text = item && item->data(0, kKindRole).toInt() == Name
                                 ? helpText(item->data(0, kNameRole).toString())
                                 : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace tb
