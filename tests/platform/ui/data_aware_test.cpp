/*
 * Checks the data-aware controls of the ui layer against a vehicle table that DbFixture builds.
 * Each slot builds its own fixture, binds controls to a data source and field, and then drives
 * either the dataset (moving, editing, posting, cancelling, closing) or the controls (typing,
 * clicks, focus). It then checks what the controls show and what the field holds. Window shows the
 * controls in a real, active window, because key clicks and focus changes need one. One slot
 * starts a helper process that rewrites the stored row from outside, so the test can check how a
 * change made underneath a shown record is handled.
 */
#include <functional>

#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "db_fixture.h"
#include "dbe/Field.h"
#include "ui/Connect.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDatePicker.h"
#include "ui/DBEdit.h"
#include "ui/DBImage.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/testing/ScriptedMessages.h"
#include "ui_test_main.h"

using namespace ui;

namespace {

// Reads the current record's Info straight from the dataset, so a check sees what the field holds
// rather than what a control shows.
QString info(dbe::TDataSet &t)
{
    return t.FieldByName(QStringLiteral("Info"))->AsString();
}

// A lookup of a vehicle's group (field "Gruppe") in a list of groups.
DBLookupComboBox *groupLookup(dbe::TDataSource &groups, dbe::TDataSource &vehicles)
{
    // The lookup has no parent until a Window's layout adopts it. Key field and list field are
    // both Gruppe, so a chosen row writes the same text the list shows.
    auto *lookup = new DBLookupComboBox;
    lookup->setListSource(&groups);
    lookup->setKeyField(QStringLiteral("Gruppe"));
    lookup->setListField(QStringLiteral("Gruppe"));
    lookup->setDataSource(&vehicles);
    lookup->setDataField(QStringLiteral("Gruppe"));
    return lookup;
}

// A shown window with the given controls stacked, the first one focused.
struct Window {
    // The controls come in parentless; adding them to the layout reparents them to widget, which
    // deletes them when the Window goes out of scope. Because each slot declares its Window after
    // its fixture and tables, the controls die before the data sources they are bound to.
    explicit Window(std::initializer_list<QWidget *> controls)
    {
        auto *layout = new QVBoxLayout(&widget);
        for (QWidget *control : controls)
            layout->addWidget(control);
        layout->addWidget(other); // somewhere to move the focus to
        widget.show();
        // Typing and focus moves in the slots depend on an exposed, active window. A failed wait
        // marks the test failed and returns from this constructor only.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.activateWindow();
    }
    QWidget widget;
    // A member initializer runs before the constructor body, so the line edit already exists when
    // the body adds it last.
    QLineEdit *other = new QLineEdit;
};

} // namespace

