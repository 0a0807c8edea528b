// The table view and the single-record view: opening, the field list, OK and
// the back key, synchronised views over text tables and queries, the detail's
// master, the built controls and their layouts.
#include <QApplication>

#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "extender_fixture.h"
#include "modal_helper.h"
#include "navigation/ansichten/SingleRecViewForm.h"
#include "navigation/ansichten/TableViewForm.h"
#include "navigation/erweiterung/TableDefs.h"
#include "temp_dir.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBImage.h"
#include "ui/DBMemo.h"

using namespace nav;

namespace {

// Counted from F1, an offset of 6 gives the seventh function key. The tests below use it as the
// back key, which moves the form to the view's record.
constexpr int kF7 = vk::F1 + 6;

// Each test starts with the main form shown and the Stamm table on its first record, A1. The clone
// and position checks below count on that.
class TableViews : public ExtenderFixture {
protected:
    TableViews()
    {
        form->show();
        stamm->First();
    }
    // Dereferenced without a check, so each test here assumes the extender already keeps
    // definitions for the Stamm data set.
    TTableDefs &defs() { return *ext->TableDefsOf(stamm.get()); }
    // Passes the key through the view's own extender, as if it had been pressed physically, and
    // returns the handled flag that the tests assert.
    static bool key(NavViewForm &view, int key, TShiftState shift = 0)
    {
        bool handled = false;
        view.Extender()->FormOnKeyPhysical(key, shift, handled);
        return handled;
    }
    // Three rounds of events and deferred deletes let the events posted during one round also run,
    // along with any deletions they queue. After that a QPointer to a closed view reads null.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace

TEST_F(TableViews, TheFieldListShowsItsFieldsInOrderAndOKMovesTheForm)
{
    // Only records for the table view are altered, so every other special form keeps its defaults.
    ext->OnSpecialForm = [](TDBVexarion &, TFormEventRec &r) {
        if (r.FormType != sfTableView)
            return;
        // The lowercase kfznr still yields the column title KfzNr below, so names in this list are
        // matched without regard to case.
        r.ShowFields = QStringLiteral("Gruppe;kfznr;Km");
        // The expected titles are the field names, not these labels, so a label list shorter than
        // the field list is not applied.
        r.DisplayLabels = QStringLiteral("Gruppe der Fahrzeuge;Kennzeichen"); // two labels for three fields
        r.VisBtnsSearch = 223;
        r.VisBtnsMove = 45;
        r.VisBtnsExtend = 2;
    };
    // Recomputes which buttons are possible now that the hook is set, before the table view is
    // asked for.
    ext->CheckPossibilities();
    ASSERT_TRUE(ext->Possible()[nbTableView]);
    QString title;
    QStringList titles;
    int selected = -1;
    NavButtonSet buttons;
    bool cancelShown = false;
    // The values are copied out inside the callback and checked only after the modal call below
    // has returned.
    whenModal<TTableViewForm>(
        [&](TTableViewForm &v) {
            title = v.windowTitle();
            for (int c = 0; c < v.TblGrid->columnCount(); ++c)
                titles << v.TblGrid->columnTitle(c);
            selected = v.TblGrid->selectedIndex();
            buttons = v.TVNav->VisibleButtons();
            cancelShown = v.CancelBtn->isVisibleTo(&v);
            v.TblSource->DataSet()->Locate(QStringLiteral("KfzNr"), QStringLiteral("A3"));
            v.OKBtn->click();
        },
        "table_view_list");
    ext->HandleNBBtn(nbTableView, 0, 0);
    // The title names the table that the view shows.
    EXPECT_EQ(title, QStringLiteral("Tabellenansicht [Stamm.db]"));
    EXPECT_EQ(titles, (QStringList{"Gruppe", "KfzNr", "Km"}));
    EXPECT_EQ(selected, 1); // the focused control's field
    EXPECT_TRUE(cancelShown);
    // 223, 45 and 2: no table filter, no group moves, only the memo view.
    for (int b : {nbSearch, nbSearchInc, nbSearchNext, nbSetBookmark, nbGotoBookmark, nbActiveFilter,
                  nbIndexSelect, nbFirst, nbPrior, nbNext, nbLast, nbMemoView})
        EXPECT_TRUE(buttons.test(static_cast<std::size_t>(b))) << b;
    for (int b : {nbTblFilter, nbTableView, nbSingleRecView, nbPGroup, nbNGroup, nbInsert, nbEdit, nbLookUp,
                  nbGlobalEdit})
        EXPECT_FALSE(buttons.test(static_cast<std::size_t>(b))) << b;
    EXPECT_EQ(current(*stamm), QStringLiteral("A3"));
    EXPECT_EQ(defs().TableView(), nullptr); // freed after the modal view
    // An empty message text means the run showed no message.
    EXPECT_EQ(message->text(), QString());
}

TEST_F(TableViews, AnOpenViewComesForwardAndTheBackKeyMovesTheForm)
{
    // With a sizeable border the view opens modeless. HandleNBBtn then returns while the view is
    // still up, and the definitions keep it.
    ext->BorderStyleTblView = TFormBorderStyle::bsSizeable;
    ext->HandleNBBtn(nbTableView, 0, 0);
    // A QPointer is used so the test can see the view become null once its deferred deletion has
    // run.
    QPointer<TTableViewForm> view = qobject_cast<TTableViewForm *>(defs().TableView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->Modeless());
    // The modeless view browses a clone. Moving in the clone leaves Stamm where it is until the
    // back key is pressed.
    dbe::TDataSet *clone = view->TblSource->DataSet();
    ASSERT_NE(clone, stamm.get());
    EXPECT_EQ(current(*clone), QStringLiteral("A1"));
    // Columns as the form's data set has them, every field.
    EXPECT_EQ(view->TblGrid->columnCount(), stamm->FieldCount());

    // The second command finds the open view, restores it from its minimised state and brings the
    // clone to Stamm's record, which is B5 after Last.
    stamm->Last();
    view->showMinimized();
    ext->HandleNBBtn(nbTableView, 0, 0);
    EXPECT_EQ(defs().TableView(), view.data());
    EXPECT_FALSE(view->isMinimized());
    EXPECT_EQ(current(*clone), QStringLiteral("B5"));

    // Only the clone moves here. Stamm reaches A2 only through the back key.
    clone->Locate(QStringLiteral("KfzNr"), QStringLiteral("A2"));
    EXPECT_FALSE(key(*view, kF7, ssShift)); // only with the shortcut's own shift state
    EXPECT_TRUE(key(*view, kF7));
    EXPECT_EQ(current(*stamm), QStringLiteral("A2"));
    EXPECT_TRUE(view->isVisible());

    // The view closes at once but is freed only by the deferred delete that settle runs.
    EXPECT_TRUE(key(*view, vk::Escape));
    settle();
    EXPECT_FALSE(view); // closed and freed
    EXPECT_EQ(defs().TableView(), nullptr);
    EXPECT_EQ(current(*stamm), QStringLiteral("A2")); // Cancel moves nothing
}

TEST_F(TableViews, TextTablesAndQueriesAreShownSynchronised)
{
    // A fixed-format schema with one CHAR field of width 2. With the three lines of tank.txt it
    // makes a three-row text table.
    testsupport::writeFile(dir / "TANK.SCH", "[TANK]\r\nFILETYPE = FIXED\r\nCHARSET = ascii\r\n"
                                             "Field1 = Satzart,CHAR,2,00,00\r\n");
    testsupport::writeFile(dir / "tank.txt", "01\r\n02\r\n03\r\n");
    dbe::TTable text(session.get());
    text.SetDatabaseName(QString::fromStdString(dir.str()));
    text.SetTableName(QStringLiteral("tank.txt"));
    text.Open();
    dbe::TQuery query(session.get());
    query.SetDatabaseName(QStringLiteral("Daten"));
    // The query filters on Km > 1000, and the test expects three rows from it as well.
    query.SetSQL({QStringLiteral("select KfzNr, Gruppe from Stamm where Km > 1000")});
    query.Open();
    // For both the text table and the query, the view works on the data set itself rather than a
    // clone. It shows OK but no Cancel.
    for (dbe::TDataSet *shown : std::initializer_list<dbe::TDataSet *>{&text, &query}) {
        bool synchronised = false, cancelShown = true, okShown = false;
        dbe::TDataSet *viewed = nullptr;
        int rows = 0;
        whenModal<TTableViewForm>([&](TTableViewForm &v) {
            synchronised = v.Synchronised();
            cancelShown = v.CancelBtn->isVisibleTo(&v);
            okShown = v.OKBtn->isVisibleTo(&v);
            viewed = v.TblSource->DataSet();
            rows = v.TblGrid->model()->rowCount();
            v.OKBtn->click();
        });
        ext->ShowTableView(shown, nullptr, false);
        EXPECT_TRUE(synchronised);
        EXPECT_FALSE(cancelShown);
        EXPECT_TRUE(okShown);
        EXPECT_EQ(viewed, shown);
        EXPECT_EQ(rows, 3);
    }
}

TEST_F(TableViews, OKOnADetailOfAnotherMasterMovesTheMaster)
{
    auto tours = table("Tour.db");
    addTour(*tours, "A1", "01.01.2024", 1);
    addTour(*tours, "A3", "02.01.2024", 2);
    addTour(*tours, "ZZ", "03.01.2024", 3); // its master is missing
    // A one-field link over the three-field primary index.
    tours->SetMasterSource(source.get());
    tours->SetMasterFields(QStringLiteral("KfzNr"));
    // The detail is linked to the master on A1, which has one tour, so only one record shows
    // through the link.
    ASSERT_EQ(tours->RecordCount(), 1);

    // The view reaches the A3 tour even though the detail is limited to A1. OK then moves the
    // master to A3 and the detail to tour 2.
    whenModal<TTableViewForm>([&](TTableViewForm &v) {
        v.TblSource->DataSet()->Locate(QStringLiteral("KfzNr"), QStringLiteral("A3"));
        v.OKBtn->click();
    });
    ext->ShowTableView(tours.get(), nullptr, false);
    EXPECT_EQ(current(*stamm), QStringLiteral("A3"));
    EXPECT_EQ(tours->FieldByName("Tour")->AsInteger(), 2);

    // ZZ has no master record, so OK reports the integrity error instead of moving. The view stays
    // open with no modal result until Cancel closes it.
    messages.expectError(
        QStringLiteral("Fehler in Referentieller Integrität!\nSchlüsselwerte in Haupttabelle "
                       "Stamm.db nicht gefunden."));
    bool stayedOpen = false;
    whenModal<TTableViewForm>([&](TTableViewForm &v) {
        v.TblSource->DataSet()->Locate(QStringLiteral("KfzNr"), QStringLiteral("ZZ"));
        v.OKBtn->click();
        stayedOpen = v.isVisible() && v.modalResult() == ui::mrNone;
        v.CancelBtn->click();
    });
    ext->ShowTableView(tours.get(), nullptr, false);
    EXPECT_TRUE(stayedOpen);
    // The failed OK leaves the master on A3, where the first pass put it.
    EXPECT_EQ(current(*stamm), QStringLiteral("A3"));
}

TEST_F(TableViews, TheViewTellsARecordOutsideTheDetailRange)
{
    ext->BorderStyleTblView = TFormBorderStyle::bsSizeable;
    ext->HandleNBBtn(nbTableView, 0, 0);
    TTableViewForm *view = qobject_cast<TTableViewForm *>(defs().TableView());
    ASSERT_TRUE(view);
    bool handled = false;
    // The end-of-table engine error is handled and shown as a status text. Any other code, as in
    // the second call, is left unhandled.
    view->TblDBVexarion->FormOnException(view, dbe::EDBEngineError(dbe::ErrorCode::EndOfTable, "x"), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(view->TVStatusPanel->text(), QStringLiteral("Datensatz liegt außerhalb des Detailbereichs"));
    handled = false;
    view->TblDBVexarion->FormOnException(view, dbe::EDBEngineError(8705, "x"), handled);
    EXPECT_FALSE(handled);
}

TEST_F(TableViews, TheSingleRecordViewBuildsOneControlPerField)
{
    // The single-record view opens synchronised by default, so it binds to Stamm directly.
    ext->HandleNBBtn(nbSingleRecView, 0, 0);
    QPointer<TSingleRecViewForm> view = qobject_cast<TSingleRecViewForm *>(defs().SingleRecView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->Synchronised()); // SRVSynchronIsDefault
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Einzeldatensatzansicht [Stamm.db]"));
    ASSERT_EQ(view->Controls.size(), stamm->FieldCount());
    // Fields and Controls run in parallel, so a field's position in Fields picks its control.
    auto controlOf = [&](const char *name) {
        return view->Controls[view->Fields.indexOf(stamm->FieldByName(name))];
    };
    EXPECT_TRUE(qobject_cast<ui::DBEdit *>(controlOf("KfzNr")));
    EXPECT_TRUE(qobject_cast<ui::DBEdit *>(controlOf("Stempel")));
    auto *aktiv = qobject_cast<ui::DBCheckBox *>(controlOf("Aktiv"));
    ASSERT_TRUE(aktiv);
    // The Aktiv check box allows a third, grayed state and is built square.
    EXPECT_TRUE(aktiv->allowGrayed());
    EXPECT_EQ(aktiv->width(), aktiv->height());
    EXPECT_TRUE(qobject_cast<ui::DBMemo *>(controlOf("Bemerkung")));
    EXPECT_TRUE(qobject_cast<ui::DBImage *>(controlOf("Bild")));
    EXPECT_EQ(controlOf("KfzNr")->property("dataField").toString(), QStringLiteral("KfzNr"));
    // Every label has an accelerator, no two the same.
    QSet<QChar> taken;
    // Accelerators are compared in upper case, so & before a and & before A count as the same key.
    for (QLabel *label : view->Labels) {
        const qsizetype at = label->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << label->text().toStdString();
        EXPECT_FALSE(taken.contains(label->text()[at + 1].toUpper()));
        taken.insert(label->text()[at + 1].toUpper());
    }

    // Settling first makes sure a build still pending from the opening is not counted as a
    // rebuild.
    settle(); // ready
    const int count = view->RebuildCount();
    // A change of width rebuilds once. A change of height alone, a click on the layout already
    // checked and any resize after RebuildOnResize is turned off add no further rebuild.
    view->resize(view->width() + 120, view->height());
    settle();
    EXPECT_EQ(view->RebuildCount(), count + 1);
    view->resize(view->width(), view->height() + 50); // same width
    settle();
    EXPECT_EQ(view->RebuildCount(), count + 1);
    view->LayoutItemClick(view->piVertLeftRight); // already checked
    settle();
    EXPECT_EQ(view->RebuildCount(), count + 1);
    view->Options.RebuildOnResize = false;
    view->resize(view->width() + 60, view->height());
    settle();
    EXPECT_EQ(view->RebuildCount(), count + 1);

    // Synchronised: the back key has nothing to move and keeps the view.
    EXPECT_TRUE(key(*view, kF7));
    EXPECT_TRUE(view->isVisible());
    // Escape is refused while the data set is in edit state and is accepted again after Cancel.
    stamm->Edit();
    EXPECT_FALSE(key(*view, vk::Escape)); // not while editing
    stamm->Cancel();
    EXPECT_TRUE(key(*view, vk::Escape));
    settle();
    EXPECT_FALSE(view);
}

TEST_F(TableViews, ASynchronisedSingleRecordViewFollowsItsDataSetWhenItIsOpenedAgain)
{
    ext->HandleNBBtn(nbSingleRecView, 0, 0);
    QPointer<TSingleRecViewForm> view = qobject_cast<TSingleRecViewForm *>(defs().SingleRecView());
    ASSERT_TRUE(view && view->Synchronised());
    settle();
    ASSERT_EQ(view->Controls.size(), stamm->FieldCount());
    QPointer<QWidget> before = view->Controls.first();

    // Closing Stamm drops all controls. Opening it again builds new widgets, so the saved first
    // control is gone.
    stamm->Close();
    EXPECT_TRUE(view->Controls.isEmpty()); // nothing left bound to the closed data set
    stamm->Open();
    settle();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Controls.size(), stamm->FieldCount());
    EXPECT_FALSE(before); // built anew
}

TEST_F(TableViews, TheFourLayoutsPlaceLabelsBesideOrAboveTheirControls)
{
    ext->HandleNBBtn(nbSingleRecView, 0, 0);
    TSingleRecViewForm *view = qobject_cast<TSingleRecViewForm *>(defs().SingleRecView());
    ASSERT_TRUE(view);
    // A fixed size makes the four layouts comparable and gives the controls a known width to fit
    // into.
    view->resize(640, 480);
    settle();
    struct Step {
        QAction *item;
        TSingleRecLayout layout;
        const char *shot;
    };
    // Each step picks a layout item and checks that the item is checked and the layout is set. It
    // then checks that every label sits above its control (across and top layouts) or to its left
    // (the two left layouts), and that each control ends within the scroll content.
    for (const Step &s : {Step{view->piHoriz, TSingleRecLayout::srlHoriz, "srv_across"},
                          Step{view->piVertTop, TSingleRecLayout::srlVertTop, "srv_top"},
                          Step{view->piVertLeftLeft, TSingleRecLayout::srlVertLeftLeft, "srv_left"},
                          Step{view->piVertLeftRight, TSingleRecLayout::srlVertLeftRight, "srv_right"}}) {
        view->LayoutItemClick(s.item);
        settle();
        EXPECT_EQ(view->Options.Layout, s.layout);
        EXPECT_TRUE(s.item->isChecked());
        // Saves a picture of each layout under /tmp for inspection by eye.
        view->grab().save(QStringLiteral("/tmp/nav31_%1.png").arg(QLatin1String(s.shot)));
        for (int i = 0; i < view->Controls.size(); ++i) {
            const QRect label = view->Labels[i]->geometry();
            const QRect control = view->Controls[i]->geometry();
            if (s.layout == TSingleRecLayout::srlHoriz || s.layout == TSingleRecLayout::srlVertTop)
                EXPECT_LE(label.bottom(), control.top()) << i;
            else
                EXPECT_LE(label.right(), control.left()) << i;
            EXPECT_LE(control.right(), view->ScrollContent->width()) << i;
        }
    }
    // After the last step the first item is unchecked again, so only one layout item is checked at
    // a time.
    EXPECT_FALSE(view->piHoriz->isChecked());
}

TEST_F(TableViews, ABuildErrorOfTheSingleRecordViewIsShown)
{
    // Throwing from the init hook for Km stops the build. No view is kept, and the exception's
    // text becomes the message.
    ext->SRVInitControl = [](dbe::TField *field, QWidget *) {
        if (field->FieldName() == QLatin1String("Km"))
            throw dbe::EDatabaseError(QStringLiteral("Feld Km nicht darstellbar"));
    };
    ext->HandleNBBtn(nbSingleRecView, 0, 0);
    EXPECT_EQ(defs().SingleRecView(), nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Feld Km nicht darstellbar"));
}
