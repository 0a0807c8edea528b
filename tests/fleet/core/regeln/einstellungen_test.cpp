// The meaning of the stored settings, the program colours and the rules of the
// settings form's commands, without windows.
#include <gtest/gtest.h>

#include <stdexcept>

#include <QMap>
#include <QObject>

#include "daten/Aliase.h"
#include "dbe/Errors.h"
#include "dbe/Table.h"
#include "kern_umgebung.h"
#include "regeln/EinstellungsBefehle.h"
#include "regeln/FeldBezeichnungen.h"
#include "regeln/ProgrammFarben.h"
#include "regeln/StartEinstellungen.h"

using namespace fleet;
using namespace fleet::starteinstellungen;

namespace {

using W = Wirkung;

// A settings record of named values; a field it does not have raises as the layer does.
Feldleser satz(const QMap<QString, QVariant> &werte)
{
    // The map is captured by value, so the reader still works after the caller's map is gone. Like
    // the data layer, asking for a field the record lacks throws dbe::EDatabaseError instead of
    // giving a blank value, which lets a test prove that a field is never read.
    return [werte](const QString &feld) {
        if (!werte.contains(feld))
            throw dbe::EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(feld));
        return werte.value(feld);
    };
}

// Builds a record of the eleven workstation flags, all set to the same value. The names, the
// hyphen in Fahrer-StammdatenZeigen included, are the exact field names the rules ask for.
QMap<QString, QVariant> alleFlaggen(bool wert)
{
    QMap<QString, QVariant> m;
    for (const char *f :
         {"StammdatenZeigen", "MemoZeigen", "TourenZeigen", "VarKostenZeigen", "MonatsauswertungZeigen",
          "MonatsuebersichtZeigen", "ReifenverwaltungZeigen", "HistorieZeigen", "DispositionZeigen",
          "TerminverwaltungZeigen", "Fahrer-StammdatenZeigen"})
        m.insert(QString::fromLatin1(f), wert);
    return m;
}

// Keeps the component names of the Verbergen effects alone, in the order given. Zeigen, Sperren
// and the other kinds are dropped, so the counts below count hidden components only.
QStringList verborgen(const QList<Wirkung> &wirkungen)
{
    QStringList namen;
    for (const Wirkung &w : wirkungen)
        if (w.art == W::Verbergen)
            namen << w.komponente;
    return namen;
}

} // namespace

TEST(StartEinstellungen, GlobalsFollowTheStoredTextsExactly)
{
    struct Fall {
        QString text;
        bool nurLesen, touren;
        QChar pruefung, aktion;
    };
    // One stored text into each of the four text settings.
    const Fall faelle[] = {
        {"", false, true, 'D', 'W'},  {"S", false, true, 'D', 'W'},       {"l", false, true, 'D', 'W'},
        {"L", true, true, 'D', 'W'},  {"Kosten", false, false, 'D', 'W'}, {"kosten", false, true, 'D', 'W'},
        {"z", false, true, 'D', 'W'}, {"Z", false, true, 'Z', 'W'},       {"v", false, true, 'D', 'W'},
        {"V", false, true, 'D', 'V'}, {"Touren", false, true, 'D', 'W'},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(NurLesenAus(f.text), f.nurLesen);
        EXPECT_EQ(TourenModusAus(f.text), f.touren);
        EXPECT_EQ(KollisionsPruefungAus(f.text), f.pruefung);
        EXPECT_EQ(KollisionsAktionAus(f.text), f.aktion);
    }
    // An empty stored name gives the fallback; any other text is used as it stands.
    EXPECT_EQ(Arbeitsplatz("", "unbekannt"), "unbekannt");
    EXPECT_EQ(Arbeitsplatz("Empfang", "unbekannt"), "Empfang");
    // Only the exact text "Standard" selects 0; any other text, the empty one included, selects 1.
    EXPECT_EQ(UebersichtSpaltenAus("Standard"), 0);
    EXPECT_EQ(UebersichtSpaltenAus("Einzelkosten"), 1);
    EXPECT_EQ(UebersichtSpaltenAus(""), 1);
    // Blank values: False and 0.
    EXPECT_FALSE(Logisch(QVariant()));
    EXPECT_TRUE(Logisch(true));
    EXPECT_EQ(Zahl(QVariant()), 0);
    EXPECT_EQ(Zahl(7), 7);
}

