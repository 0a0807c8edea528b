// The extender's dialogs, driven while they are modal.
#include <functional>
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>

#include "extender_fixture.h"
#include "navigation/dialoge/BookmarkDialog.h"
#include "navigation/dialoge/FilterDialog.h"
#include "navigation/dialoge/IndexDialog.h"
#include "navigation/dialoge/MemoDialog.h"
#include "navigation/dialoge/SearchDialog.h"
#include "navigation/erweiterung/SelectFoundText.h"
#include "navigation/erweiterung/SpecialForms.h"
#include "navigation/erweiterung/TableDefs.h"

using namespace nav;

namespace {

// Runs act on the next modal dialog once it is shown (and saves its picture).
template <class Dialog> void whenModal(const char *shot, std::function<void(Dialog &)> act)
{
    // The timer has no parent and is freed with deleteLater. It has to be armed before the call
    // that opens the dialog, because that call blocks, and the timer then fires inside the
    // dialog's own event loop.
    auto *poll = new QTimer;
    // The count is shared, so every copy of the lambda adds to the same number of tries.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, shot, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // After 200 polls with no dialog of the wanted type the test fails, and the timer
            // stops and frees itself.
            if (++*tries > 200) {
                ADD_FAILURE() << "no modal dialog";
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        // The timer is stopped before act runs, so act runs once even if it opens a nested event
        // loop.
        poll->stop();
        poll->deleteLater();
        if (shot)
            dialog->grab().save(QStringLiteral("/tmp/nav2_%1.png").arg(QLatin1String(shot)));
        act(*dialog);
    });
    poll->start(1);
}

} // namespace

using DialogsTest = ExtenderFixture;

TEST_F(DialogsTest, SearchDialogFindsAndReportsMisses)
{
    // With the Gruppe edit focused, the dialog preselects Gruppe in its field list.
    focus(editGruppe);
    QStringList fields;
    whenModal<TSrchForm>("search_dialog", [&](TSrchForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wertsuche [Stamm.db]"));
        for (int i = 0; i < d.FieldListBox->count(); ++i)
            fields << d.FieldListBox->itemText(i);
        EXPECT_EQ(d.FieldListBox->currentText(), QStringLiteral("Gruppe"));
        d.SrchEdit->setText(QStringLiteral("bus"));
        // The lowercase bus finds B5, because case is ignored unless it is asked for.
        d.SrchBtn->click();
    });
    ext->HandleNBBtn(nbSearch, 0, 0);
    EXPECT_FALSE(fields.contains(QStringLiteral("Bild"))); // pictures are never searched
    EXPECT_TRUE(fields.contains(QStringLiteral("Bemerkung")));
    EXPECT_EQ(current(*stamm), "B5"); // case ignored unless asked for

    // A null picture name skips the picture.
    whenModal<TSrchForm>(nullptr, [](TSrchForm &d) {
        EXPECT_EQ(d.SrchEdit->text(), QStringLiteral("bus")); // the last search of this field
        d.SrchEdit->setText(QStringLiteral("Bus"));
        d.RegardCaseCheck->setChecked(true);
        // Searching upward from B5 with case on finds no Bus. The record stays put, and the miss
        // is reported as a message.
        d.SearchDown->setChecked(false);
        d.SrchNextBtn->click();
    });
    ext->HandleNBBtn(nbSearch, 0, 0);
    EXPECT_EQ(current(*stamm), "B5");
    EXPECT_EQ(message->text(), QStringLiteral("\"Bus\" nicht gefunden."));

    // The application may suppress the dialog.
    ext->OnSpecialForm = [](TDBVexarion &, TFormEventRec &r) { r.Show = r.FormType != sfSearch; };
    // No callback is armed here, so this call returns only because the hook suppresses the search
    // dialog.
    ext->HandleNBBtn(nbSearch, 0, 0);
}

