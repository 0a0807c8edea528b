// The extender on a form over a real table: hooks, commands, keys, global
// edit, status and messages.
#include <stdexcept>

#include <QSignalSpy>

#include "dbe/Errors.h"
#include "extender_fixture.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/gemeinsam/NavExceptions.h"
#include "ui/AppHooks.h"
#include "ui/DatePicker.h"
#include "ui/Guard.h"

#include <QLineEdit>

using namespace nav;

using ExtenderTest = ExtenderFixture;

// The fixture already put one extender on the form, so a second one on that form is refused. So is
// one with a null owner. Each refusal is a std::runtime_error with a fixed German text, and the
// test compares the exact texts.
TEST_F(ExtenderTest, OnlyOneExtenderPerForm)
{
    try {
        TDBVexarion second(form.get());
        FAIL() << "a second extender was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Ein TDBVexarion pro Formular reicht.");
    }
    try {
        TDBVexarion none(nullptr);
        FAIL() << "an extender without form was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "TDBVexarion kann nur in ein Formular plaziert werden.");
    }
    // A control on the form finds the form too (and the form has one already).
    EXPECT_THROW(TDBVexarion onControl{editNr}, std::runtime_error);
}

TEST_F(ExtenderTest, HooksComeBackInReverseOrderOfActivation)
{
    // The fixture's extender is taken off first, so the counting handler installed next becomes
    // the one that both extenders chain to.
    ext->Deactivate(form.get());
    int before = 0;
    // ScopedHook makes the counting lambda the current message handler for this scope. `before`
    // counts how many key messages reach it.
    ui::ScopedHook<ui::MessageHandler> original(ui::hooks().message,
                                                [&](const ui::KeyMessage &, bool &) { ++before; });
    ui::FormBase other(QStringLiteral("Other"));
    TDBVexarion second(&other);

    // The calls nest like a stack: ext is activated before second and deactivated after it. Each
    // Deactivate puts back the handler that was current at its own Activate.
    ext->Activate(form.get());
    EXPECT_TRUE(ext->HooksInstalled());
    second.Activate(&other);
    second.Deactivate(&other);
    ext->Deactivate(form.get());

    bool handled = false;
    // With both extenders deactivated, the current handler must be the counting lambda again.
    // Calling it directly therefore gives before == 1.
    ui::hooks().message.current()(ui::KeyMessage{}, handled);
    EXPECT_EQ(before, 1);
    EXPECT_FALSE(ext->HooksInstalled());
}