// With n visible free fields, the Edit and Lbl controls of fields n+1 to 15 are hidden. For n = 0
// that is 15 pairs, 30 names, plus Bevel8, giving 31. For n = 7 it is fields 8 to 15, 8 pairs or
// 16 names, listed from EditFreifeld15 downwards, and Bevel8 stays visible.
TEST(StartEinstellungen, FreeFieldsBeyondTheVisibleNumberAreHidden)
{
    const QList<W> null = FreifeldWirkungen(0);
    EXPECT_EQ(verborgen(null).size(), 31);
    EXPECT_TRUE(verborgen(null).contains("Bevel8"));
    EXPECT_TRUE(verborgen(null).contains("EditFreifeld1"));
    EXPECT_TRUE(verborgen(null).contains("LblFreifeld1"));

    const QStringList sieben = verborgen(FreifeldWirkungen(7));
    EXPECT_EQ(sieben.size(), 16);
    EXPECT_EQ(sieben.first(), "EditFreifeld15");
    EXPECT_TRUE(sieben.contains("LblFreifeld8"));
    EXPECT_FALSE(sieben.contains("EditFreifeld7"));
    EXPECT_FALSE(sieben.contains("Bevel8"));

    // A number above 15, such as 20, hides no more than 15 does, which is nothing.
    EXPECT_TRUE(FreifeldWirkungen(15).isEmpty());
    EXPECT_TRUE(FreifeldWirkungen(20).isEmpty());
    // Free fields 16 to 20 follow only the leasing box.
    for (int n : {0, 7, 15})
        for (const QString &name : verborgen(FreifeldWirkungen(n)))
            EXPECT_FALSE(name.contains("16") || name.contains("20")) << name.toStdString();
}

// A checked box gives no effects at all. An unchecked one hides 22 components, among them the
// leasing panel, its captions and the controls of free fields 16 to 20, and it locks the three
// leasing filters with Sperren instead of hiding them.
TEST(StartEinstellungen, TheLeasingBoxUncheckedHidesItsControlsAndLocksTheFilters)
{
    EXPECT_TRUE(LeasingWirkungen(true).isEmpty());
    const QList<W> aus = LeasingWirkungen(false);
    EXPECT_EQ(verborgen(aus).size(), 22);
    for (const char *n : {"BevLeasing", "LblUeberschriftLeasing", "LblVorausEndKmStand",
                          "LblVorausLsEndKmStand", "EditFreifeld16", "LblFreifeld20"})
        EXPECT_TRUE(verborgen(aus).contains(n)) << n;
    for (const char *n : {"AlleLeasingfahrzeuge1", "KeineLeasingfahrzeuge1", "Leasinggesellschaft1"})
        EXPECT_TRUE(aus.contains(W{W::Sperren, n})) << n;
}

TEST(StartEinstellungen, KilometreModeSwitchesToursAndRevenue)
{
    // Without the kilometre mode the list is compared whole, so the effects are exactly these
    // three, in this order.
    const QList<W> kosten = KilometerModusWirkungen(false);
    EXPECT_EQ(kosten, (QList<W>{{W::Verbergen, "TabTouren"},
                                {W::Sperren, "Tourenauswertung2"},
                                {W::SerieAktivieren, "Series5"}}));
    // With the kilometre mode only membership is checked, so further effects may come in any
    // order.
    const QList<W> touren = KilometerModusWirkungen(true);
    for (const char *n : {"TabTouren", "PanMonatsauswertungErtrag", "BevUeberschuss", "LblSummeErtragMonat",
                          "BtnInTourenKopieren"})
        EXPECT_TRUE(touren.contains(W{W::Zeigen, n})) << n;
    EXPECT_TRUE(touren.contains(W{W::SerieAktivieren, "Series14"}));
    EXPECT_TRUE(touren.contains(W{W::Freigeben, "Tourenauswertung2"}));
}

