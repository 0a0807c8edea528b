/*
 * Holds each table's field list as an ordered sequence of Feld records, built fresh on every call
 * from the helpers f, versteckt and nummeriert. The order of a list is the order in which anlegen
 * declares the fields on a closed table; anlegen hands names ending in "Dummy" to a callback so
 * lookups land at their place. For an already open data set, zurTabelle finds the list by file
 * name, and beschriften uses beschriftung to relabel each field and hide the ones the list does
 * not name.
 */
#include "daten/FeldListen.h"

#include <algorithm>

#include "dbe/Table.h"

namespace fleet::feldlisten {

namespace {

// Converts from UTF-8 so captions such as "TÜV" keep their umlaut; the empty defaults leave
// caption and format empty, which anlegen then skips.
Feld f(const char *name, const char *beschriftung = "", const char *format = "")
{
    return Feld{QString::fromUtf8(name), QString::fromUtf8(beschriftung), QString::fromUtf8(format), true};
}

// A hidden entry is still declared on the table; it only has its grid visibility turned off.
Feld versteckt(const char *name, const char *beschriftung = "")
{
    Feld feld = f(name, beschriftung);
    feld.sichtbar = false;
    return feld;
}

// Appends prefix, number and suffix for each number from von to bis inclusive, with no caption or
// format; von greater than bis appends nothing. For example, ("Freifeld", 1, 5) appends Freifeld1
// through Freifeld5.
void nummeriert(QList<Feld> &liste, const QString &prefix, int von, int bis,
                const QString &suffix = QString())
{
    for (int i = von; i <= bis; ++i)
        liste << Feld{prefix + QString::number(i) + suffix, QString(), QString(), true};
}

} // namespace

QList<Feld> Stamm()
{
    QList<Feld> l{f("KfzNr", "Kennzeichen"),
                  f("Info"),
                  f("Gruppe"),
                  f("PkwNummer"),
                  f("VersPolNr"),
                  f("FahrerName"),
                  f("FahrerNr"),
                  f("FahrerKz"),
                  f("BesitzerKz"),
                  f("Kostenstelle", "Kostenstelle/Standort"),
                  f("KfzMarke"),
                  f("KfzHerstellerKz"),
                  f("KfzBaujahr"),
                  f("KfzHubraum"),
                  f("KfzKW/PS"),
                  f("KfzAufbau"),
                  f("KfzFarbe", "Farbe"),
                  f("KfzZulassung"),
                  f("KfzKmStand", "KmStand"),
                  f("KfzTUEVTermin", "TÜV"),
                  f("KfzASUTermin", "AU"),
                  f("KfzInspektTermin"),
                  f("KfzVignetteTermin1"),
                  f("KfzVignetteTermin2"),
                  f("KfzFreierTermin1"),
                  f("KfzFreierTermin2"),
                  f("KfzFreierTermin3"),
                  f("KfzKlInspektionTermin"),
                  f("KfzGrInspektionTermin"),
                  f("KfzSonstiges", "", "#####0.00"),
                  f("Anschaffungswert", "", "######0.00"),
                  f("Restbuchwert", "Fahrer", "######0.00"),
                  f("HaftpflNettoBetrag", "", "#####0.00"),
                  f("KaskoNettoBetrag", "", "#####0.00"),
                  f("Steuer", "", "#####0.00"),
                  f("Vermoegenssteuer", "Leasing", "#####0.00"),
                  f("GewKapSteuer", "", "#####0.00"),
                  f("AFA", "", "#####0.00"),
                  f("Zinssatz"),
                  f("Zinsen", "", "#####0.00"),
                  f("Memo")};
    // Together with the next two lines this gives the order Freifeld1 to Freifeld5, Freifeld51,
    // then Freifeld6 to Freifeld20, which is also the order in which the fields are declared.
    nummeriert(l, "Freifeld", 1, 5);
    l << f("Freifeld51");
    nummeriert(l, "Freifeld", 6, 20);
    l << f("FreifeldNum1", "Ls.Dauer/Mon.") << f("FreifeldNum2") << f("FreifeldNum3")
      << f("FreifeldWae1", "Kostenpausch./Km.", "#####0.00") << f("FreifeldWae2")
      << f("FreifeldDatum1", "LeasingBeginn") << f("FreifeldDatum2", "LeasingEnde")
      << f("FreifeldDatum3", "Kaufdatum");
    // Only 4 to 14 are numbered here, because free dates 1 to 3 appear above as KfzFreierTermin1
    // to KfzFreierTermin3.
    nummeriert(l, "FreierTermin", 4, 14);
    l << f("NameLeasingges", "Name/Leasinggesellschaft") << f("Schadstoff");
    return l;
}

QList<Feld> Touren()
{
    // KfzNr and FahrerName are hidden; FahrerNameDummy takes the caption "FahrerName" and marks
    // where anlegen's callback adds the lookup field.
    return {versteckt("KfzNr", "Kennzeichen"),
            f("Datum", "Datum/Von"),
            f("DatumBis", "Datum/Bis"),
            f("Tour"),
            versteckt("FahrerName"),
            f("FahrerNameDummy", "FahrerName"),
            f("Kostenstelle"),
            f("AbfahrtKm", "Abfahrt/Km"),
            f("AnkunftKm", "Ankunft/Km"),
            f("GefahrenKm", "Gefahren/Km"),
            f("PalettenPlus", "Paletten/Plus"),
            f("PalettenMinus", "Paletten/Minus"),
            f("Ertrag", "", "########0.00"),
            f("Reserve3", "Rech.Betrag", "########0.00"),
            f("Bemerkungen", "Bemerkung1"),
            f("Bemerkung2"),
            f("Bemerkung3")};
}

QList<Feld> VarKosten()
{
    return {versteckt("KfzNr"),
            f("BelegDatum"),
            f("BelegNummer"),
            f("PersonalNummer"),
            f("Mwst", "Km.Stand", "#########0"),
            versteckt("TerminKz"),
            f("TerminKzDummy", "TerminKz"),
            f("Benzin/Liter", "Verbrauch/Liter", "#########0.00"),
            f("Benzin/Preis", "Verbrauch", "#########0.00"),
            f("ReparaturKosten", "Reparatur", "#########0.00"),
            f("WartungKosten", "Wartung", "#########0.00"),
            f("UntersuchungKosten", "Untersuch.", "#########0.00"),
            f("ReifenKosten", "Reifen", "#########0.00"),
            f("PflegeKosten", "Pflege", "#########0.00"),
            f("SonstigeKosten", "Sonstige", "#########0.00"),
            f("Sonstige2Kosten", "Sonstige2", "#########0.00"),
            f("Sonstige3Kosten", "Sonstige3", "#########0.00"),
            f("Sonstige4Kosten", "Sonstige4", "#########0.00"),
            versteckt("Monat"),
            versteckt("Jahr"),
            f("Bemerkungen", "Bemerkung1"),
            f("Bemerkung2"),
            f("Bemerkung3")};
}

// The month is held twice: the hidden number and the visible text captioned "Monat".
QList<Feld> MonatKosten()
{
    return {versteckt("KfzNr"),
            f("AuswJahr", "Jahr"),
            versteckt("AuswMonatNum"),
            f("AuswMonatText", "Monat"),
            f("GefKilometer", "Gef. Km.", "######0"),
            f("GesamtKosten", "Gesamtkosten", "#######0.00"),
            f("GesamtKostenProKm", "Ges.Kosten/Km", "#####0.00"),
            f("VerbrauchLiter", "Verbrauch/L.", "#####0.00"),
            f("VerbrauchKosten", "Verbrauch", "#######0.00"),
            f("VerbrauchLiterPro100Km", "Verbrauch/100Km", "#####0.00"),
            f("ReparaturKosten", "Reparatur", "#######0.00"),
            f("WartungKosten", "Wartung", "#######0.00"),
            f("UntersuchungKosten", "Untersuch.", "#######0.00"),
            f("ReifenKosten", "Reifen", "#######0.00"),
            f("PflegeKosten", "Pflege", "#######0.00"),
            f("SonstigeKosten", "Sonstige", "#######0.00"),
            f("Sonstige2Kosten", "Sonstige2", "#######0.00"),
            f("Sonstige3Kosten", "Sonstige3", "#######0.00"),
            f("Sonstige4Kosten", "Sonstige4", "#######0.00"),
            f("Ertrag", "", "#######0.00")};
}

QList<Feld> AlleFahrzeuge()
{
    return {f("KfzNr", "Kennzeichen"),
            f("Info"),
            f("Hersteller"),
            f("Typ"),
            f("DGefKilometer", "D.Gef.Km.", "######0"),
            f("DGesamtkosten", "D.Gesamtkosten", "######0.00"),
            f("DGesamtKostenProKm", "D.Ges.kosten/Km", "######0.00"),
            f("DVerbrauchLiter", "D.Verbrauch/L.", "######0.00"),
            f("DVerbrauchKosten", "D.Verbrauch/Kst.", "######0.00"),
            f("DVerbrauchLiterPro100Km", "D.Verbrauch/L./100Km", "######0.00")};
}

// Builds 10 visible fields, 14 numbered free dates, then 21 hidden "Info" companions appended at
// the end: 45 fields in all.
QList<Feld> Termine()
{
    QList<Feld> l{f("KfzNr", "Kennzeichen"),
                  f("Info"),
                  f("KfzKmStand", "Km. Stand"),
                  f("TUEVTermin", "HU"),
                  f("ASUTermin", "AU"),
                  f("InspektionTermin", "Inspektion"),
                  f("Vignette1Termin", "Vignette1"),
                  f("Vignette2Termin", "Vignette2"),
                  f("KlInspektionTermin", "Kl.Inspektion"),
                  f("GrInspektionTermin", "Gr.Inspektion")};
    nummeriert(l, "FreierTermin", 1, 14);
    QList<Feld> merker;
    // Each deadline name gets the suffix "Info", so "TUEVTermin" gives "TUEVTerminInfo"; these
    // entries are built directly with sichtbar false.
    for (const char *art : {"TUEVTermin", "ASUTermin", "InspektionTermin", "Vignette1Termin",
                            "Vignette2Termin", "KlInspektionTermin", "GrInspektionTermin"})
        merker << Feld{QString::fromLatin1(art) + "Info", QString(), QString(), false};
    // The free-date companions follow the same pattern: FreierTermin1Info through
    // FreierTermin14Info.
    for (int i = 1; i <= 14; ++i)
        merker << Feld{QStringLiteral("FreierTermin%1Info").arg(i), QString(), QString(), false};
    // Concatenating keeps every Info field after all the visible ones, whatever their deadline.
    return l + merker;
}

QList<Feld> FuhrparkKosten()
{
    return {f("KfzNr", "Kennzeichen"),
            f("Info"),
            f("Gruppe"),
            f("Kostenstelle", "Kostenstelle/Standort"),
            f("GesamtKosten", "Gesamt", "########0.00"),
            f("VerbrauchKosten", "Verbrauch", "########0.00"),
            f("ReparaturKosten", "Reparatur", "########0.00"),
            f("WartungKosten", "Wartung", "########0.00"),
            f("UntersuchungKosten", "Untersuchung", "########0.00"),
            f("ReifenKosten", "Reifen", "########0.00"),
            f("PflegeKosten", "Pflege", "########0.00"),
            f("SonstigeKosten", "Sonstige", "########0.00"),
            f("Sonstige2Kosten", "", "########0.00"),
            f("Sonstige3Kosten", "", "########0.00"),
            f("Sonstige4Kosten", "", "########0.00"),
            f("GefKilometer", "Gef. Km.", "########0"),
            f("VerbrauchLiter", "Verbrauch/L.", "#########0.00"),
            f("DVerbrauchLiter", "D.Verbrauch/L.", "#########0.00"),
            f("DVerbrauchLiter100Km", "D.Verbrauch/L./100Km", "##########0.00"),
            f("Ertrag", "", "########0.00"),
            f("Schadstoff")};
}

QList<Feld> Historie()
{
    return {versteckt("KfzNr"),
            f("Datum"),
            f("Reserve4", "Km.Stand", "#########0"),
            f("Kosten", "", "########0.00"),
            f("Info", "Bemerkung1"),
            f("Reserve1", "Bemerkung2"),
            f("Reserve2", "Bemerkung3")};
}

QList<Feld> Dispo()
{
    // Besides the visible booking fields, the day, month, year and combined date-time parts of
    // both ends are hidden, along with driver number and marker.
    return {f("AngelegtVon", "Inhaber"),
            versteckt("Kfznr", "Kennzeichen"),
            f("DatumVon", "Datum/Von"),
            f("DatumBis", "Datum/Bis"),
            f("UhrzeitVon", "Uhrzeit/Von"),
            f("UhrzeitBis", "Uhrzeit/Bis"),
            f("Tour"),
            versteckt("FahrerName"),
            f("FahrerNameDummy", "FahrerName"),
            versteckt("FahrerKz"),
            versteckt("FahrerNr"),
            f("Kostenstelle"),
            f("Bemerkung1"),
            f("Bemerkung2"),
            f("Bemerkung3"),
            versteckt("TagdesMonatsVon"),
            versteckt("MonatVon"),
            versteckt("JahrVon"),
            versteckt("TagdesMonatsBis"),
            versteckt("MonatBis"),
            versteckt("JahrBis"),
            versteckt("DatumUhrzeitVon"),
            versteckt("DatumUhrzeitBis"),
            versteckt("KfzIndex=0"),
            versteckt("KfzIndex")};
}

QList<Feld> Bild()
{
    return {versteckt("Kfznr"), versteckt("Reihenfolge"), f("Bemerkung"), f("Bildpfad", "Bild Datenpfad")};
}

QList<Feld> Schadensmanagement()
{
    return {versteckt("KfzNr"),
            f("Bearbeitungsnummer"),
            f("Datum"),
            f("KmStand", "Km.Stand", "#########0"),
            f("Kosten", "", "########0.00"),
            f("Info1"),
            f("Info2"),
            f("Info3"),
            f("Dokumentenpfad", "Dokument/Bild")};
}

QList<Feld> Mandanten()
{
    return {versteckt("Reihenfolge"),
            f("Mandant"),
            f("AnzahlFahrzeuge", "Fahrzeuge"),
            f("Name1", "Name"),
            f("Name2", "Name 2"),
            f("Name3", "Name 3"),
            f("Strasse"),
            f("Land"),
            f("Plz"),
            f("Ort"),
            f("Telefon"),
            f("Fax"),
            f("Mobil"),
            f("Internet"),
            f("Bemerkung1"),
            f("Bemerkung2"),
            f("Bemerkung3"),
            versteckt("Verzeichnis"),
            versteckt("Filter")};
}

QList<Feld> Leasinggesellschaften()
{
    return {f("Name1", "Leasinggesellschaft")};
}

// Searches the fixed table linearly and ignores case, so "Termine.DB" matches "Termine.db"; the
// matching list function is called anew for each lookup.
QList<Feld> zurTabelle(const QString &tabelle)
{
    const struct {
        const char *tabelle;
        QList<Feld> (*liste)();
    } tabellen[] = {{"KfzStamm.db", Stamm},
                    {"KfzTour.db", Touren},
                    {"KfzVar.db", VarKosten},
                    {"KfzMonat.db", MonatKosten},
                    {"KfzVergl.db", AlleFahrzeuge},
                    {"Termine.db", Termine},
                    {"KfzFuKst.db", FuhrparkKosten},
                    {"KfzHisto.db", Historie},
                    {"KfzDispo.db", Dispo},
                    {"KfzBild.db", Bild},
                    {"KfzSchad.db", Schadensmanagement},
                    {"Mandant.db", Mandanten},
                    {"LeasGes.db", Leasinggesellschaften}};
    for (const auto &t : tabellen)
        if (tabelle.compare(QLatin1String(t.tabelle), Qt::CaseInsensitive) == 0)
            return t.liste();
    // An unknown file name yields an empty list, and beschriften then leaves the data set
    // untouched.
    return {};
}

// Returns the first entry whose name matches (ignoring case) and that has a caption. An entry
// without a caption does not stop the search: in VarKosten, the hidden KfzNr has none, so the
// fallback below gives "Kennzeichen". "Bemerkung2" has no caption and is not KfzNr, so it comes
// back unchanged.
QString beschriftung(const QList<Feld> &felder, const QString &name)
{
    for (const Feld &feld : felder)
        if (feld.name.compare(name, Qt::CaseInsensitive) == 0 && !feld.beschriftung.isEmpty())
            return feld.beschriftung;
    return name.compare(QLatin1String("KfzNr"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Kennzeichen")
                                                                          : name;
}

void beschriften(dbe::TDataSet &daten, const QList<Feld> &felder)
{
    // With no list, existing labels and visibility are kept, rather than every field being hidden
    // for lack of a name.
    if (felder.isEmpty())
        return;
    for (int i = 0; i < daten.FieldCount(); ++i) {
        dbe::TField *field = daten.Fields(i);
        // Visibility follows only whether the list names the field, ignoring case; an entry made
        // with versteckt still counts as named here.
        const bool genannt = std::any_of(felder.begin(), felder.end(), [field](const Feld &feld) {
            return feld.name.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
        });
        // Every field is relabelled, including ones the list does not name; those simply get their
        // own name, or "Kennzeichen" for KfzNr.
        field->SetDisplayLabel(beschriftung(felder, field->FieldName()));
        field->SetVisible(genannt);
    }
}

void anlegen(dbe::TTable &tabelle, const QList<Feld> &felder,
             const std::function<dbe::TField *(const Feld &)> &lookupAnlegen)
{
    // Fields are declared in list order, so the table's field order is the list's order.
    for (const Feld &feld : felder) {
        // The "Dummy" test is case-sensitive. For such names the field comes from the callback,
        // which must return a field, since the lines below use it without checking.
        dbe::TField *field =
            feld.name.endsWith(QLatin1String("Dummy")) ? lookupAnlegen(feld) : tabelle.AddField(feld.name);
        // An empty caption or format leaves the field's own value, so a field without a caption
        // shows its name.
        if (!feld.beschriftung.isEmpty())
            field->SetDisplayLabel(feld.beschriftung);
        if (!feld.format.isEmpty())
            field->SetDisplayFormat(feld.format);
        // Visibility is always set from the entry, so hidden entries are declared but kept out of
        // grids.
        field->SetVisible(feld.sichtbar);
    }
}

} // namespace fleet::feldlisten