TEST_F(DialogsTest, IndexDialogSetsTheChosenIndex)
{
    QString changed;
    // The hook gets the data set whose index changed. Stamm is a table, hence the cast.
    ext->OnTblIndexChanged = [&](TDBVexarion &, dbe::TDataSet *ds) {
        changed = static_cast<dbe::TTable *>(ds)->IndexName();
    };
    QStringList items;
    whenModal<TIdxDlg>("index_dialog", [&](TIdxDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Indexwahl [Stamm.db]"));
        for (int i = 0; i < d.IdxList->count(); ++i)
            items << d.IdxList->item(i)->text();
        // The first index is preselected when the dialog opens.
        EXPECT_EQ(d.IdxList->currentRow(), 0);
        d.IdxList->setCurrentRow(static_cast<int>(items.indexOf(QStringLiteral("ByGruppe"))));
        d.OKBtn->click();
    });
    ext->HandleNBBtn(nbIndexSelect, 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("ByGruppe"))) << items.join(',').toStdString();
    EXPECT_EQ(stamm->IndexName(), QStringLiteral("ByGruppe"));
    EXPECT_EQ(changed, QStringLiteral("ByGruppe"));
    EXPECT_EQ(vehicles(*stamm).first(), "A4"); // the blank Gruppe sorts first
}

TEST_F(DialogsTest, MemoViewEditsTheField)
{
    // A plain edit bound to the memo field; focusing it is what makes the memo view possible.
    auto *memoEdit = ui::make<ui::DBEdit>(form.get(), "EditBemerkung", form.get());
    memoEdit->setDataSource(source.get());
    memoEdit->setDataField(QStringLiteral("Bemerkung"));
    focus(memoEdit);
    ASSERT_TRUE(ext->Possible()[nbMemoView]);
    whenModal<TMemoForm>("memo_dialog", [](TMemoForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bearbeite Memofeld Bemerkung"));
        EXPECT_EQ(d.Memo->toPlainText(), QStringLiteral("Notiz Lieferung"));
        EXPECT_TRUE(d.CancelBtn->isVisibleTo(&d));
        d.Memo->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
        // OK writes the text into the field and leaves the data set in edit state. The Cancel that
        // follows restores it.
        d.OKBtn->click();
    });
    ext->HandleNBBtn(nbMemoView, 0, 0);
    EXPECT_EQ(stamm->State(), dbe::TDataSetState::dsEdit);
    EXPECT_EQ(stamm->FieldByName("Bemerkung")->AsString(), QStringLiteral("Zeile 1\nZeile 2"));
    stamm->Cancel();

    // Read-only: a view without Cancel that changes nothing.
    memoEdit->setProperty("readOnly", true);
    whenModal<TMemoForm>(nullptr, [](TMemoForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ansicht Memofeld Bemerkung"));
        EXPECT_TRUE(d.Memo->isReadOnly());
        EXPECT_FALSE(d.CancelBtn->isVisibleTo(&d));
        d.OKBtn->click();
    });
    ext->HandleNBBtn(nbMemoView, 0, 0);
    EXPECT_EQ(stamm->State(), dbe::TDataSetState::dsBrowse);
}

TEST(SelectFoundText, SelectsTheMatchInEditsAndEditableComboBoxes)
{
    QLineEdit edit(QStringLiteral("Lindau"));
    // The dots at each end act as wildcards, so only nd is selected, found at index 2 of Lindau.
    // The last argument set to true makes case count.
    SelectFoundText(&edit, QStringLiteral("..nd.."), true);
    EXPECT_EQ(edit.selectionStart(), 2);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("nd"));

    // Case matters only when asked for; a miss leaves the selection alone.
    SelectFoundText(&edit, QStringLiteral("LI.."), true);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("nd"));
    SelectFoundText(&edit, QStringLiteral("LI.."), false);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Li"));

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("Müller"));
    SelectFoundText(&combo, QStringLiteral("..ll.."), true);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("ll"));

    // A combo box that is not editable has no line edit, so nothing is selected. A null widget is
    // ignored as well.
    QComboBox fixedList; // no text to select in: nothing happens
    fixedList.addItem(QStringLiteral("Müller"));
    SelectFoundText(&fixedList, QStringLiteral("Müller"), true);
    SelectFoundText(nullptr, QStringLiteral("x"), true);
}