TEST(StartEinstellungen, OnlyAFalseWorkstationFlagActs)
{
    // With every flag True no effect is produced at all.
    EXPECT_TRUE(ArbeitsplatzWirkungen(satz(alleFlaggen(true))).isEmpty());

    struct Fall {
        const char *flagge;
        QList<W> wirkungen;
    };
    const Fall faelle[] = {
        {"StammdatenZeigen", {{W::Sperren, "TabStammDaten"}, {W::NeueZeilenSperren, "TabStammDaten"}}},
        {"MemoZeigen", {{W::Verbergen, "TabMemo"}, {W::Verbergen, "TPanMemoLED"}}},
        {"HistorieZeigen",
         {{W::Verbergen, "TabHistorie"},
          {W::Verbergen, "BtnKosteninHistorie"},
          {W::Verbergen, "TabSchadensmanagement"}}},
        {"TerminverwaltungZeigen", {{W::Sperren, "&Terminverwaltung"}}},
        {"Fahrer-StammdatenZeigen", {{W::Sperren, "Fahrer1"}}},
        {"DispositionZeigen", {{W::Verbergen, "TabDispo"}}},
    };
    // Each case clears one flag in an otherwise all-True record and compares the whole list, which
    // fixes the count and order of that flag's effects. Some flags hide their tabs; others only
    // lock them with Sperren.
    for (const Fall &f : faelle) {
        QMap<QString, QVariant> werte = alleFlaggen(true);
        werte[QString::fromLatin1(f.flagge)] = QVariant(); // blank reads False
        EXPECT_EQ(ArbeitsplatzWirkungen(satz(werte)), f.wirkungen) << f.flagge;
    }
    // With every flag False, 11 components are hidden in all.
    EXPECT_EQ(verborgen(ArbeitsplatzWirkungen(satz(alleFlaggen(false)))).size(), 11);

    // A missing flag is the layer's error.
    QMap<QString, QVariant> ohne = alleFlaggen(true);
    // Without this flag the reader throws, and the rules pass the error on to the caller instead
    // of reading it as False.
    ohne.remove("ReifenverwaltungZeigen");
    EXPECT_THROW(ArbeitsplatzWirkungen(satz(ohne)), dbe::EDatabaseError);
}

// Display names come from the field names object, from the general record and, for appointment
// columns, from the caption callback. The stored name and the field it labels need not share a
// number: NameFahrgestellnr labels Freifeld5, NameFreifeld5 labels Freifeld51 and NameFreifeld100
// labels Freifeld10.
TEST(StartEinstellungen, DisplayLabelsComeFromTheNamesAndTheAppointmentLabels)
{
    TFeldBezeichnungen namen;
    namen.setzen("NameFahrgestellnr", "VIN");
    namen.setzen("NameSonstige2Kosten", "Maut");
    namen.setzen("NameGruppe", "Abteilung");
    namen.setzen("NameKostenLeasing", "Rate");
    namen.setzen("NameMarke", "Modell");
    QMap<QString, QVariant> allgemein;
    // The record holds NameFreifeld1 to 20, but at 10 it holds NameFreifeld100 instead, so any
    // read of NameFreifeld10 would throw. All values stay blank except the two set below.
    for (int i = 1; i <= 20; ++i)
        allgemein.insert(i == 10 ? QString("NameFreifeld100") : QString("NameFreifeld%1").arg(i), QVariant());
    allgemein["NameFreifeld5"] = "Tankkarte";
    allgemein["NameFreifeld100"] = "Zehn";
    // Only LblFreierTermin4 has a caption of its own; every other label reads "x".
    const auto beschriftung = [](const QString &label) {
        return label == "LblFreierTermin4" ? "Ölwechsel" : "x";
    };
    const QList<Anzeigename> l = FeldAnzeigenamen(namen, satz(allgemein), beschriftung);

    // Looks for an exact triple of table, field and text; the case of the table name must match
    // too.
    const auto hat = [&l](const char *tabelle, const char *feld, const QString &text) {
        return l.contains(Anzeigename{tabelle, feld, text});
    };
    EXPECT_TRUE(hat("KfzStamm.db", "Freifeld5", "VIN"));
    EXPECT_TRUE(hat("KfzStamm.db", "Freifeld51", "Tankkarte"));
    EXPECT_TRUE(hat("KfzStamm.db", "Freifeld10", "Zehn"));
    EXPECT_TRUE(hat("KfzStamm.db", "Freifeld3", "")); // set even when empty
    EXPECT_TRUE(hat("KfzStamm.db", "FreierTermin4", "Ölwechsel"));
    EXPECT_TRUE(hat("KfzStamm.db", "Vermoegenssteuer", "Rate"));
    EXPECT_TRUE(hat("KfzVergl.db", "Typ", "Modell"));
    for (const char *t : {"KfzVar.db", "KfzMonat.DB", "KfzFuKst.db"})
        EXPECT_TRUE(hat(t, "Sonstige2Kosten", "Maut")) << t;
    for (const char *t : {"KfzStamm.db", "KfzFuKst.db"})
        EXPECT_TRUE(hat(t, "Gruppe", "Abteilung")) << t;
    // No entry at all is produced for the TÜV appointment field.
    EXPECT_FALSE(
        std::any_of(l.begin(), l.end(), [](const Anzeigename &a) { return a.feld == "TUEVTermin"; }));
}