TEST_F(ExtenderTest, KeysNotHandledReachThePreviousHandler)
{
    // A key of another form goes on to the handler installed before.
    ext->Deactivate(form.get());
    // `chained` counts the keys that are passed on to the handler installed before the extender.
    int chained = 0;
    ui::ScopedHook<ui::MessageHandler> original(ui::hooks().message,
                                                [&](const ui::KeyMessage &, bool &) { ++chained; });
    ext->Activate(form.get());
    // A plain "a" is not a shortcut, so press returns false (not handled) and the key reaches the
    // earlier handler, making chained 1.
    EXPECT_FALSE(press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_EQ(chained, 1);
    // Without ieShortCuts every key of the form is swallowed.
    ext->SetInterfacesNormal(ieNavbars | ieDisplay);
    EXPECT_TRUE(press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_EQ(chained, 1);
    ext->Deactivate(form.get()); // before the handler it chains to goes
}

TEST_F(ExtenderTest, MoveCommandsAndTheirEvents)
{
    // The Stamm fixture holds A1, A2, A3, A4 and B5 in that order. nbNext goes from A1 to A2, and
    // nbLast goes to B5.
    ext->HandleNBBtn(nbNext, 0, 0);
    EXPECT_EQ(current(*stamm), "A2");
    ext->HandleNBBtn(nbLast, 0, 0);
    EXPECT_EQ(current(*stamm), "B5");
    // With MoveBy 3, nbPGroup moves three records back: from record 5 (B5) to record 2 (A2).
    ext->MoveBy = 3;
    ext->HandleNBBtn(nbPGroup, 0, 0);
    EXPECT_EQ(current(*stamm), "A2");

    // The Before event may change the command; nbUserBtn has no After event.
    QList<int> after;
    // The Before event gets the button by reference. Rewriting nbPrior to nbFirst makes the
    // command a jump to A1, and the After event then sees nbFirst.
    ext->BeforeHandleNBBtn = [](TDBVexarion &, TDBVNavigateBtn &b, TShiftState &, int &) {
        if (b == nbPrior)
            b = nbFirst;
    };
    ext->AfterHandleNBBtn = [&](TDBVexarion &, TDBVNavigateBtn &b, TShiftState &, int &) { after << b; };
    ext->HandleNBBtn(nbPrior, 0, 0);
    EXPECT_EQ(current(*stamm), "A1");
    // `after` holds only nbFirst, because nbUserBtn raises no After event.
    ext->HandleNBBtn(nbUserBtn, 0, 0);
    EXPECT_EQ(after, QList<int>({nbFirst}));

    // Possibilities follow: at the first record no backward move.
    EXPECT_FALSE(ext->Possible()[nbPrior]);
    EXPECT_TRUE(ext->Possible()[nbNext]);
    // The bar's buttons follow Possible(): at A1 Prior is disabled and Next is enabled.
    EXPECT_FALSE(bar->Button(nbPrior)->isEnabled());
    EXPECT_TRUE(bar->Button(nbNext)->isEnabled());
}

TEST_F(ExtenderTest, DeleteAsksUnlessConfirmDeleteIsOff)
{
    // expectConfirm queues the expected question together with its answer. Answering false leaves
    // all five records.
    messages.expectConfirm(QStringLiteral("Datensatz wirklich löschen ?"), false);
    ext->HandleNBBtn(nbDelete, 0, 0);
    EXPECT_EQ(stamm->RecordCount(), 5);
    // ConfDelQuestion replaces the default question text. Answering true deletes one record.
    ext->ConfDelQuestion = QStringLiteral("Fahrzeug löschen?");
    messages.expectConfirm(QStringLiteral("Fahrzeug löschen?"), true);
    ext->HandleNBBtn(nbDelete, 0, 0);
    EXPECT_EQ(stamm->RecordCount(), 4);
    // With ConfirmDelete off, no question is asked and the delete runs at once. verifyDone then
    // checks that every queued expectation was used.
    ext->ConfirmDelete = false;
    ext->HandleNBBtn(nbDelete, 0, 0);
    EXPECT_EQ(stamm->RecordCount(), 3);
    EXPECT_TRUE(messages.verifyDone());
}

TEST_F(ExtenderTest, DuplicateRecordFillsOnlyEmptyFields)
{
    // On the last record a new one is appended.
    stamm->Last();
    // On the last record (B5, group Bus), nbDupRecord appends an insert that takes Gruppe from B5.
    // Only KfzNr has to be set before Post.
    ext->HandleNBBtn(nbDupRecord, 0, 0);
    EXPECT_EQ(stamm->State(), dbe::TDataSetState::dsInsert);
    EXPECT_EQ(stamm->FieldByName("Gruppe")->AsString(), "Bus");
    stamm->FieldByName("KfzNr")->SetAsString(QStringLiteral("B6"));
    stamm->Post();
    EXPECT_EQ(vehicles(*stamm), QStringList({"A1", "A2", "A3", "A4", "B5", "B6"}));

    // Elsewhere it moves on and inserts there; a value the new record already
    // has is kept.
    stamm->First();
    // OnNewRecord sets Km to 7 before the copy. Km keeps 7, while the still empty Gruppe takes
    // A1's value "Lieferung".
    stamm->OnNewRecord = [](dbe::TDataSet &ds) { ds.FieldByName("Km")->SetAsInteger(7); };
    ext->HandleNBBtn(nbDupRecord, 0, 0);
    EXPECT_EQ(stamm->State(), dbe::TDataSetState::dsInsert);
    EXPECT_EQ(stamm->FieldByName("Gruppe")->AsString(), "Lieferung");
    EXPECT_EQ(stamm->FieldByName("Km")->AsInteger(), 7);
    stamm->Cancel();
}

TEST_F(ExtenderTest, GlobalEditLocksExactlyTheWritableControls)
{
    // editGruppe is read-only before global edit is managed, so the extender must leave it
    // read-only in both modes.
    editGruppe->setProperty("readOnly", true);
    // Managing global edit starts in read mode. Data controls and the grid become read-only and
    // insert is impossible, but the global edit button stays enabled and unchecked.
    ext->SetManageGlobalEdit(true);
    EXPECT_FALSE(ext->GlobalEdit());
    EXPECT_TRUE(editNr->property("readOnly").toBool());
    EXPECT_TRUE(grid->property("readOnly").toBool());
    EXPECT_FALSE(ext->Possible()[nbInsert]);
    EXPECT_TRUE(ext->Possible()[nbGlobalEdit]);
    EXPECT_TRUE(bar->Button(nbGlobalEdit)->isEnabled());
    EXPECT_FALSE(bar->Button(nbGlobalEdit)->isChecked());

    // The global edit button switches to edit mode. The locked controls are unlocked and the
    // button is shown checked.
    ext->HandleNBBtn(nbGlobalEdit, 0, 0);
    EXPECT_TRUE(ext->GlobalEdit());
    EXPECT_FALSE(editNr->property("readOnly").toBool());
    EXPECT_FALSE(grid->property("readOnly").toBool());
    EXPECT_TRUE(editGruppe->property("readOnly").toBool()); // was read-only before
    EXPECT_TRUE(bar->Button(nbGlobalEdit)->isChecked());

    // Going back to read mode posts a pending edit first.
    stamm->Edit();
    stamm->FieldByName("Gruppe")->SetAsString(QStringLiteral("Neu"));
    // An OnEditChange handler that leaves canChange alone allows the switch. Leaving edit mode
    // then posts the pending "Neu" first, so the set is back in dsBrowse with the value kept.
    ext->OnEditChange = [](TDBVexarion &, bool, bool &) {};
    ext->SwitchGlobalEdit(false);
    EXPECT_EQ(stamm->State(), dbe::TDataSetState::dsBrowse);
    EXPECT_EQ(stamm->FieldByName("Gruppe")->AsString(), "Neu");

    // Setting canChange to false vetoes the switch, so GlobalEdit stays false.
    ext->OnEditChange = [](TDBVexarion &, bool, bool &canChange) { canChange = false; };
    ext->SwitchGlobalEdit(true);
    EXPECT_FALSE(ext->GlobalEdit());
}

TEST_F(ExtenderTest, BookmarkShortcutTakesTheNextDigit)
{
    stamm->Next();
    // Ctrl+K makes the extender wait for a digit. The digit 3 stores bookmark 3 for the current
    // record A2 in the table definitions of the fixture's data source.
    EXPECT_TRUE(press(Qt::Key_K, Qt::ControlModifier));
    EXPECT_TRUE(ext->WaitingForSetBookmarkDigit());
    EXPECT_TRUE(press(Qt::Key_3, Qt::NoModifier, QStringLiteral("3")));
    TTableDefs *defs = ext->TableDefsOf(source.get());
    ASSERT_EQ(defs->Bookmarks().Count(), 1);
    EXPECT_GE(defs->Bookmarks().IndexOf(3), 0);

    // A letter after Ctrl+K sets nothing and reaches the control.
    EXPECT_TRUE(press(Qt::Key_K, Qt::ControlModifier));
    // A non-digit ends the wait without setting a bookmark. The key is not handled, so it reaches
    // the control.
    EXPECT_FALSE(press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_FALSE(ext->WaitingForSetBookmarkDigit());
    EXPECT_EQ(defs->Bookmarks().Count(), 1);

    stamm->Last();
    // Ctrl+Q followed by 3 goes to bookmark 3, from B5 back to A2.
    EXPECT_TRUE(press(Qt::Key_Q, Qt::ControlModifier));
    EXPECT_TRUE(press(Qt::Key_3, Qt::NoModifier, QStringLiteral("3")));
    EXPECT_EQ(current(*stamm), "A2");

    // A bookmark whose record is gone gives the warning line.
    stamm->Delete();
    // A2 was deleted, so bookmark 3 no longer finds its record, and the message panel shows a line
    // starting with "Lesezeichen 3: ".
    EXPECT_TRUE(press(Qt::Key_Q, Qt::ControlModifier));
    EXPECT_TRUE(press(Qt::Key_3, Qt::NoModifier, QStringLiteral("3")));
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("Lesezeichen 3: ")))
        << message->text().toStdString();
}

TEST_F(ExtenderTest, MoveKeysKeepTheirMeaningInAGrid)
{
    // Outside the grid, PageDown is the extender's move command (A1 to A2). In the grid, press
    // returns false and the record stays on A2.
    EXPECT_TRUE(press(Qt::Key_PageDown));
    EXPECT_EQ(current(*stamm), "A2");
    focus(grid);
    EXPECT_FALSE(press(Qt::Key_PageDown));
    EXPECT_EQ(current(*stamm), "A2");
}

TEST_F(ExtenderTest, EnterMovesOnAndWrapsInTheGrid)
{
    // The form is shown so that editNr can take the focus.
    form->show();
    editNr->setFocus();
    // Return in an edit is handled, while Ctrl+Return is not.
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(press(Qt::Key_Return, Qt::ControlModifier) == false);

    focus(grid);
    // From the last column, Return wraps to column 0 on the next record (A1 to A2). Shift+Return
    // then wraps back to the last column of A1.
    grid->setSelectedIndex(grid->columnCount() - 1);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(current(*stamm), "A2");
    EXPECT_TRUE(press(Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(grid->selectedIndex(), grid->columnCount() - 1);
    EXPECT_EQ(current(*stamm), "A1");
}

TEST_F(ExtenderTest, DownAtTheLastGridRowInReadModeIsSwallowed)
{
    // In read mode, Down on the last grid row is swallowed (press returns true). On the first
    // record the key is left to the grid.
    ext->SetManageGlobalEdit(true);
    focus(grid);
    stamm->Last();
    EXPECT_TRUE(press(Qt::Key_Down));
    stamm->First();
    EXPECT_FALSE(press(Qt::Key_Down));
}

TEST_F(ExtenderTest, IncrementalSearchTakesOnlyTextsThatFind)
{
    focus(editGruppe);
    // With editGruppe focused, the incremental search looks in its field, Gruppe.
    ext->HandleNBBtn(nbSearchInc, 0, 0);
    ASSERT_TRUE(ext->IncSearchOn());
    EXPECT_TRUE(press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    EXPECT_EQ(current(*stamm), "B5");
    EXPECT_EQ(ext->IncSearchText(), "b");
    // A letter that would make the text find nothing is dropped: "bx" finds nothing, so the text
    // stays "b" and the record stays B5.
    EXPECT_TRUE(press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_EQ(ext->IncSearchText(), "b"); // "bx" finds nothing
    EXPECT_EQ(current(*stamm), "B5");
    // Backspace clears the one letter. Then "l" and "i" find A1 whose group starts "Li", which
    // shows that case is ignored, and the status line ends with the quoted text.
    EXPECT_TRUE(press(Qt::Key_Backspace));
    EXPECT_TRUE(press(Qt::Key_L, Qt::NoModifier, QStringLiteral("l")));
    EXPECT_TRUE(press(Qt::Key_I, Qt::NoModifier, QStringLiteral("i")));
    EXPECT_EQ(current(*stamm), "A1");
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("Suche: \"li\""))) << status->text().toStdString();
    EXPECT_TRUE(press(Qt::Key_N, Qt::NoModifier, QStringLiteral("n")));
    EXPECT_EQ(current(*stamm), "A2"); // "Linie", after "Lieferung"
    // Escape ends the search, so a later "a" is no longer taken.
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(ext->IncSearchOn());
    EXPECT_FALSE(press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
}

TEST_F(ExtenderTest, SearchNextReportsTheEnd)
{
    TTableDefs *defs = ext->TableDefsOf(source.get());
    // The search runs on Gruppe for "L..", with the flags as given. The first match is A1, and
    // each nbSearchNext goes on to A2, then A3.
    ASSERT_TRUE(
        defs->SearchValue(QStringLiteral("Gruppe"), QStringLiteral("L.."), false, true, false, true, true));
    EXPECT_EQ(current(*stamm), "A1");
    ext->HandleNBBtn(nbSearchNext, 0, 0);
    EXPECT_EQ(current(*stamm), "A2");
    ext->HandleNBBtn(nbSearchNext, 0, 0);
    EXPECT_EQ(current(*stamm), "A3");
    // With no match after A3, the record stays on A3 and the message panel reports the end.
    ext->HandleNBBtn(nbSearchNext, 0, 0);
    EXPECT_EQ(current(*stamm), "A3");
    EXPECT_EQ(message->text(), QStringLiteral("\"L..\" nicht weiter gefunden."));
    ext->HandleNBBtn(nbSearchNext, ssCtrl, 0); // Ctrl searches backwards
    EXPECT_EQ(current(*stamm), "A2");
}

TEST_F(ExtenderTest, StatusLineShowsPositionTableAndState)
{
    // The status line reads "position von count [table]". GetTblDescription replaces the table
    // name, and the state word follows in edit and insert. An inserting record has no position, so
    // that part is left out.
    ext->HandleNBBtn(nbNext, 0, 0);
    EXPECT_EQ(status->text(), QStringLiteral("2 von 5 [Stamm.db]"));
    ext->GetTblDescription = [](const QString &, QString &d) { d = QStringLiteral("Stammdaten"); };
    stamm->Edit();
    EXPECT_EQ(status->text(), QStringLiteral("2 von 5 [Stammdaten] Editieren"));
    stamm->Cancel();
    stamm->Insert();
    EXPECT_EQ(status->text(), QStringLiteral("[Stammdaten] Neuer Datensatz"));
    stamm->Cancel();
}

TEST_F(ExtenderTest, DatabaseErrorsBecomeMessageLines)
{
    // guard hands the thrown exception to the extender. Of an EDBEngineError with two entries,
    // only the first text reaches the message panel.
    ui::guard(ext, [] {
        throw dbe::EDBEngineError({{1, QStringLiteral("Erster")}, {2, QStringLiteral("Zweiter")}});
    });
    EXPECT_EQ(message->text(), QStringLiteral("Erster"));
    ui::guard(ext, [] { throw EUserAbort(QStringLiteral("Operation abgebrochen")); });
    EXPECT_EQ(message->text(), QStringLiteral("Operation abgebrochen"));

    // Other errors, and all of them with HandleDBExceptions off, go to the
    // previous handler (here none: the standard box).
    messages.expectError(QStringLiteral("anders"));
    ui::guard(ext, [] { throw std::runtime_error("anders"); });
    // With HandleDBExceptions off, even an EDBEngineError goes to the box.
    ext->HandleDBExceptions = false;
    messages.expectError(QStringLiteral("Erster"));
    ui::guard(ext, [] { throw dbe::EDBEngineError(1, QStringLiteral("Erster")); });

    // Without a message panel warnings are boxes and information is dropped.
    ext->MessagePanel = nullptr;
    ext->ErrorBeep = false;
    // With no message panel, the information creates no queued expectation, and only the warning
    // box is expected. verifyDone checks that it came.
    ext->DisplayMessage(QStringLiteral("nur Info"), ui::MsgType::Information);
    messages.expectWarning(QStringLiteral("Achtung"));
    ext->DisplayMessage(QStringLiteral("Achtung"), ui::MsgType::Warning);
    EXPECT_TRUE(messages.verifyDone());
}

TEST_F(ExtenderTest, MasterSourceSettings)
{
    // somAllFuncs set without a master source reads back as somNo. Clearing the master source
    // later also resets the setting to somNo.
    ext->SetStayOnMasterSource(TStayOnMasterSource::somAllFuncs);
    EXPECT_EQ(ext->StayOnMasterSource(), TStayOnMasterSource::somNo);
    ext->SetMasterSource(source.get());
    ext->SetStayOnMasterSource(TStayOnMasterSource::somOnlyMove);
    EXPECT_EQ(ext->StayOnMasterSource(), TStayOnMasterSource::somOnlyMove);
    ext->SetMasterSource(nullptr);
    EXPECT_EQ(ext->StayOnMasterSource(), TStayOnMasterSource::somNo);
}

TEST_F(ExtenderTest, OnlyMoveActsOnTheMasterFromADetailControl)
{
    auto tours = table("Tour.db");
    addTour(*tours, "A1", "01.01.2024", 1);
    addTour(*tours, "A1", "02.01.2024", 1);
    dbe::TDataSource tourSource(tours.get());
    // The detail edit is bound to Tour.db through its own data source, not through the extender's
    // master.
    auto *tourEdit = ui::make<ui::DBEdit>(form.get(), "EditTour", form.get());
    tourEdit->setDataSource(&tourSource);
    tourEdit->setDataField(QStringLiteral("Tour"));
    ext->SetMasterSource(source.get());
    ext->SetStayOnMasterSource(TStayOnMasterSource::somOnlyMove);
    focus(tourEdit);
    tours->First();
    // With somOnlyMove and the focus in a Tour control, nbNext moves the master Stamm to A2, while
    // tours stays at record 1.
    ext->HandleNBBtn(nbNext, 0, 0);
    EXPECT_EQ(current(*stamm), "A2");
    EXPECT_EQ(tours->RecNo(), 1);
}

TEST_F(ExtenderTest, MinimisedFormKeepsOnlyTheDisplay)
{
    // The normal interfaces are shortcuts, navigator bars and display.
    EXPECT_EQ(ext->CurrentInterfaces(), TInterfacesEnabledSet(ieShortCuts | ieNavbars | ieDisplay));
    form->setWindowState(Qt::WindowMinimized);
    QEvent change(QEvent::WindowStateChange);
    // The window state change has to arrive as an event for the extender to react. Minimised, only
    // ieDisplay remains, so the bar is disabled and PageDown is swallowed without moving.
    QCoreApplication::sendEvent(form.get(), &change);
    EXPECT_EQ(ext->CurrentInterfaces(), TInterfacesEnabledSet(ieDisplay));
    EXPECT_FALSE(bar->Button(nbNext)->isEnabled());
    EXPECT_TRUE(press(Qt::Key_PageDown)); // swallowed, not run
    EXPECT_EQ(current(*stamm), "A1");
    stamm->Next(); // status and messages are still written
    EXPECT_EQ(status->text(), QStringLiteral("2 von 5 [Stamm.db]"));

    form->setWindowState(Qt::WindowNoState);
    QCoreApplication::sendEvent(form.get(), &change);
    EXPECT_TRUE(bar->Button(nbNext)->isEnabled());
}

TEST_F(ExtenderTest, DuplicateFieldCopiesFromThePreviousRecord)
{
    // nbDupField copies the focused field from the record before. On A1 there is none, so it is
    // not possible.
    focus(editGruppe);
    EXPECT_FALSE(ext->Possible()[nbDupField]); // nothing before the first record
    stamm->Next();
    focus(editGruppe);
    ASSERT_TRUE(ext->Possible()[nbDupField]);
    // Answering false to the overwrite question keeps A2's "Linie". With ConfirmOverride off,
    // Ctrl+D copies A1's "Lieferung" and leaves the set in dsEdit.
    messages.expectQuestion(QStringLiteral("Wert des Feldes Gruppe überschreiben ?"), false);
    EXPECT_TRUE(press(Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(stamm->FieldByName("Gruppe")->AsString(), "Linie");
    ext->ConfirmOverride = false;
    EXPECT_TRUE(press(Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(stamm->State(), dbe::TDataSetState::dsEdit);
    EXPECT_EQ(stamm->FieldByName("Gruppe")->AsString(), "Lieferung");
    stamm->Cancel();
    EXPECT_TRUE(messages.verifyDone());
}

TEST_F(ExtenderTest, TableDefinitionsForgetADataSetThatGoes)
{
    auto tours = table("Tour.db");
    // Definitions asked for by data set are bound to that data set. Asking with a data source over
    // the same set returns the same entry.
    TTableDefs *defs = ext->TableDefsOf(tours.get());
    ASSERT_EQ(defs->DataSet(), tours.get());
    {
        dbe::TDataSource tourSource(tours.get());
        EXPECT_EQ(ext->TableDefsOf(&tourSource), defs); // re-bound to the source
    }
    // When the source is destroyed, the entry loses both its source and its data set.
    EXPECT_EQ(defs->DataSource(), nullptr);
    EXPECT_EQ(defs->DataSet(), nullptr);
}

TEST_F(ExtenderTest, AReopenedTableLosesItsFilterAnIndexChangeKeepsIt)
{
    TFilterDefinition def;
    // Row 0 compares KfzNr with "C" by opGt. It is applied as an active filter, which must leave
    // fewer than five records.
    def[0] = TFilterZeile{QStringLiteral("KfzNr"), opGt, QStringLiteral("C"), 0};
    ext->ApplyTableFilterDef(stamm.get(), def, 1, true);
    ASSERT_EQ(ext->TableFilterState(stamm.get()), kFilterActive);
    const int gefiltert = stamm->RecordCount();
    ASSERT_LT(gefiltert, 5);
    int meldungen = 0;
    ext->OnFilterChanged = [&](TDBVexarion &, dbe::TDataSet *) { ++meldungen; };

    // An index change keeps the filter active with the same count, and the empty name afterwards
    // goes back to the default index.
    ext->SetTableIndex(stamm.get(), QStringLiteral("ByGruppe"));
    EXPECT_EQ(ext->TableFilterState(stamm.get()), kFilterActive);
    EXPECT_EQ(stamm->RecordCount(), gefiltert);
    ext->SetTableIndex(stamm.get(), QString());

    meldungen = 0;
    // Reopening the table drops the filter. The state reads 1, OnFilterChanged fires, all five
    // records return and nbActiveFilter is no longer possible.
    stamm->Close();
    stamm->Open();
    EXPECT_EQ(ext->TableFilterState(stamm.get()), 1);
    EXPECT_GT(meldungen, 0);
    EXPECT_FALSE(ext->Possible()[nbActiveFilter]);
    EXPECT_EQ(stamm->RecordCount(), 5);
    // Switching off a filter that is no longer applied does not throw and changes nothing.
    EXPECT_NO_THROW(ext->SetTableFilterActive(stamm.get(), 0));
    EXPECT_EQ(stamm->RecordCount(), 5);
    // A data set the extender never met reads 0.
    auto fremd = table("Stamm.db");
    EXPECT_EQ(ext->TableFilterState(fremd.get()), 0);
}

TEST_F(ExtenderTest, ReadModeLocksDataControlsAndTextEditsOnly)
{
    // Read mode locks data controls and plain QLineEdits, but not the DatePicker, which stays
    // editable in both modes.
    auto *datum = new ui::DatePicker(ui::DatePicker::Kind::Date, form.get());
    auto *text = new QLineEdit(form.get());
    ext->SetManageGlobalEdit(true);
    EXPECT_FALSE(ext->GlobalEdit());
    EXPECT_TRUE(editNr->isReadOnly());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_FALSE(datum->isReadOnly());
    ext->SwitchGlobalEdit(true);
    EXPECT_FALSE(editNr->isReadOnly());
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_FALSE(datum->isReadOnly());
}

TEST_F(ExtenderTest, TableDefinitionsReboundWhileHandlersRegisterMoreTables)
{
    // A data set known without its source is bound to it; that reports to
    // handlers which register further tables, growing the list under the
    // search for the entry (the crash of the cost page's search).
    auto tours = table("Tour.db");
    // Tour.db is registered without a source. Binding it below raises the events, and each handler
    // registers tables until 64 exist, so the definitions list grows during the lookup, yet the
    // same entry must come back.
    TTableDefs *defs = ext->TableDefsOf(tours.get());
    std::vector<std::unique_ptr<dbe::TTable>> more;
    auto registerMore = [&](TDBVexarion &, dbe::TDataSource *) {
        while (more.size() < 64) {
            more.push_back(table("Stamm.db"));
            ext->TableDefsOf(more.back().get());
        }
    };
    ext->OnDataSetChanged = registerMore;
    ext->OnActiveChanged = registerMore;
    ext->OnFilterChanged = [&](TDBVexarion &e, dbe::TDataSet *) { registerMore(e, nullptr); };
    dbe::TDataSource tourSource(tours.get());
    EXPECT_EQ(ext->TableDefsOf(&tourSource), defs);
    EXPECT_EQ(more.size(), 64u);
    // The handlers are cleared so that nothing later in the test calls registerMore.
    ext->OnDataSetChanged = nullptr;
    ext->OnActiveChanged = nullptr;
    ext->OnFilterChanged = nullptr;
}
