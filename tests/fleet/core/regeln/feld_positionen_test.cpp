/*
 * Checks that the field order of data-module tables is saved to and restored from FeldPos.db, with
 * records kept per TabKz, and that a grid column is picked by field name. reihenfolge reads a
 * table's current order and ordnen imposes one. The fixture's gespeichert reads back the stored
 * rows as "FeldName=FeldPosNeu". Saving and loading are expected to refuse while the scratch table
 * TTblVar is open. Tests that move fields expect EigeneOrdnung to report the change and the first
 * save to record every field.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QRegularExpression>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "dbe/Table.h"
#include "detail_umgebung.h"
#include "regeln/FeldPositionen.h"

namespace {

using fleet::FeldPositionenLaden;
using fleet::FeldPositionenSpeichern;

// Field names in index order; every order assertion compares lists of this form.
QStringList reihenfolge(const dbe::TDataSet &d)
{
    QStringList namen;
    for (int i = 0; i < d.FieldCount(); ++i)
        namen << d.Fields(i)->FieldName();
    return namen;
}

// Moving to ascending indices keeps the fields already placed at 0..i-1, because each later move
// only shifts fields at or after i. The final assert expects namen to list every field of the
// table.
void ordnen(dbe::TDataSet &d, const QStringList &namen)
{
    for (int i = 0; i < namen.size(); ++i)
        d.MoveField(d.FieldByName(namen[i]), i);
    ASSERT_EQ(reihenfolge(d), namen);
}

class FeldPositionen : public ::testing::Test {
protected:
    fleet::TDataModule1 &dm() { return *m.dm; }
    // The stored records of a TabKz as "FeldName=FeldPosNeu".
    QStringList gespeichert(const QString &tabKz)
    {
        dbe::TTable t(&m.session());
        t.SetDatabaseName(fleet::kAliasFuhrparkPriv);
        t.SetTableName("FeldPos.db");
        t.Open();
        QStringList zeilen;
        // Scans the whole table and filters by TabKz in memory, so rows come back in table order,
        // not sorted by position.
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName("TabKz")->AsString() == tabKz)
                zeilen << t.FieldByName("FeldName")->AsString() + "=" +
                              t.FieldByName("FeldPosNeu")->AsString();
        }
        return zeilen;
    }

    // Provides the session, the data module and the window that all tests use.
    detailtest::Mandant m;
};

TEST_F(FeldPositionen, StoredOrderComesBackForEveryPermutation)
{
    // The order the test treats as Historie's own, since the case restoring it is named that way.
    const QStringList eigene{"KfzNr", "Datum", "Reserve4", "Kosten", "Info", "Reserve1", "Reserve2"};
    const QStringList alphabetisch{"Datum", "Info", "KfzNr", "Kosten", "Reserve1", "Reserve2", "Reserve4"};
    QStringList umgekehrt = eigene;
    std::reverse(umgekehrt.begin(), umgekehrt.end());
    struct Fall {
        const char *name;
        QStringList start, gespeichert;
    };
    // Each case saves f.gespeichert, scrambles the table to f.start, then loads, so only the
    // stored positions can bring the saved order back.
    const Fall faelle[] = {
        // Names A < B < C < D shown as A, B, C, D and saved as D, C, A, B.
        {"D C A B", alphabetisch, {"Kosten", "KfzNr", "Datum", "Info", "Reserve1", "Reserve2", "Reserve4"}},
        {"reversed", eigene, umgekehrt},
        {"back to the table's own", umgekehrt, eigene},
        {"one field far forward",
         eigene,
         {"Reserve1", "Datum", "Reserve4", "Kosten", "Info", "KfzNr", "Reserve2"}},
        {"two swapped", eigene, {"KfzNr", "Info", "Datum", "Kosten", "Reserve4", "Reserve1", "Reserve2"}},
        {"unchanged", eigene, eigene},
    };
    dbe::TTable &historie = dm().TTblHistorie;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        ordnen(historie, f.gespeichert);
        ASSERT_TRUE(FeldPositionenSpeichern("Histo"));
        ordnen(historie, f.start);
        ASSERT_TRUE(FeldPositionenLaden("Histo"));
        EXPECT_EQ(reihenfolge(historie), f.gespeichert);
    }
}

TEST_F(FeldPositionen, FirstSaveRecordsEveryFieldLaterSavesOnlyTheRecordedOnes)
{
    // Nothing moved: nothing written, however often the program ends.
    ASSERT_TRUE(fleet::EigeneOrdnung(dm().TTblMain));
    // While the table keeps its own order, saving writes no records at all.
    ASSERT_TRUE(gespeichert("Main").isEmpty());
    ASSERT_TRUE(FeldPositionenSpeichern("Main"));
    ASSERT_TRUE(gespeichert("Main").isEmpty());
    // Moving Info last breaks the own order, so the next save must write one record per field,
    // KfzNr at 0 included.
    dm().TTblMain.MoveField(dm().TTblMain.FieldByName("Info"), dm().TTblMain.FieldCount() - 1);
    ASSERT_FALSE(fleet::EigeneOrdnung(dm().TTblMain));
    ASSERT_TRUE(FeldPositionenSpeichern("Main"));
    const QStringList main = gespeichert("Main");
    EXPECT_EQ(main.size(), dm().TTblMain.FieldCount());
    EXPECT_TRUE(main.contains("KfzNr=0"));
    EXPECT_TRUE(main.contains("KfzKW/PS=" + QString::number(dm().TTblMain.FieldByName("KfzKW/PS")->Index())));

    // A field without a record gets none when the others are updated.
    dbe::TTable &dispo = dm().TTblDispo;
    // This first save records every Dispo field. Deleting Tour's record then leaves one field
    // without a record.
    dispo.MoveField(dispo.FieldByName("Bemerkung1"), 0);
    ASSERT_TRUE(FeldPositionenSpeichern("Dispo"));
    {
        dbe::TTable t(&m.session());
        t.SetDatabaseName(fleet::kAliasFuhrparkPriv);
        t.SetTableName("FeldPos.db");
        t.Open();
        ASSERT_TRUE(t.Locate("TabKz;FeldName", QVariantList{"Dispo", "Tour"}));
        t.Delete();
    }
    dispo.MoveField(dispo.FieldByName("Tour"), 0);
    dispo.MoveField(dispo.FieldByName("Bemerkung1"), 1);
    // A later save only updates the fields that already have records, so the count is one below
    // FieldCount and no Tour line appears.
    ASSERT_TRUE(FeldPositionenSpeichern("Dispo"));
    const QStringList gespeichertDispo = gespeichert("Dispo");
    EXPECT_EQ(gespeichertDispo.size(), dispo.FieldCount() - 1);
    EXPECT_TRUE(gespeichertDispo.filter(QRegularExpression("^Tour=")).isEmpty());
    EXPECT_TRUE(gespeichertDispo.contains("Bemerkung1=1"));
    EXPECT_TRUE(gespeichertDispo.contains("AngelegtVon=2"));
    EXPECT_EQ(gespeichert("Main"), main) << "other TabKz untouched";
}

TEST_F(FeldPositionen, NothingWhileTheScratchTableIsLentAndItIsResetAfterUse)
{
    dbe::TTable &var = dm().TTblVar;
    // Opening TTblVar on another table lends it out. Both calls must then fail without closing it
    // or writing anything.
    var.SetTableName("KfzStamm.db");
    var.Open();
    const QStringList vorher = reihenfolge(dm().TTblTouren);
    EXPECT_FALSE(FeldPositionenSpeichern("Touren"));
    EXPECT_FALSE(FeldPositionenLaden("Touren"));
    EXPECT_TRUE(var.Active()) << "the borrower keeps it";
    EXPECT_TRUE(gespeichert("Touren").isEmpty());
    var.Close();

    // The other scratch table may be lent meanwhile: it is left alone.
    dm().TTblVar1.SetTableName("KfzStamm.db");
    dm().TTblVar1.Open();
    // With TTblVar free again, both calls succeed. Loading an unknown TabKz also succeeds and
    // leaves the order unchanged. TTblVar is then found closed and pointed back at kAliasFuhrpark.
    EXPECT_TRUE(FeldPositionenSpeichern("Touren"));
    EXPECT_TRUE(FeldPositionenLaden("Touren"));
    EXPECT_TRUE(FeldPositionenLaden("Unbekannt"));
    EXPECT_EQ(reihenfolge(dm().TTblTouren), vorher);
    EXPECT_FALSE(var.Active());
    EXPECT_EQ(var.DatabaseName(), fleet::kAliasFuhrpark);
    EXPECT_TRUE(dm().TTblVar1.Active());
}

TEST_F(FeldPositionen, GridColumnIsSelectedByExactFieldName)
{
    ui::DBGrid &grid = *m.fenster->Grid("DBGridDispo");
    const auto auswaehlen = [&](const QString &name) {
        EXPECT_TRUE(fleet::GridSpalteWaehlen(grid, name));
        return m.fenster->gewaehlteSpalte("DBGridDispo");
    };
    // Adds one Dispo record and refreshes, so the grid has a row to select in.
    kerntest::zeileAnfuegen(m.session(), fleet::kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon"},
                            {"A-1", base::encodeDate(2024, 3, 4)});
    dm().TTblDispo.Refresh();
    EXPECT_EQ(auswaehlen("Tour"), "Tour");
    EXPECT_EQ(auswaehlen("UhrzeitVon"), "UhrzeitVon");
    // Names no column shows leave the selection where it is.
    EXPECT_EQ(auswaehlen("Kfznr"), "UhrzeitVon") << "hidden in the grid";
    // The lower-case spelling of a field name is not accepted: matching is exact.
    EXPECT_EQ(auswaehlen("uhrzeitbis"), "UhrzeitVon");
    EXPECT_EQ(auswaehlen("GibtEsNicht"), "UhrzeitVon");
}

} // namespace