// A caption is produced only for a remark whose stored name is not empty. The list is compared
// whole, so its order is fixed: the damage table's Info2, taken from Textfeld17, comes before the
// tour and history remarks.
TEST(StartEinstellungen, RemarkCaptionsOnlyWhereTheUserGaveOne)
{
    // Every field the function reads is present but empty, so a read of any other name would
    // throw.
    QMap<QString, QVariant> allgemein;
    for (const char *g : {"VarKosten", "Touren", "Historie", "Dispo"})
        for (int i = 1; i <= 3; ++i)
            allgemein.insert(QString("Name%1Bemerkung%2").arg(g).arg(i), QString());
    for (int i = 16; i <= 18; ++i)
        allgemein.insert(QString("Textfeld%1").arg(i), QString());
    allgemein["NameTourenBemerkung1"] = "Kunde";
    allgemein["NameHistorieBemerkung3"] = "Werkstatt";
    allgemein["Textfeld17"] = "Gegner";
    EXPECT_EQ(BemerkungsAnzeigenamen(satz(allgemein)),
              (QList<Anzeigename>{{"KfzSchad.db", "Info2", "Gegner"},
                                  {"KfzTour.db", "Bemerkungen", "Kunde"},
                                  {"KfzHisto.db", "Reserve2", "Werkstatt"}}));
    // The title puts the given name in double quotes after a fixed prefix.
    EXPECT_EQ(NachschlagTitel("Abteilung"), "Nachschlagetabelle \"Abteilung\"");
}

// The colours form one set shared by the whole process, so the test resets the defaults before
// each check and again at its end.
TEST(ProgrammFarben, DefaultsAndTheirPlatformValues)
{
    FarbenStandardSetzen();
    EXPECT_TRUE(FarbenSindStandard());
    EXPECT_EQ(static_cast<quint32>(ProgrammFarbe(Farbe::StammdatenMarkiert)), 0x00FFFF00u); // aqua
    EXPECT_EQ(static_cast<quint32>(ProgrammFarbe(Farbe::KopfzeilePanel)), 0x00C0C0C0u);     // silver
    // These two checks pin the same stored bits, once read as unsigned and once as signed 32-bit:
    // 0x80000014 is 2147483668, and 2147483668 minus 2^32 is -2147483628.
    EXPECT_EQ(static_cast<quint32>(ProgrammFarbe(Farbe::KopfzeileFeldHinterg)), 0x80000014u);
    EXPECT_EQ(ProgrammFarbe(Farbe::KopfzeileFeldHinterg), -2147483628);
    // Any one colour off the default is enough.
    for (int i = 0; i < kAnzahlFarben; ++i) {
        // Each pass resets all colours and changes only colour i. This proves that every one of
        // the kAnzahlFarben entries takes part in the comparison.
        FarbenStandardSetzen();
        ProgrammFarben[i] = ui::color::Fuchsia;
        EXPECT_FALSE(FarbenSindStandard()) << i;
    }
    // Leaves the shared colours at their defaults for the tests that follow.
    FarbenStandardSetzen();
}

TEST(ProgrammFarben, LoadingReadsStoredValuesAndStopsAtTheFirstFailure)
{
    // Values may be stored in signed form, as KopfzeileFeldHinterg is here, and must still give
    // the matching ui::color constant.
    QMap<QString, QVariant> gespeichert{
        {"FarbeKopfzeileFeldSchrift", 0x0000FF}, {"FarbeKopfzeileFeldHinterg", -2147483628},
        {"FarbeKopfzeilePanel", 0x00FF00},       {"FarbeStammdatenFormular", 0x808080},
        {"FarbeStammdatenFeld", 0xFFFFFF},       {"FarbeStammdatenSchrift", 0x800000},
        {"FarbeStammdatenMarkiert", 0x00FFFF}};
    FarbenStandardSetzen();
    FarbenLaden(satz(gespeichert));
    EXPECT_EQ(ProgrammFarbe(Farbe::KopfzeileFeldSchrift), ui::color::Red);
    EXPECT_EQ(ProgrammFarbe(Farbe::KopfzeileFeldHinterg), ui::color::BtnHighlight);
    EXPECT_EQ(ProgrammFarbe(Farbe::StammdatenFeld), ui::color::White);
    EXPECT_EQ(ProgrammFarbe(Farbe::StammdatenSchrift), ui::color::Navy);

    // The fourth field fails: the fourth to seventh keep what they had.
    const Farbsatz vorher = ProgrammFarben;
    // Fields are read in their fixed order, and reading stops at the first field the record lacks.
    // Here that is the fourth, StammdatenFormular. The first field, read before it, takes its new
    // value, while the fourth and all after it keep what they had. The error does not leave
    // FarbenLaden.
    QMap<QString, QVariant> kaputt = gespeichert;
    kaputt.remove("FarbeStammdatenFormular");
    kaputt["FarbeKopfzeileFeldSchrift"] = 0x000080;
    FarbenLaden(satz(kaputt));
    EXPECT_EQ(ProgrammFarbe(Farbe::KopfzeileFeldSchrift), ui::color::Maroon);
    for (Farbe f : {Farbe::StammdatenFormular, Farbe::StammdatenFeld, Farbe::StammdatenSchrift,
                    Farbe::StammdatenMarkiert})
        EXPECT_EQ(ProgrammFarbe(f), vorher[static_cast<int>(f)]);

    // Blank fields give their defaults, not black.
    QMap<QString, QVariant> leer;
    for (int i = 0; i < kAnzahlFarben; ++i)
        leer.insert(FarbFeld(static_cast<Farbe>(i)), QVariant());
    // Black everywhere first, so any colour left as it was would fail the default check.
    ProgrammFarben.fill(ui::color::Black);
    FarbenLaden(satz(leer));
    EXPECT_TRUE(FarbenSindStandard());
}