TEST(BookmarkRowMove, DraggedRowsBecomeNumbers)
{
    struct Case {
        std::vector<int> numbers;
        int from, to, oldNumber, newNumber;
    };
    // Rows are counted from 1. A row moved to the first or last row takes that row's number.
    // Otherwise it takes one less than the number below (9 - 1 = 8) or one more than the number
    // above (2 + 1 = 3).
    const Case cases[] = {
        {{1, 2, 3}, 1, 3, 1, 3}, // down to the last row
        {{1, 5, 9}, 1, 2, 1, 8}, // down: just before the number below
        {{1, 2, 3}, 3, 1, 3, 1}, // up to the first row
        {{2, 5, 9}, 3, 2, 9, 3}, // up: just after the number above
    };
    for (const Case &c : cases) {
        const BookmarkMove m = bookmarkRowMove(c.numbers, c.from, c.to);
        EXPECT_EQ(m.oldNumber, c.oldNumber) << c.from << "->" << c.to;
        EXPECT_EQ(m.newNumber, c.newNumber) << c.from << "->" << c.to;
    }
}

TEST_F(DialogsTest, BookmarkDialogRenumbersDeletesAndJumps)
{
    TTableDefs *defs = ext->TableDefsOf(source.get());
    // Without bookmarks: the dialog command does nothing, the direct call informs.
    ext->HandleNBBtn(nbGotoBookmark, 0, 0);
    messages.expectInformation(QStringLiteral("Keine Lesezeichen für Tabelle Stamm.db definiert"));
    ext->ShowBookmarkDialog(stamm.get());
    EXPECT_TRUE(messages.verifyDone());

    // Bookmarks are set on A1, A2 and A3, numbered 1 to 3.
    for (int i = 1; i <= 3; ++i) {
        ext->HandleNBBtn(nbSetBookmark, 0, 0);
        stamm->Next();
    }
    ASSERT_EQ(defs->Bookmarks().Count(), 3);
    // Short values under a long caption, as the vehicle numbers under "Kennzeichen".
    QStringList names;
    defs->Bookmarks().GetFieldNames(names);
    for (const QString &name : names) {
        // A long label with a display width of 2 tests that each column is sized to its header,
        // not to its short values.
        stamm->FieldByName(name)->SetDisplayLabel(QStringLiteral("Kennzeichen"));
        stamm->FieldByName(name)->SetDisplayWidth(2);
    }
    whenModal<TBMForm>("bookmark_dialog", [](TBMForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Lesezeichen [Stamm.db]"));
        EXPECT_EQ(d.BMGrid->horizontalHeaderItem(0)->text(), QStringLiteral("Nr"));
        for (int c = 0; c < d.BMGrid->columnCount(); ++c) // every caption reads whole
            EXPECT_GE(d.BMGrid->columnWidth(c), d.BMGrid->horizontalHeader()->sectionSizeHint(c))
                << d.BMGrid->horizontalHeaderItem(c)->text().toStdString();
        EXPECT_EQ(d.BMGrid->rowCount(), 3);
        // A1's bookmark moves from row 1 to row 3 and is renumbered 3. A2 then sits in row 0 as
        // number 1.
        d.BMGridRowMoved(1, 3); // A1's bookmark goes last
        EXPECT_EQ(d.BMGrid->item(2, 0)->text(), QStringLiteral("3"));
        EXPECT_EQ(d.BMGrid->item(2, 1)->text(), QStringLiteral("A1"));
        d.BMGrid->selectRow(0);
        d.DelBtnClick(); // A2's bookmark, now number 1
        EXPECT_EQ(d.BMGrid->rowCount(), 2);
        // After the delete, the rows are A3 and A1, so row 1 is A1 and OK jumps there.
        d.BMGrid->selectRow(1);
        d.OKBtn->click();
    });
    ext->HandleNBBtn(nbGotoBookmark, 0, 0);
    EXPECT_EQ(current(*stamm), "A1");
    EXPECT_EQ(defs->Bookmarks().Count(), 2);
}