// Each private slot is one QTest case, and no slot shares state with another, since every slot
// builds its own DbFixture and tables.
class DataAwareTest : public QObject {
    Q_OBJECT
private slots:
    // A data-aware edit follows the cursor, takes typing into edit state,
    // posts it and takes it back on cancel.
    void editFollowsTheCursorEditsPostsAndCancels()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}, {"B-2", "Transporter", 2000}});
        auto *edit = new DBEdit;
        edit->setObjectName(QStringLiteral("EditInfo"));
        edit->setDataSource(&vehicles.source);
        edit->setDataField(QStringLiteral("Info"));
        Window window({edit});
        QCOMPARE(edit->text(), QStringLiteral("Kombi"));
        QCOMPARE(edit->property("dataField").toString(), QStringLiteral("Info"));
        // The binding is readable as Qt properties by name, not just through setters.
        QCOMPARE(edit->property("dataSource").value<dbe::TDataSource *>(), &vehicles.source);

        // Moving the dataset alone must refresh the edit, with no call on the control.
        vehicles.table->Next();
        QCOMPARE(edit->text(), QStringLiteral("Transporter"));

        edit->setFocus();
        edit->selectAll();
        // Typing over the selection is the first change, and it puts the dataset into edit state
        // by itself.
        QTest::keyClicks(edit, QStringLiteral("Pritsche"));
        QCOMPARE(vehicles.table->State(), dbe::TDataSetState::dsEdit);
        vehicles.table->Post(); // the edit writes its text before the post
        QCOMPARE(info(*vehicles.table), QStringLiteral("Pritsche"));
        // Moving away and back forces the edit to reload from the stored record, which proves the
        // post kept the text rather than the edit merely still showing it.
        vehicles.table->First();
        vehicles.table->Last();
        QCOMPARE(edit->text(), QStringLiteral("Pritsche"));

        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Verworfen"));
        // Cancel while the edit holds unposted typing must throw that typing away, in the control
        // as well as in the field.
        vehicles.table->Cancel();
        QCOMPARE(edit->text(), QStringLiteral("Pritsche"));
        QCOMPARE(info(*vehicles.table), QStringLiteral("Pritsche"));

        // Leaving the edit writes the text into the field; Escape takes typing back.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Neu"));
        // Losing focus writes the text into the field without a post; the dataset stays in edit
        // state, which the Cancel below relies on.
        window.other->setFocus();
        QCOMPARE(info(*vehicles.table), QStringLiteral("Neu"));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        // Escape goes back to the field's current value "Neu", not to the stored "Pritsche"; only
        // the Cancel that follows drops the unposted field value.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("Neu"));
        vehicles.table->Cancel();
        QCOMPARE(edit->text(), QStringLiteral("Pritsche"));
    }

    void readOnlyEditTakesNoTyping()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}});
        auto *edit = new DBEdit;
        edit->setDataSource(&vehicles.source);
        edit->setDataField(QStringLiteral("Info"));
        // QObject::setProperty returns true only for a declared Q_PROPERTY, so this also checks
        // that readOnly is a real property and not a dynamic one.
        QVERIFY(edit->setProperty("readOnly", true));
        Window window({edit});
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("Kombi"));
        // A read-only edit must not even try to enter edit state on a key press.
        QCOMPARE(vehicles.table->State(), dbe::TDataSetState::dsBrowse);
        edit->setProperty("readOnly", false);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(vehicles.table->State(), dbe::TDataSetState::dsEdit);
    }

    // A dataset that refuses edit state (its before-edit handler aborts) leaves
    // every control showing the field: what the user typed or chose is undone.
    void refusedEditStateShowsTheFieldAgain()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}});
        // Every attempt to enter edit state now fails quietly, so each control's first change
        // meets a refusal.
        vehicles.table->BeforeEdit = [](dbe::TDataSet &) { base::abortSilently(); };
        auto *edit = new DBEdit;
        edit->setDataBinding(&vehicles.source, QStringLiteral("Info"));
        auto *memo = new DBMemo;
        memo->setDataBinding(&vehicles.source, QStringLiteral("Info"));
        auto *box = new DBCheckBox(QStringLiteral("Leasing"));
        box->setValueChecked(QStringLiteral("Wahr"));
        box->setDataBinding(&vehicles.source, QStringLiteral("Leasing"));
        Window window({edit, memo, box});
        // The box's starting state is read rather than assumed, since the fixture row's Leasing
        // value is not set here.
        const bool checked = box->isChecked();

        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("x"));
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("y"));
        // The click is each control's attempt at a change; all three must fall back to the field.
        box->click();

        QCOMPARE(edit->text(), QStringLiteral("Kombi"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Kombi"));
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(vehicles.table->State(), dbe::TDataSetState::dsBrowse);
        // Leaving the edit must not write its refused text either; the field is still "Kombi".
        window.other->setFocus();
        QCOMPARE(info(*vehicles.table), QStringLiteral("Kombi"));
    }

    // Another workstation saved the record while this one showed it. The first change the user
    // makes in a control enters edit state, finds the stored row and shows it in every control,
    // tells the user once and is not made on the old values; a post keeps the other workstation's
    // change. A change made after that is taken as usual.
    void aChangeFromAnotherWorkstationIsShownBeforeTheUsersChangeIsTaken()
    {
        // One row per control kind: field is the column the helper rewrites, and outside is the
        // value it stores. make builds the bound control, change is the user's first change, shown
        // reads what the control displays, and the last two are the expected display and stored
        // value.
        struct Case {
            const char *field;
            const char *outside; // what the other workstation stores
            std::function<QWidget *(dbe::TDataSource &)> make;
            std::function<void(QWidget *)> change;
            std::function<QString(QWidget *)> shown;
            QString shownAfter;
            QString storedAfterPost;
        } const cases[] = {
            {"Info", "von A",
             [](dbe::TDataSource &s) {
                 auto *c = new DBEdit;
                 c->setDataBinding(&s, QStringLiteral("Info"));
                 return c;
             },
             [](QWidget *c) {
                 c->setFocus();
                 QTest::keyClicks(c, QStringLiteral(" B")); // the blank meets the old text, the B the new
             },
             [](QWidget *c) { return static_cast<DBEdit *>(c)->text(); }, "von AB", "von AB"},
            {"Info", "von A",
             [](dbe::TDataSource &s) {
                 auto *c = new DBMemo;
                 c->setDataBinding(&s, QStringLiteral("Info"));
                 return c;
             },
             [](QWidget *c) {
                 c->setFocus();
                 // The memo's single key is the change that runs into the refresh, so it is
                 // dropped and the memo keeps "von A".
                 QTest::keyClicks(c, QStringLiteral("x"));
             },
             [](QWidget *c) { return static_cast<DBMemo *>(c)->toPlainText(); }, "von A", "von A"},
            {"Leasing", "Wahr",
             [](dbe::TDataSource &s) {
                 auto *c = new DBCheckBox(QStringLiteral("Leasing"));
                 c->setValueChecked(QStringLiteral("Wahr"));
                 c->setValueUnchecked(QStringLiteral("Falsch"));
                 c->setDataBinding(&s, QStringLiteral("Leasing"));
                 return c;
             },
             [](QWidget *c) { static_cast<DBCheckBox *>(c)->click(); },
             [](QWidget *c) { return QString::number(static_cast<DBCheckBox *>(c)->isChecked()); }, "1",
             "Wahr"},
            {"Art", "30",
             [](dbe::TDataSource &s) {
                 auto *c = new DBRadioGroup;
                 c->setItems({"Pkw", "Lkw", "Bus"});
                 c->setValues({"10", "20", "30"});
                 c->setDataBinding(&s, QStringLiteral("Art"));
                 return c;
             },
             [](QWidget *c) { static_cast<DBRadioGroup *>(c)->button(1)->click(); },
             [](QWidget *c) { return QString::number(static_cast<DBRadioGroup *>(c)->itemIndex()); }, "2",
             "30"},
        };
        for (const Case &c : cases) {
            DbFixture db;
            VehicleTable vehicles(db);
            // Leasing "Falsch" and Art 10 make each case's starting display differ from the value
            // the helper stores.
            DbFixture::addVehicles(*vehicles.table, {{"A-1", "alt", 1000}});
            vehicles.table->Edit();
            vehicles.table->FieldByName(QStringLiteral("Leasing"))->SetAsString(QStringLiteral("Falsch"));
            vehicles.table->FieldByName(QStringLiteral("Art"))->SetAsInteger(10);
            vehicles.table->Post();
            QWidget *control = c.make(vehicles.source);
            // km is never touched, so its later "2500" can only come from the refresh reaching
            // every control of the record.
            auto *km = new DBEdit; // another control of the record, shown the stored row too
            km->setDataBinding(&vehicles.source, QStringLiteral("Km"));
            Window window({control, km});

            QProcess other;
            // The helper gets the database directory, table file, key, value and field; it prints
            // "ok" when it has stored the value, and the check waits up to ten seconds for it.
            other.start(QStringLiteral(CORE_HELPER_PATH),
                        {QStringLiteral("outside"), QString::fromStdString(db.dir.str()),
                         QStringLiteral("Kfz.db"), QStringLiteral("A-1"), QString::fromUtf8(c.outside),
                         QString::fromUtf8(c.field)});
            QVERIFY(other.waitForFinished(10000));
            QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).trimmed(), QStringLiteral("ok"));
            QProcess km2;
            // A second outside write changes Km too; its output is not checked, only that it
            // finished.
            km2.start(QStringLiteral(CORE_HELPER_PATH),
                      {QStringLiteral("outside"), QString::fromStdString(db.dir.str()),
                       QStringLiteral("Kfz.db"), QStringLiteral("A-1"), QStringLiteral("2500"),
                       QStringLiteral("Km")});
            QVERIFY(km2.waitForFinished(10000));

            // The change must raise exactly this information text; verifyDone checks that the
            // expected box came.
            testing::ScriptedMessages boxes;
            boxes.expectInformation(
                QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz "
                               "geändert. Die aktuellen Werte werden angezeigt."));
            c.change(control);
            QVERIFY(boxes.verifyDone());
            QCOMPARE(c.shown(control), c.shownAfter);
            QCOMPARE(km->text(), QStringLiteral("2500"));
            // The post must keep both outside values; a post made on the old buffer would write
            // back "alt" or 1000.
            vehicles.table->Post();
            // A freshly opened table reads the stored row, independent of the vehicles dataset's
            // own buffer.
            auto fresh = db.table(QStringLiteral("Kfz.db"));
            fresh->Open();
            QCOMPARE(fresh->FieldByName(QString::fromUtf8(c.field))->AsString(), c.storedAfterPost);
            QCOMPARE(fresh->FieldByName(QStringLiteral("Km"))->AsString(), QStringLiteral("2500"));
        }
    }

    // Source and field set at once show the field once: an edit over an open,
    // changeable dataset is never made read-only on the way. Over a closed
    // dataset it is empty and read-only until the dataset opens.
    void sourceAndFieldAtOnce()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}});
        // The filter counts ReadOnlyChange events reaching the edit and returns false, so the edit
        // still gets them. It is declared before the edit, so it outlives it.
        struct ReadOnlyChanges : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::ReadOnlyChange;
                return false;
            }
        } changes;
        DBEdit edit;
        edit.installEventFilter(&changes);
        // Setting source and field in one call over an open dataset must never pass through
        // read-only; a count of 0 proves it.
        edit.setDataBinding(&vehicles.source, QStringLiteral("Km"));
        QCOMPARE(edit.text(), QStringLiteral("1000"));
        QVERIFY(!edit.isReadOnly());
        // Km is numeric, so the edit aligns right; rebinding to the text field Info below takes
        // its length limit of 30.
        QCOMPARE(edit.alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(changes.count, 0);
        edit.setDataBinding(&vehicles.source, QStringLiteral("Info"));
        QCOMPARE(edit.text(), QStringLiteral("Kombi"));
        QCOMPARE(edit.maxLength(), 30);
        QCOMPARE(edit.dataField(), QStringLiteral("Info"));

        // Closing the dataset empties every bound control and makes it read-only.
        vehicles.table->Close();
        QCOMPARE(edit.text(), QString());
        QVERIFY(edit.isReadOnly());
        DBEdit closed;
        // Bound while the dataset is closed, the edit has no field yet and stays read-only until
        // Open gives it one.
        closed.setDataBinding(&vehicles.source, QStringLiteral("Info"));
        QVERIFY(closed.isReadOnly());
        QCOMPARE(closed.field(), nullptr);
        vehicles.table->Open();
        QCOMPARE(closed.text(), QStringLiteral("Kombi"));
        QVERIFY(!closed.isReadOnly());
        // A null source unbinds the edit: it clears and becomes read-only again.
        closed.setDataBinding(nullptr, QStringLiteral("Info"));
        QCOMPARE(closed.text(), QString());
        QVERIFY(closed.isReadOnly());
    }

    void checkBoxWithValueTextsAndRadioGroupWithValues()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}, {"B-2", "Bus", 2000}});
        // The first record gets Leasing "Wahr" and Art 20, which the radio group's values map to
        // index 1 (Lkw); the second record stays blank.
        vehicles.table->Edit();
        vehicles.table->FieldByName(QStringLiteral("Leasing"))->SetAsString(QStringLiteral("Wahr"));
        vehicles.table->FieldByName(QStringLiteral("Art"))->SetAsInteger(20);
        vehicles.table->Post();

        auto *check = new DBCheckBox(QStringLiteral("Leasing"));
        check->setValueChecked(QStringLiteral("Wahr"));
        check->setValueUnchecked(QStringLiteral("Falsch"));
        check->setDataSource(&vehicles.source);
        check->setDataField(QStringLiteral("Leasing"));
        int checkClicks = 0;
        on(check, &DBCheckBox::onClick, check, [&] { ++checkClicks; });

        auto *radio = new DBRadioGroup;
        radio->setItems({"Pkw", "Lkw", "Bus"});
        radio->setValues({"10", "20", "30"});
        radio->setDataSource(&vehicles.source);
        radio->setDataField(QStringLiteral("Art"));
        int radioClicks = 0;
        on(radio, &DBRadioGroup::onClick, radio, [&] { ++radioClicks; });
        Window window({check, radio});

        QVERIFY(check->isChecked());
        QCOMPARE(radio->itemIndex(), 1);
        // A blank Leasing shows unchecked, and a blank Art matches no value, which gives index -1.
        vehicles.table->Next(); // blank fields
        QVERIFY(!check->isChecked());
        QCOMPARE(radio->itemIndex(), -1);
        // Going from checked to unchecked on the record change fires onClick once.
        QCOMPARE(checkClicks, 1); // a check box clicks when a record changes its state
        QCOMPARE(radioClicks, 0); // a radio group does not

        // On the indicators: buttons take clicks on their indicator and text only.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        // Button 2 is Bus, value 30, so the post below stores Art 30.
        QTest::mouseClick(radio->button(2), Qt::LeftButton, {}, QPoint(6, radio->button(2)->height() / 2));
        QCOMPARE(radioClicks, 1);
        vehicles.table->Post();
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Leasing"))->AsString(), QStringLiteral("Wahr"));
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Art"))->AsInteger(), 30);
        // Setting the index in code behaves like a click: it fires onClick and writes 10 into Art,
        // entering edit state.
        radio->setItemIndex(0); // in code: clicks and writes
        QCOMPARE(radioClicks, 2);
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Art"))->AsInteger(), 10);
        // Cancel brings back the posted 30, so the group goes back to index 2.
        vehicles.table->Cancel();
        QCOMPARE(radio->itemIndex(), 2);
    }

    void comboLookupComboDatePickerLabelAndMemo()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}});
        // A second table supplies the lookup's list; its two rows are posted one by one.
        auto groups = db.table(QStringLiteral("Gruppe.db"));
        groups->Open();
        for (const char *g : {"Außendienst", "Werkstatt"}) {
            groups->Append();
            groups->FieldByName(QStringLiteral("Gruppe"))->SetAsString(QString::fromUtf8(g));
            groups->Post();
        }
        // The data source is declared before the Window, so it outlives the lookup that points at
        // it.
        dbe::TDataSource groupSource(groups.get());

        auto *combo = new DBComboBox;
        combo->addItems({"Kombi", "Bus"});
        combo->setDataSource(&vehicles.source);
        combo->setDataField(QStringLiteral("Info"));
        auto *lookup = groupLookup(groupSource, vehicles.source);
        auto *picker = new DBDatePicker;
        picker->setDataSource(&vehicles.source);
        picker->setDataField(QStringLiteral("Datum"));
        auto *label = new DBText;
        label->setDataSource(&vehicles.source);
        label->setDataField(QStringLiteral("Km"));
        auto *memo = new DBMemo;
        memo->setDataSource(&vehicles.source);
        memo->setDataField(QStringLiteral("Info"));
        int comboChanges = 0;
        // onChange counts changes, and none may fire while the combo only shows the field.
        on(combo, &ComboBox::onChange, combo, [&] { ++comboChanges; });
        Window window({combo, lookup, picker, label, memo});

        QCOMPARE(combo->text(), QStringLiteral("Kombi"));
        QCOMPARE(label->text(), QStringLiteral("1000"));
        // A blank date shows as a single blank, not as some default date.
        QCOMPARE(picker->text(), QStringLiteral(" ")); // blank date
        QCOMPARE(lookup->count(), 0);                  // read when the user comes to it
        QCOMPARE(memo->toPlainText(), QStringLiteral("Kombi"));
        QCOMPARE(comboChanges, 0);

        combo->setFocus();
        // Down moves from Kombi to the next item, Bus: one change, and it starts edit state.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(comboChanges, 1);
        QCOMPARE(vehicles.table->State(), dbe::TDataSetState::dsEdit);

        lookup->setFocus();
        // Focus is what reads the list, which now holds both groups.
        QCOMPARE(lookup->count(), 2);
        lookup->lineEdit()->selectAll();
        // Text that matches no row is still written to Gruppe as typed, as the post below shows.
        QTest::keyClicks(lookup->lineEdit(), QStringLiteral("Fuhrpark Nord")); // in no row
        picker->setFocus();
        // 1 July 2024 plus Up on the day section gives 2 July 2024, which the post must store.
        picker->setValue(base::encodeDate(2024, 7, 1));
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Up);
        vehicles.table->Post();
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Info"))->AsString(), QStringLiteral("Bus"));
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Gruppe"))->AsString(),
                 QStringLiteral("Fuhrpark Nord"));
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Datum"))->AsDateTime(),
                 base::encodeDate(2024, 7, 2));
        // The memo bound to the same Info follows the value the combo wrote.
        QCOMPARE(memo->toPlainText(), QStringLiteral("Bus"));

        // Choosing a row of the list writes its key.
        lookup->setFocus();
        lookup->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // here to stand for one; index 1 is the second group, "Werkstatt".
        emit lookup->activated(1);
        // Moving focus away before the post lets the lookup write the chosen key.
        window.other->setFocus();
        vehicles.table->Post();
        QCOMPARE(vehicles.table->FieldByName(QStringLiteral("Gruppe"))->AsString(),
                 QStringLiteral("Werkstatt"));
    }

    // A lookup list over a table shows its names in German order, as the table's index reads them.
    void lookupListInGermanOrder()
    {
        DbFixture db;
        auto groups = db.table(QStringLiteral("Gruppe.db"));
        groups->Open();
        // The names are added out of order; the expected list below puts umlauts with their base
        // letter, and a spelling with "ue" just before the same spelling with "ü".
        for (const char *g :
             {"Zander", "Schröder", "Şahin", "Özdemir", "Ärger", "Müller", "Abel", "Mueller"}) {
            groups->Append();
            groups->FieldByName(QStringLiteral("Gruppe"))->SetAsString(QString::fromUtf8(g));
            groups->Post();
        }
        dbe::TDataSource groupSource(groups.get());
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}});
        auto *lookup = groupLookup(groupSource, vehicles.source);
        Window window({lookup});
        lookup->setFocus();
        // QTRY_COMPARE waits, because the list may be read only once the focus event has been
        // handled.
        QTRY_COMPARE(lookup->count(), 8);
        QStringList shown;
        for (int i = 0; i < lookup->count(); ++i)
            shown << lookup->itemText(i);
        QCOMPARE(shown,
                 QString::fromUtf8("Abel Ärger Mueller Müller Özdemir Şahin Schröder Zander").split(' '));
    }

    // A lookup reads its list when the user first comes to it, not while it
    // is set up or shown (it shows its row's text by a keyed lookup until
    // then), and again only when it opens after its list dataset changed;
    // moving through the list dataset changes nothing.
    void lookupReadsItsListWhenFirstUsedAndAfterItsDatasetChanged()
    {
        DbFixture db;
        // Two datasets over the same table: one feeds the list and one holds the bound record.
        VehicleTable list(db), data(db);
        DbFixture::addVehicles(*list.table, {{"A-1", "Kombi", 1000}, {"B-2", "Transporter", 2000}});
        // Refresh lets data see the rows that were added through list.
        data.table->Refresh();
        data.table->First();
        auto *lookup = new DBLookupComboBox;
        lookup->setListSource(&list.source);
        lookup->setKeyField(QStringLiteral("KfzNr"));
        lookup->setListField(QStringLiteral("Info"));
        lookup->setDataSource(&data.source);
        lookup->setDataField(QStringLiteral("KfzNr"));
        QCOMPARE(lookup->count(), 0);
        QVERIFY(lookup->listOutdated());
        // Before any list is read and while hidden, the box shows the raw key.
        QCOMPARE(lookup->currentText(), QStringLiteral("A-1")); // the key while hidden

        // The new QLineEdit is first, so the window's focus lands there and not on the lookup,
        // which must stay unread.
        Window window({new QLineEdit, lookup}); // the window's focus goes to the edit
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(lookup->count(), 0);
        // Once shown, the box finds "Kombi" by a keyed lookup, yet count stays 0, so no list was
        // read.
        QCOMPARE(lookup->currentText(), QStringLiteral("Kombi"));
        data.table->Next();
        QCOMPARE(lookup->currentText(), QStringLiteral("Transporter"));
        data.table->Append();
        data.table->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("X-9"));
        // A key that matches no row is shown as it stands.
        QCOMPARE(lookup->currentText(), QStringLiteral("X-9")); // in no row: the key as it stands
        data.table->Cancel();
        // The keyed lookups left the list dataset's cursor on its first row.
        QCOMPARE(list.table->FieldByName(QStringLiteral("KfzNr"))->AsString(), QStringLiteral("A-1"));
        QVERIFY(lookup->listOutdated());

        // Entering the box reads the list (typing completes from it).
        lookup->setFocus();
        QTRY_VERIFY(lookup->hasFocus());
        QCOMPARE(lookup->count(), 2);
        QCOMPARE(lookup->currentText(), QStringLiteral("Transporter"));
        list.table->Next();
        // Moving through the list dataset changes no data, so the list stays current.
        list.table->Prior();
        QVERIFY(!lookup->listOutdated());
        list.table->Append();
        list.table->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("C-3"));
        list.table->FieldByName(QStringLiteral("Info"))->SetAsString(QStringLiteral("Bus"));
        list.table->Post();
        // Posting a new row marks the list outdated, but the box keeps its two items until it next
        // opens.
        QVERIFY(lookup->listOutdated());
        QCOMPARE(lookup->count(), 2);
        lookup->showPopup();
        // Opening the popup reads the outdated list again, giving three items.
        lookup->hidePopup();
        QCOMPARE(lookup->count(), 3);
        QVERIFY(!lookup->listOutdated());

        // Closing the list dataset also marks the list outdated; reading it then gives no items.
        list.table->Close();
        QVERIFY(lookup->listOutdated());
        lookup->showPopup();
        lookup->hidePopup();
        QCOMPARE(lookup->count(), 0);
    }

    void imageFromBlobAndFromLinkedFile()
    {
        DbFixture db;
        VehicleTable vehicles(db);
        DbFixture::addVehicles(*vehicles.table, {{"A-1", "Kombi", 1000}, {"B-2", "Bus", 0}});
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // The red picture goes into Bild as JPEG bytes. JPEG is lossy, so only its size is checked
        // later.
        QVERIFY(red.save(&buffer, "JPG"));
        vehicles.table->Edit();
        vehicles.table->FieldByName(QStringLiteral("Bild"))->SetAsBytes(jpeg);
        vehicles.table->Post();
        // Info holds 30 characters: the file is named relative to the working directory, so that
        // the test does not depend on how long the temporary directory's path is.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(db.dir.str())));
        // The guard restores the working directory even when a check returns early.
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        const QString bmpPath = QStringLiteral("bild.bmp");
        QImage blue(5, 4, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        // BMP keeps colours exactly, so the file's pixel colour can be compared below.
        QVERIFY(blue.save(bmpPath, "BMP"));
        vehicles.table->Next();
        vehicles.table->Edit();
        // The second record's Info names the picture file, relative to the directory set above.
        vehicles.table->FieldByName(QStringLiteral("Info"))->SetAsString(bmpPath);
        vehicles.table->Post();
        vehicles.table->First();

        DBImage fromBlob;
        fromBlob.setDataSource(&vehicles.source);
        fromBlob.setDataField(QStringLiteral("Bild"));
        DBImage fromFile;
        fromFile.setDataSource(&vehicles.source);
        fromFile.setDataField(QStringLiteral("Info"));
        QCOMPARE(fromBlob.picture().size(), QSize(8, 6));
        // An Info that names no file gives an empty picture and no error.
        QVERIFY(fromFile.picture().isNull()); // "Kombi" is no file
        vehicles.table->Next();
        // The second record's Bild is empty, so the blob image clears.
        QVERIFY(fromBlob.picture().isNull());
        QCOMPARE(fromFile.picture().size(), QSize(5, 4));
        QCOMPARE(fromFile.picture().pixelColor(0, 0), QColor(Qt::blue));

        DBImage plain; // no data source: a picture file shown directly
        // Without a data source, loadFromFile shows a file directly; a missing file returns false
        // and leaves the picture empty.
        QVERIFY(plain.loadFromFile(bmpPath));
        QVERIFY(!plain.loadFromFile(bmpPath + QStringLiteral(".fehlt")));
        QVERIFY(plain.picture().isNull());
    }
};

// The moc file included after this line is needed because DataAwareTest declares Q_OBJECT in a
// .cpp file.
UI_TEST_MAIN(DataAwareTest)
#include "data_aware_test.moc"
