/*
 * A dialog for editing one expression. It has a line edit that is rechecked on every change, and a
 * result label that shows the error or the sample value. Lists of allowed functions and defined
 * names insert text at the cursor on a double click.
 */
#include "reportengine/designer/ExpressionEditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "reportengine/designer/NameBrowser.h"
#include "reportengine/expression/Expression.h"

#include "reportengine/designer/DialogParts.h"

namespace tb {

// raise is handed on to the name browser; functions on the prohibited list never appear here, so
// they cannot be inserted from the list.
ExpressionEditor::ExpressionEditor(const QString &source, const DesignerSettings &settings,
                                   const Project &project, const QString &projectFile,
                                   std::function<intptr_t(unsigned, intptr_t)> raise, QWidget *parent)
    : QDialog(parent), settings_(settings), project_(project), projectFile_(projectFile)
{
    setWindowTitle(QStringLiteral("Formel bearbeiten"));
    auto *layout = new QVBoxLayout(this);
    edit_ = new QLineEdit(source, this);
    layout->addWidget(edit_);
    result_ = new QLabel(this);
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);
    auto *splitter = new QSplitter(this);
    functions_ = new QListWidget(splitter);
    for (const QString &function : expressionFunctionNames())
        if (!settings.prohibitedFunctions.contains(function, Qt::CaseInsensitive))
            functions_->addItem(function);
    names_ = new NameBrowser(settings, std::move(raise), splitter);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    auto *box = okCancelButtons(this, false);
    ok_ = box->button(QDialogButtonBox::Ok);
    // OK is also disabled while the expression is refused, but this check keeps any accepted
    // signal from closing the dialog on a refused expression.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (check_.accepted)
            accept();
    });
    layout->addWidget(box);
    connect(functions_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insert(item->text() + QLatin1Char('(')); });
    connect(names_, &NameBrowser::nameChosen, this, &ExpressionEditor::insert);
    connect(edit_, &QLineEdit::textChanged, this, &ExpressionEditor::recheck);
    // Runs once before showing, so the label and the OK button match the starting source.
    recheck();
    resize(720, 480);
}

QString ExpressionEditor::source() const
{
    // Surrounding spaces are dropped both for checking and for the caller.
    return edit_->text().trimmed();
}

void ExpressionEditor::setSource(const QString &source)
{
    edit_->setText(source);
}

void ExpressionEditor::insert(const QString &text)
{
    // Replaces any selection at the cursor. The resulting textChanged triggers a recheck, and
    // focus returns to the edit for further typing.
    edit_->insert(text);
    edit_->setFocus();
}

void ExpressionEditor::recheck()
{
    // Kept in check_ so the OK handler sees the latest verdict.
    check_ = designer::checkExpression(source(), settings_, project_, projectFile_);
    QString text;
    if (!check_.accepted) {
        // Error and value texts are escaped because the label shows rich text.
        text = QStringLiteral("<span style='color:#b00000'>%1</span>").arg(check_.error.toHtmlEscaped());
    } else {
        text = QStringLiteral("Wert: <b>%1</b>").arg(check_.value.toHtmlEscaped());
        if (!check_.hint.isEmpty())
            text +=
                QStringLiteral("<br><span style='color:#8a6d00'>%1</span>").arg(check_.hint.toHtmlEscaped());
    }
    result_->setText(text);
    ok_->setEnabled(check_.accepted);
}

} // namespace tb