TEST_F(DialogsTest, FilterDialogChecksRowsAndFilters)
{
    focus(editGruppe);
    whenModal<TFilterForm>("filter_dialog", [this](TFilterForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filterdefinition [Stamm.db]"));
        // The focused field is chosen in the first row.
        EXPECT_EQ(d.Feld[0]->currentText(), QStringLiteral("Gruppe"));
        EXPECT_EQ(d.Operator[0]->currentText(), QStringLiteral("Gleich"));
        EXPECT_TRUE(d.Operant[0]->isEnabled());
        EXPECT_EQ(d.Verkn[0]->currentText(), QStringLiteral("Und"));
        EXPECT_TRUE(d.Feld[1]->isEnabled());
        EXPECT_EQ(d.Feld[0]->findText(QStringLiteral("Bemerkung")), -1); // no memo fields

        // A pattern made only of wildcards is rejected, and the dialog stays open.
        d.Operant[0]->setText(QStringLiteral(".."));
        messages.expectError(QStringLiteral("Vor dem Wildcard muß wenigstens ein Zeichen stehen !"));
        d.OKBtn->click();
        EXPECT_TRUE(d.isVisible());

        // A non-date operand for the Datum row fails the type check, even though the first row is
        // now valid.
        d.ChooseField(1, QStringLiteral("Datum"));
        d.Operant[1]->setText(QStringLiteral("kein Datum"));
        d.Operant[0]->setText(QStringLiteral("li.."));
        messages.expectError(QStringLiteral("Eingabe nicht vom erwarteten Typ !"));
        d.OKBtn->click();
        EXPECT_TRUE(d.isVisible());

        d.Operator[1]->setCurrentText(QStringLiteral("Nicht leer"));
        // setCurrentText does not emit activated, so the signal is sent by hand to make the dialog
        // disable the operand.
        emit d.Operator[1]->activated(d.Operator[1]->currentIndex());
        EXPECT_FALSE(d.Operant[1]->isEnabled());
        d.OKBtn->click();
    });
    ext->HandleNBBtn(nbTblFilter, 0, 0);
    EXPECT_TRUE(messages.verifyDone());
    EXPECT_EQ(ext->FilterState(), kFilterActive);
    EXPECT_EQ(vehicles(*stamm), QStringList({"A1", "A2"})); // "li.." ignores case, A4 has no date

    // Opened again it shows the rows as entered; OK without rows removes the filter.
    whenModal<TFilterForm>(nullptr, [](TFilterForm &d) {
        EXPECT_EQ(d.Feld[0]->currentText(), QStringLiteral("Gruppe"));
        EXPECT_EQ(d.Operant[0]->text(), QStringLiteral("li.."));
        EXPECT_EQ(d.Feld[1]->currentText(), QStringLiteral("Datum"));
        EXPECT_EQ(d.Operator[1]->currentText(), QStringLiteral("Nicht leer"));
        EXPECT_EQ(d.Verkn[0]->currentText(), QStringLiteral("Und"));
        d.DeleteRow(0);
        d.DeleteRow(1);
        d.OKBtn->click();
    });
    ext->HandleNBBtn(nbTblFilter, 0, 0);
    // With no rows left, OK removes the filter and all five records show again.
    EXPECT_EQ(stamm->RecordCount(), 5);
    EXPECT_EQ(ext->FilterState(), 1);
}

// The extender reaches its dialogs and views only through the set in force,
// which every program linking the navigation set puts in force as it starts:
// this test program did nothing for it.
TEST_F(DialogsTest, TheDialogsAndViewsAreInForceFromTheStart)
{
    EXPECT_TRUE(SpecialFormsPresent());
}

namespace {
// Filled by the message handler below and cleared at the start of the test that installs it.
QStringList criticals;
void keepCriticals(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg)
        criticals << text;
}
} // namespace

TEST_F(DialogsTest, WithoutDialogsInForceACommandTellsTheUserInGermanAndLogsCritical)
{
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "a debug build stops at the assertion instead";
#endif
    // The destructor puts back the previous dialog set and message handler, which the two setters
    // return, even when an assertion ends the test early.
    struct Restore {
        SpecialForms *forms;
        QtMessageHandler handler;
        ~Restore()
        {
            PutSpecialFormsInForce(forms);
            qInstallMessageHandler(handler);
        }
    } restore{PutSpecialFormsInForce(nullptr), qInstallMessageHandler(keepCriticals)};
    criticals.clear();
    const QString text = QStringLiteral("Diese Funktion ist in diesem Programm nicht verfügbar.");

    messages.expectError(text);
    // The command shows the German text as an error and opens no modal widget.
    ext->HandleNBBtn(nbSearch, 0, 0);
    EXPECT_TRUE(messages.verifyDone());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Called directly, the views fail the same way.
    try {
        ext->ShowTableView(stamm.get(), nullptr, false);
        ADD_FAILURE() << "no error without dialogs and views";
    } catch (const std::logic_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), text);
    }
    // Two critical log lines: one for the command and one for the direct call.
    EXPECT_EQ(criticals.size(), 2);
}
