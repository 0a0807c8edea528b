// The due-list rules without tables or windows.
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "logik/TerminRegeln.h"
#include "regeln/Terminarten.h"

using namespace fleet::termine;
using base::encodeDate;

namespace {

// One case for the date rule: the due date, its warning days, and whether DatumFaellig must list
// it.
struct DatumFall {
    base::TDateTime faellig;
    int vorwarnTage;
    bool gelistet;
};

// The period runs from 1 Jan to 31 Dec 2024 and both edges count: with 30 warning days, 31 Jan
// 2024 (warning day 1 Jan) and 30 Jan 2025 (warning day 31 Dec) are listed, while one day past
// either edge is not. The negative cases behave as if the warning were 0: 31 Dec 2023 at -5 stays
// out, and 31 Dec 2024 at -30 stays in.
TEST(DueRule, DateKindIsListedWhenItsWarningDayFallsInsideThePeriod)
{
    const auto von = encodeDate(2024, 1, 1), bis = encodeDate(2024, 12, 31);
    const DatumFall faelle[] = {
        {encodeDate(2024, 1, 31), 30, true},   {encodeDate(2025, 1, 30), 30, true},
        {encodeDate(2024, 1, 30), 30, false},  {encodeDate(2025, 1, 31), 30, false},
        {encodeDate(2024, 1, 1), -5, true},    {encodeDate(2023, 12, 31), -5, false},
        {encodeDate(2024, 12, 31), -30, true}, {encodeDate(2025, 1, 1), 0, false},
    };
    for (const DatumFall &f : faelle)
        EXPECT_EQ(DatumFaellig(f.faellig, von, bis, f.vorwarnTage), f.gelistet)
            << f.faellig << " / " << f.vorwarnTage;
}

// A reading counts once it is at least the due reading minus the warning; there is no upper bound.
// For 30000 with 1000 the warning reading is 29000, so 28999 is out and 45000 is in.
TEST(DueRule, OdometerKindIsListedFromItsWarningReadingWhateverThePeriod)
{
    EXPECT_FALSE(KmFaellig(30000, 28999, 1000));
    EXPECT_TRUE(KmFaellig(30000, 29000, 1000));
    EXPECT_TRUE(KmFaellig(30000, 45000, 1000));
    EXPECT_FALSE(KmFaellig(30000, 29999, -1000)); // a negative threshold reads as 0
    // The stored readings are compared: 50.000,6 km has not reached 50.001 km.
    EXPECT_FALSE(KmFaellig(30000, 28999.5, 1000));
    EXPECT_FALSE(KmFaellig(51001, 50000.6, 1000));
    EXPECT_TRUE(KmFaellig(51001, 50001, 1000));
    EXPECT_TRUE(KmFaellig(51000.5, 50000.5, 1000));
}

// Relative to the period end of 15 Mar with 10 days: a later date is Vorwarnzeit, 5 to 15 Mar is
// Normal, and 4 Mar or earlier is Warnung.
TEST(CellState, DateCellsByTheirDistanceFromTheEndOfThePeriod)
{
    const auto bis = encodeDate(2024, 3, 15);
    struct {
        base::TDateTime d;
        Zellzustand z;
    } const faelle[] = {
        {encodeDate(2024, 3, 16), Zellzustand::Vorwarnzeit},
        {encodeDate(2024, 3, 15), Zellzustand::Normal},
        {encodeDate(2024, 3, 5), Zellzustand::Normal},
        {encodeDate(2024, 3, 4), Zellzustand::Warnung},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(DatumZustand(f.d, bis, 10), f.z) << f.d;
    // With a negative span, even one day before the end is already a warning.
    EXPECT_EQ(DatumZustand(encodeDate(2024, 3, 14), bis, -3), Zellzustand::Warnung);
}

// The due reading is compared with the current reading. Above the reading it is Vorwarnzeit; up to
// 500 km below, with 49500 included, it is Normal; further below it is Warnung.
TEST(CellState, OdometerCellsComparedAsStored)
{
    EXPECT_EQ(KmZustand(50001, 50000, 500), Zellzustand::Vorwarnzeit);
    EXPECT_EQ(KmZustand(49600, 50000, 500), Zellzustand::Normal);
    EXPECT_EQ(KmZustand(49500, 50000, 500), Zellzustand::Normal);
    EXPECT_EQ(KmZustand(49400, 50000, 500), Zellzustand::Warnung);
    // 50000.4 km has reached 50000 km; 51000.6 km has not reached 51001 km.
    EXPECT_EQ(KmZustand(50000, 50000.4, 500), Zellzustand::Normal);
    // 51000.6 km is below 51001 km, so the cell is still ahead of its due reading.
    EXPECT_EQ(KmZustand(51001, 51000.6, 500), Zellzustand::Vorwarnzeit);
}

// A note appends "MitInfo" to the state's name; Normal without a note has an empty name.
TEST(CellState, NamesCarryTheNoteSuffix)
{
    EXPECT_EQ(ZustandName(Zellzustand::Normal, false), "");
    EXPECT_EQ(ZustandName(Zellzustand::Normal, true), "MitInfo");
    EXPECT_EQ(ZustandName(Zellzustand::Vorwarnzeit, true), "VorwarnzeitMitInfo");
    EXPECT_EQ(ZustandName(Zellzustand::Warnung, true), "WarnungMitInfo");
    EXPECT_EQ(ZustandName(Zellzustand::Warnung, false), "Warnung");
}

// Info and KfzKmStand give no index at all. KfzNr and an appointment field with an empty index
// name give an empty index, which means primary order. The marker "* " is added or removed only
// once.
TEST(TitleClick, SortIndexByTheClickedField)
{
    EXPECT_FALSE(SortIndexFuerFeld("Info", "x"));
    EXPECT_FALSE(SortIndexFuerFeld("KfzKmStand", "x"));
    EXPECT_EQ(SortIndexFuerFeld("KfzNr", "x"), QString());
    EXPECT_EQ(SortIndexFuerFeld("TUEVTermin", "Tuev"), QString("Tuev"));
    EXPECT_EQ(SortIndexFuerFeld("FreierTermin3", ""), QString()); // no vehicle listed: primary order
    EXPECT_EQ(TitelMitMarke("HU"), "* HU");
    EXPECT_EQ(TitelMitMarke("* HU"), "* HU");
    EXPECT_EQ(TitelOhneMarke("* HU"), "HU");
    EXPECT_EQ(TitelOhneMarke("HU"), "HU");
}

// A note is stale only when its vehicle has a row and the cell holds a different non-empty value.
TEST(NoteCleanup, OnlyAListedDifferentValueMakesANoteStale)
{
    EXPECT_FALSE(NotizVeraltet(QString("01.03.2024"), "01.03.2024"));
    EXPECT_TRUE(NotizVeraltet(QString("01.03.2025"), "01.03.2024"));
    EXPECT_FALSE(NotizVeraltet(QString(), "01.03.2024"));    // empty cell or unwatched kind
    EXPECT_FALSE(NotizVeraltet(std::nullopt, "01.03.2024")); // vehicle without a row
}

// The first argument is the workshop date and the second is now. Today at any hour through three
// days ahead is near; four days ahead or yesterday is not.
TEST(WorkshopDate, NearFromTodayToThreeDaysAhead)
{
    const auto heute = encodeDate(2024, 5, 10);
    EXPECT_TRUE(WerkstattTerminNah(heute, heute + 0.75));
    EXPECT_TRUE(WerkstattTerminNah(heute + 3, heute));
    EXPECT_FALSE(WerkstattTerminNah(heute + 4, heute));
    EXPECT_FALSE(WerkstattTerminNah(heute - 1, heute));
}

// The master field names are checked exactly as they stand. The scan order differs from list order
// in its tail: vignettes, both inspections, then free kinds 13 and 14.
TEST(Terminarten, TwentyOneKindsWithTheirNamesAndTheScanOrder)
{
    const auto &arten = fleet::Terminarten();
    ASSERT_EQ(arten.size(), 21);
    EXPECT_EQ(arten[0].terminName(), "TTblTermineTUEVTermin");
    EXPECT_EQ(arten[1].einstellung, "AUTerminZeigen");
    EXPECT_EQ(arten[10].stammFeld, "FreierTermin4");
    EXPECT_EQ(arten[9].stammFeld, "KfzFreierTermin3");
    int km = 0;
    for (const auto &a : arten)
        km += a.km;
    EXPECT_EQ(km, 7);
    QStringList scan;
    for (int i : fleet::TerminartenPruefReihenfolge())
        scan << arten[i].feld;
    EXPECT_EQ(scan.mid(0, 4), QStringList({"TUEVTermin", "ASUTermin", "InspektionTermin", "FreierTermin1"}));
    EXPECT_EQ(scan.mid(15), QStringList({"Vignette1Termin", "Vignette2Termin", "KlInspektionTermin",
                                         "GrInspektionTermin", "FreierTermin13", "FreierTermin14"}));
}

} // namespace
