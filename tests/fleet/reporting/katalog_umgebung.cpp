/*
 * Sets up an environment in which the report catalog can run: the kerntest session gets sample
 * rows for the fleet tables, the global data modules and client data are filled, and plain widgets
 * with named QLabel children carry the values the reports read from forms. The constructor runs in
 * a fixed order: data rows first, then DataModule1 and the driver module, client data and field
 * names, then the forms, and last the TReportKatalog on the main form. The destructor tears these
 * down in reverse. MarkenGrid keeps bookmarks of the rows of a dataset matched by field values, as
 * a grid selection.
 */
#include "katalog_umgebung.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QVariant>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/DataModuleFahrer.h"
#include "daten/MandantDaten.h"
#include "dbe/Table.h"
#include "formulare/MandantenFormular.h"
#include "regeln/FeldBezeichnungen.h"

namespace katalogtest {

using kerntest::zeileAnfuegen;

// The grid is a child widget of `form`, so Qt deletes it along with the form. It holds only a
// reference to `daten`, so the dataset must outlive the grid.
MarkenGrid::MarkenGrid(QWidget *form, const char *name, dbe::TDataSet &daten) : QWidget(form), daten_(daten)
{
    // The object name comes from a Latin-1 C string, so lookups of children by name on the form
    // find the grid.
    setObjectName(QString::fromLatin1(name));
}

// Rebuilds the bookmark list from scratch: for each value it locates a row whose `feld` matches
// and stores that row's bookmark. Values that are not found add nothing, and a value given twice
// adds the same bookmark twice.
void MarkenGrid::markieren(const QString &feld, const QStringList &werte)
{
    marken_.clear();
    for (const QString &wert : werte) {
        // Locate moves the cursor, so GetBookmark records the row it found.
        if (daten_.Locate(feld, wert))
            marken_.append(daten_.GetBookmark());
    }
    // Puts the cursor back on the first row, however many searches moved it.
    daten_.First();
}

namespace {

// F is the alias for the shared fleet tables and P the alias for the private ones. datenAnlegen
// picks the alias per table through these.
const QString F = fleet::kAliasFuhrpark;
const QString P = fleet::kAliasFuhrparkPriv;

// The controls of the stand-in forms; a label carries every kind of value the reports read.
const std::map<QString, QStringList> kSteuer = {
    {"HauptFormular",
     {"TLblDErtragMonat",
      "TLblDGefKmMonat",
      "TLblDGesKostenMonat",
      "TLBlDGesKostenProKmMonat",
      "TLblDVerbrauchLiterMonat",
      "TLBLDVerbrauchKostenMonat",
      "TLblDVerbrauchLiterPro100KmMonat",
      "TLblDReparaturKostenMonat",
      "TLblDWartungKostenMonat",
      "TLblDUntersuchungKostenMonat",
      "TLblDReifenKostenMonat",
      "TLblDSonstigeKostenMonat",
      "TLblDSonstige2KostenMonat",
      "TLblDSonstige3KostenMonat",
      "TLblDSonstige4KostenMonat",
      "TLblDPflegeKostenMonat",
      "TLblVerbrauchKostenMonat",
      "TLblReparaturKostenMonat",
      "TLblWartungKostenMonat",
      "TLblUntersuchungKostenMonat",
      "TLblReifenKostenMonat",
      "TLblPflegeKostenMonat",
      "TLblSonstigeKostenMonat",
      "TlblSonstige2KostenMonat",
      "TLblSonstige3KostenMonat",
      "TLblSonstige4KostenMonat",
      "TLblSummeVarKostenMonat",
      "TLblHaftpflichtMonat",
      "TLblKaskoMonat",
      "TLblSteuerMonat",
      "TLblSonstigesMonat",
      "TLblAfaMonat",
      "TLblZinsenMonat",
      "TLblVermSteuerMonat",
      "TLblGewKapSteuerMonat",
      "TLblFahrerKostenMonat",
      "TLblSummeFixKostenMonat",
      "TLblSummeGefKmMonat",
      "TLblSummeGesamtKostenMonat",
      "TLblSummeGesKostenProKm",
      "TLblSummeVerbrauchLiterMonat",
      "TLblSummeVerbrauchPro100Km",
      "LblSummeErtragMonat",
      "LblSummeUeberschussMonat",
      "LblVorausLsEndKmStand",
      "LblFreierTermin1",
      "LblFreierTermin2",
      "LblFreierTermin3",
      "LblFreierTermin4",
      "LblFreierTermin5",
      "LblFreierTermin6",
      "LblFreierTermin7",
      "LblFreierTermin8",
      "LblFreierTermin9",
      "LblFreierTermin10",
      "LblFreierTermin11",
      "LblFreierTermin12",
      "LblFreierTermin13",
      "LblFreierTermin14",
      "LblInspektionTermin",
      "LblKlInspektionTermin",
      "LblGrInspektionTermin",
      "LblVignette1Termin",
      "LblVignette2Termin",
      "LblAuslastung",
      "ComboBoxJahr",
      "CmbBoxMonatsauswertungJahr",
      "CmbBoxMonatsauswertungMonat",
      "CmbBoxDispositionMonat",
      "CmbBoxDispositionJahr",
      "RadioGrpDispoFahrzeuge",
      "RadioGrpDispositionSicht",
      "EditKfzNr",
      "DateTimePckDisposition",
      "DateTimePckDispositionBis"}},
    {"TerminFormular",
     {"TLblTerminart", "LblVorwarnzeitTage", "LblVorwarnzeitKm", "DateTimePckTermine",
      "DateTimePckTermineVon"}},
    {"TerminInfoDlg",
     {"LblTerminInfo", "EditTerminInfoServiceTermin", "CmbBoxTerminInfoUhrzeit", "EditTerminInfoTerminBis",
      "CmbBoxTerminInfoUhrzeitBis", "MemoTerminInfo", "EditTerminInfoFreifeld1", "EditTerminInfoFreifeld2",
      "EditTerminInfoFreifeld3", "EditTerminInfoFreifeld4"}},
    {"TourAuswertungFormular",
     {"TLblSummeTouren", "TLblSummeTourenKm", "LblSummeKosten", "LblSummeErtraege"}},
    {"FuhrparkKostenFormular",
     {"LblSummeFuhrparkGesamtkosten",
      "LBLSummeFuhrparkVerbrauchKosten",
      "LblSummeFuhrparkReparaturKosten",
      "LblSummeFuhrparkWartungKosten",
      "LblSummeFuhrparkUntersuchungKosten",
      "LblSummeFuhrparkReifenKosten",
      "LblSummeFuhrparkPflegeKosten",
      "LblSummeFuhrparkSonstigeKosten",
      "LblSummeFuhrparkSonstige2Kosten",
      "LblSummeFuhrparkSonstige3Kosten",
      "LblSummeFuhrparkSonstige4Kosten",
      "LblSummeFuhrparkErtrag",
      "LblSummeFuhrparkVerbrauchL",
      "LBLSummeFuhrparkGefKm",
      "LblSummeFuhrparkVarkosten",
      "LblSummeFuhrparkFixkosten",
      "LblFilter",
      "RadioGrpSicht",
      "ComboBoxJahr",
      "CmbBoxMonat"}},
    {"AlleFahrzeugeFormular", {"TComboBoxSort"}},
    {"MonatsauswertungAlleFahrzeugeFormular", {"LblAuswertungszeitraum"}},
    {"FahrerStammdatenFormular", {"AnzTouren", "SummeTourenKm", "SummeErtraege"}},
};

} // namespace

// The order matters. The rows must exist before DataModule1 is built and its tables are opened.
// formenAnlegen opens DataModule1 tables. The catalog needs the finished main form.
KatalogUmgebung::KatalogUmgebung() : umgebung_(std::make_unique<kerntest::Umgebung>())
{
    datenAnlegen();
    fleet::DataModule1 = new fleet::TDataModule1(&session());
    fleet::DataModuleFahrerErzeugen();
    // Client data in field order. The empty strings leave those fields blank.
    fleet::MandantDaten = {"Mandant1",
                           "Spedition Kühne & Söhne",
                           "GmbH & Co. KG",
                           "",
                           "Hafenstraße 5",
                           "D",
                           "20457",
                           "Hamburg",
                           "040 123456",
                           "040 123457",
                           "",
                           "www.kuehne-soehne.de",
                           "Hauptsitz",
                           "",
                           ""};
    // The lookup passed in answers every key with an empty string, so the field names come only
    // from FeldBezeichnungenLesen itself.
    fleet::FeldBezeichnungen = fleet::FeldBezeichnungenLesen([](const QString &) { return QString(); });
    formenAnlegen();
    // The catalog gets the main form, so `formen_` must already hold "HauptFormular".
    katalog_ = std::make_unique<reporting::TReportKatalog>(formular(QStringLiteral("HauptFormular")));
}

// Reverse of the construction order. The catalog goes first because it was built on a form. The
// forms go before DataModule1 because the grids hold references to its datasets. The session goes
// last.
KatalogUmgebung::~KatalogUmgebung()
{
    katalog_.reset();
    formen_.clear();
    fleet::DataModuleFahrerFreigeben();
    delete fleet::DataModule1;
    fleet::DataModule1 = nullptr;
    // Last of all, after everything that uses the session is gone.
    umgebung_.reset();
}

void KatalogUmgebung::datenAnlegen()
{
    dbe::TSession &s = session();
    const struct {
        const char *kfzNr, *info, *marke;
    } fahrzeuge[] = {{"B-XY 2024", "Großraumtransporter", "Mercedes-Benz"},
                     {"HH-KA 100", "Sprinter Kühlkoffer", "Mercedes-Benz"},
                     {"M-ÖL 77", "Tankwagen Süd", "MAN"}};
    // Three vehicles. fromUtf8 is used because the literals contain umlauts.
    for (const auto &f : fahrzeuge)
        zeileAnfuegen(s, F, "KfzStamm.db", {"KfzNr", "Info", "KfzMarke"},
                      {QString::fromUtf8(f.kfzNr), QString::fromUtf8(f.info), QString::fromUtf8(f.marke)});
    // Six rows each for tours, variable costs, history and damage. Rows 0 to 3 belong to "B-XY
    // 2024" and rows 4 and 5 to "HH-KA 100".
    for (int i = 0; i < 6; ++i) {
        const QString kfz = i < 4 ? QStringLiteral("B-XY 2024") : QStringLiteral("HH-KA 100");
        // The numbers follow the row index. For i = 2: Tour "T3", AbfahrtKm 10500, AnkunftKm
        // 10750, GefahrenKm 250 (the difference), Ertrag 1236.5.
        zeileAnfuegen(s, F, "KfzTour.db",
                      {"KfzNr", "Datum", "Tour", "FahrerName", "Kostenstelle", "AbfahrtKm", "AnkunftKm",
                       "GefahrenKm", "Ertrag", "Bemerkungen"},
                      {kfz, QDate(2024, 3, i + 1), QStringLiteral("T%1").arg(i + 1),
                       QStringLiteral("Jürgen Müller"), QStringLiteral("Nord"), 10000 + i * 250,
                       10250 + i * 250, 250, 1234.5 + i, QStringLiteral("Lieferung Großhandel Lübeck")});
        // For i = 2: BelegNummer "R-4713", ReparaturKosten 1236.56, and the remark ends in 3.
        zeileAnfuegen(s, F, "KfzVar.db",
                      {"KfzNr", "BelegDatum", "BelegNummer", "ReparaturKosten", "Bemerkungen"},
                      {kfz, QDate(2024, 2, i + 1), QStringLiteral("R-%1").arg(4711 + i), 1234.56 + i,
                       QStringLiteral("Ölwechsel und Bremsbeläge %1").arg(i + 1)});
        zeileAnfuegen(s, F, "KfzHisto.db", {"KfzNr", "Datum", "Info"},
                      {kfz, QDate(2023, 5, i + 1), QStringLiteral("Übergabe an Fahrer %1").arg(i + 1)});
        zeileAnfuegen(s, F, "KfzSchad.db", {"KfzNr", "Datum", "Bearbeitungsnummer"},
                      {kfz, QDate(2023, 6, i + 1), QStringLiteral("S-%1").arg(100 + i)});
    }
    // Two years times two months gives four monthly rows, all for "B-XY 2024". The year 2005
    // matches the value formenAnlegen puts into ComboBoxJahr.
    for (int jahr : {2005, 2006})
        for (int monat = 1; monat <= 2; ++monat)
            zeileAnfuegen(s, F, "KfzMonat.DB", {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText"},
                          {QStringLiteral("B-XY 2024"), jahr, monat,
                           monat == 1 ? QStringLiteral("Januar") : QStringLiteral("Februar")});
    // Each of the three vehicles gets one row in each of these five tables, with only KfzNr set.
    // Four tables go through the private alias and KfzReif through the shared one.
    for (const char *kfz : {"B-XY 2024", "HH-KA 100", "M-ÖL 77"}) {
        const QString k = QString::fromUtf8(kfz);
        zeileAnfuegen(s, P, "KfzVergl.db", {"KfzNr"}, {k});
        zeileAnfuegen(s, P, "Termine.DB", {"KfzNr"}, {k});
        zeileAnfuegen(s, P, "KfzFuKst.db", {"KfzNr"}, {k});
        zeileAnfuegen(s, P, "MoAusPrv.DB", {"KfzNr"}, {k});
        zeileAnfuegen(s, F, "KfzReif.db", {"KfzNr"}, {k});
    }
    // A single dispatch row for "B-XY 2024" spanning four days.
    zeileAnfuegen(s, F, "KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis"},
                  {QStringLiteral("B-XY 2024"), QDate(2024, 4, 2), QDate(2024, 4, 5)});
    // Two drivers. The history row below belongs to the second one.
    zeileAnfuegen(s, F, "KfzFahrer.DB", {"Name"}, {QStringLiteral("Jürgen Müller")});
    zeileAnfuegen(s, F, "KfzFahrer.DB", {"Name"}, {QStringLiteral("Åsa Öberg")});
    zeileAnfuegen(s, F, "KfzFaHis.db", {"Name", "DatumVon", "DatumBis", "Info"},
                  {QStringLiteral("Åsa Öberg"), QDate(2024, 1, 1), QDate(2024, 1, 31),
                   QStringLiteral("Urlaubsvertretung")});
    // One appointment-note row whose name and value both refer to the first vehicle.
    zeileAnfuegen(
        s, F, "KfzTerminInfo.db", {"Kfznr", "TerminName", "TerminWert"},
        {QStringLiteral("B-XY 2024"), QStringLiteral("TTblTermineKfzNr"), QStringLiteral("B-XY 2024")});
}

// Each kSteuer entry becomes a top-level QWidget named after the form. The widget holds one QLabel
// per control name. Combo boxes, radio groups and edits are QLabels too, so setzen and indexSetzen
// can reach all of them the same way.
void KatalogUmgebung::formenAnlegen()
{
    for (const auto &[name, steuer] : kSteuer) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(name);
        // `i` is counted up per label, so the labels get different amounts in German format:
        // 1234.5 × 1 gives "1.234,50" and 1234.5 × 2 gives "2.469,00".
        int i = 0;
        for (const QString &s : steuer) {
            // Amounts as the forms show them, each another.
            auto *l = new QLabel(QLocale(QLocale::German).toString(1234.5 * ++i, 'f', 2), form.get());
            // The object name is how setzen, indexSetzen and the reports find the label.
            l->setObjectName(s);
        }
        // `formen_` owns the form, and the form owns its labels as Qt children.
        formen_[name] = std::move(form);
    }
    // The client form is the program's real form class rather than a label widget, so setzen
    // cannot be used on it.
    formen_[QStringLiteral("MandantenFormular")] = std::make_unique<fleet::TMandantenFormular>();
    // The client form shows the clients while it is open.
    fleet::DataModule1->TblMandanten.Open();
    // So does the due-appointment form its list.
    fleet::DataModule1->TTblTermine.Open();
    // The grids must come after the loop because they need their parent forms. They are bound to
    // the DataModule1 tables that are opened just above.
    termineGrid_ = new MarkenGrid(formular(QStringLiteral("TerminFormular")), "DBGrid1",
                                  fleet::DataModule1->TTblTermine);
    tourenGrid_ = new MarkenGrid(formular(QStringLiteral("TourAuswertungFormular")), "DBGridTourAuswertung",
                                 fleet::DataModule1->TTblTouren);
    // Sets the year to 2005 so it matches the years of the KfzMonat rows.
    setzen("HauptFormular", "ComboBoxJahr", QStringLiteral("2005"));
    setzen("HauptFormular", "CmbBoxMonatsauswertungJahr", QStringLiteral("2024"));
    // These controls are QLabels, so the "itemIndex" value is stored as a dynamic Qt property.
    indexSetzen("HauptFormular", "CmbBoxMonatsauswertungMonat", 2);
    indexSetzen("HauptFormular", "RadioGrpDispoFahrzeuge", 1);
    indexSetzen("HauptFormular", "RadioGrpDispositionSicht", 0);
    indexSetzen("FuhrparkKostenFormular", "RadioGrpSicht", 0);
    setzen("FuhrparkKostenFormular", "LblFilter", QStringLiteral("Gruppe Süd"));
    setzen("AlleFahrzeugeFormular", "TComboBoxSort", QStringLiteral("Gesamtkosten"));
    setzen("MonatsauswertungAlleFahrzeugeFormular", "LblAuswertungszeitraum", QStringLiteral("März 2024"));
    setzen("TerminFormular", "TLblTerminart", QStringLiteral("Fällige Termine"));
    setzen("TerminFormular", "DateTimePckTermine", QStringLiteral("31.03.2024"));
    setzen("TerminFormular", "DateTimePckTermineVon", QStringLiteral("01.03.2024"));
    setzen("TerminInfoDlg", "LblTerminInfo", QStringLiteral("B-XY 2024"));
    setzen("TerminInfoDlg", "EditTerminInfoServiceTermin", QStringLiteral("15.04.2024"));
    setzen("TerminInfoDlg", "MemoTerminInfo",
           QStringLiteral("Bremsen prüfen, Ölwechsel, Wischerblätter tauschen"));
    setzen("HauptFormular", "LblAuslastung", QStringLiteral("Auslastung: 73 %"));
    setzen("HauptFormular", "EditKfzNr", QStringLiteral("B-XY 2024"));
    // Label names paired with their appointment captions, all set on the main form by the loop
    // below.
    const std::pair<const char *, const char *> termine[] = {{"LblInspektionTermin", "Inspektion"},
                                                             {"LblKlInspektionTermin", "Kl. Inspektion"},
                                                             {"LblGrInspektionTermin", "Gr. Inspektion"},
                                                             {"LblVignette1Termin", "Vignette 1"},
                                                             {"LblVignette2Termin", "Vignette 2"}};
    for (const auto &[label, text] : termine)
        setzen("HauptFormular", label, QString::fromUtf8(text));
    setzen("TerminFormular", "LblVorwarnzeitTage", QStringLiteral("30"));
    setzen("TerminFormular", "LblVorwarnzeitKm", QStringLiteral("1.500"));
    // Fills LblFreierTermin1 through LblFreierTermin14, which are exactly the fourteen
    // free-appointment labels in kSteuer. The name is converted to Latin-1 because setzen takes a
    // C string.
    for (int i = 1; i <= 14; ++i)
        setzen("HauptFormular", QStringLiteral("LblFreierTermin%1").arg(i).toLatin1().constData(),
               QStringLiteral("Freier Termin %1").arg(i));
}

// The named form must exist and must have a QLabel child of that name, because the result of
// findChild is used without a check. Every control name in kSteuer is created as a QLabel.
void KatalogUmgebung::setzen(const QString &form, const char *steuer, const QString &text)
{
    formular(form)->findChild<QLabel *>(QString::fromLatin1(steuer))->setText(text);
}

// Finds the child as any QObject. On a QLabel, "itemIndex" is not a declared property, so
// setProperty adds it as a dynamic property that property("itemIndex") reads back.
void KatalogUmgebung::indexSetzen(const QString &form, const char *steuer, int index)
{
    formular(form)->findChild<QObject *>(QString::fromLatin1(steuer))->setProperty("itemIndex", index);
}

} // namespace katalogtest