// Only the letters A to Z are compared without case: Ä and ä differ, while ß matches itself in
// both texts. Two empty texts are equal, and a prefix is not enough.
TEST(EinstellungsBefehle, PasswordsCompareLettersAToZWithoutCase)
{
    struct Fall {
        const char *eingabe, *gespeichert;
        bool gleich;
    };
    const Fall faelle[] = {{"geheim", "GEHEIM", true},   {"Ä", "ä", false},          {"", "", true},
                           {"geheim", "geheim1", false}, {"Straße", "STRAßE", true}, {"", "x", false}};
    for (const Fall &f : faelle)
        EXPECT_EQ(
            einstellungen::PasswortGleich(QString::fromUtf8(f.eingabe), QString::fromUtf8(f.gespeichert)),
            f.gleich)
            << f.eingabe << " / " << f.gespeichert;
}

TEST(EinstellungsBefehle, DesignerEntriesGiveTheirReportNumbers)
{
    // The list has 25 entries, and each entry's number is its index. Lookup keeps case, so
    // "Stammdaten" gives 4 while "stammdaten" finds nothing.
    const QStringList &e = einstellungen::DesignerEintraege();
    ASSERT_EQ(e.size(), 25);
    const QMap<QString, int> stichproben{{"Monatsübersicht-Stand.", 0},   {"Stammdaten", 4},
                                         {"Monatsübersicht-Kosten", 10},  {"Fahrer-Historie", 15},
                                         {"Monatsauswertungen-a.F.", 19}, {"Werkstatt-Termine", 24}};
    for (auto it = stichproben.begin(); it != stichproben.end(); ++it)
        EXPECT_EQ(einstellungen::DesignerNummer(it.key()), it.value()) << it.key().toStdString();
    for (int i = 0; i < e.size(); ++i)
        EXPECT_EQ(einstellungen::DesignerNummer(e[i]), i);
    EXPECT_FALSE(einstellungen::DesignerNummer("Unbekannt").has_value());
    EXPECT_FALSE(einstellungen::DesignerNummer("stammdaten").has_value());
}

TEST(EinstellungsBefehle, TheUsageScanComparesExactlyOverAllVehicles)
{
    // Three vehicles are added, two of them in Vertrieb. The scan goes over every row and compares
    // the field's text exactly, so "technik" is not found although "Technik" is. A field the table
    // lacks raises the layer's error.
    kerntest::Umgebung u;
    for (const auto &[kfz, gruppe] : QList<std::pair<QString, QString>>{
             {"K-AB 1", "Vertrieb"}, {"K-AB 2", "Technik"}, {"K-AB 3", "Vertrieb"}})
        kerntest::zeileAnfuegen(u.session(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Gruppe"},
                                {kfz, gruppe});
    dbe::TTable t(&u.session());
    t.SetDatabaseName(kAliasFuhrpark);
    t.SetTableName("KfzStamm.db");
    t.Open();
    EXPECT_TRUE(einstellungen::NachschlagVerwendet(t, "Gruppe", "Technik"));
    EXPECT_TRUE(einstellungen::NachschlagVerwendet(t, "Gruppe", "Vertrieb"));
    EXPECT_FALSE(einstellungen::NachschlagVerwendet(t, "Gruppe", "technik"));
    EXPECT_FALSE(einstellungen::NachschlagVerwendet(t, "Gruppe", "Lager"));
    EXPECT_THROW(einstellungen::NachschlagVerwendet(t, "Abteilung", "Lager"), dbe::EDatabaseError);
}
