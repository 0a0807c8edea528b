/*
 * Imports fuel card files into a staging table, checks the staged rows and books the good ones as
 * variable-cost rows. Importieren empties the staging table, lets the caller pick a file and calls
 * importLauf. importLauf takes the file's base name as the fuel file type, loads that type's
 * settings into Konfiguration and copies every record of the configured record type through
 * zeileStagen; ImportPruefen then marks and counts each staged row. Buchen checks again, locks the
 * vehicle and cost tables and, row by row, books through KostensatzBuchen and raises the odometer
 * through kmStandAnheben. Lookups go through the class's own tables on KfzStamm.db and KfzVar.db
 * in the main table's session rather than through the main window's tables. AktuellerTankdateiTyp
 * and Konfiguration are shared by all steps.
 */
#include "logik/TankImport.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>

#include "daten/Aliase.h"
#include "daten/ControlsFrei.h"
#include "daten/DataModule1.h"
#include "daten/DataModuleImport.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
#include "dbe/textfile/TextTable.h"
#include "regeln/DetailRegeln.h"
#include "ui/Clock.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"

namespace fleet::tank {

namespace {

// The fields a fuel file's schema must offer.
const char *const kTextFelder[] = {"Satzart",
                                   "Kmstand",
                                   "Rechnungsdatum",
                                   "Artikelbezeichnung",
                                   "Warengruppenschluessel",
                                   "Nettowarenwert",
                                   "Umsatzsteuerbetrag",
                                   "Bruttowarenwert",
                                   "Menge",
                                   "Kennzeichen",
                                   "Belegnummer"};

// Field lookup by Latin-1 name, used by the text, flag and set helpers below.
dbe::TField *feld(dbe::TDataSet &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name));
}

QString text(dbe::TDataSet &d, const char *name)
{
    return feld(d, name)->AsString();
}

// A null flag counts as false, so a flag that was never written reads as unset.
bool flagge(dbe::TDataSet &d, const char *name)
{
    const dbe::TField *f = feld(d, name);
    return !f->IsNull() && f->AsBoolean();
}

void setzen(dbe::TDataSet &d, const char *name, const QVariant &wert)
{
    feld(d, name)->SetValue(wert);
}

// Rounds to four decimal places, half away from zero. For example, 1.23456 becomes 12345.6, rounds
// to 12346 and gives 1.2346.
double vierStellen(double wert)
{
    return std::round(wert * 10000) / 10000;
}

// Undoes a pending insert or edit however the step ended.
void abbrechen(dbe::TDataSet &d)
{
    // Only an open insert or edit is cancelled; a browse state is left alone, and an exception
    // from the check or the cancel is swallowed.
    try {
        if (d.State() == dbe::TDataSetState::dsInsert || d.State() == dbe::TDataSetState::dsEdit)
            d.Cancel();
    } catch (const std::exception &) {
        // Nothing pending is left to undo.
    }
}

} // namespace

// Both lookup tables share the main vehicle table's session and point at the fleet alias; they are
// opened only when needed.
TankImport::TankImport(TDataModuleImport &imp, TDataModule1 &dm)
    : imp_(imp), dm_(dm), fahrzeuge_(&dm.TTblMain.Session()), kosten_(&dm.TTblMain.Session())
{
    fahrzeuge_.SetDatabaseName(kAliasFuhrpark);
    fahrzeuge_.SetTableName(QStringLiteral("KfzStamm.db"));
    kosten_.SetDatabaseName(kAliasFuhrpark);
    kosten_.SetTableName(QStringLiteral("KfzVar.db"));
}

void TankImport::Aktivieren()
{
    // An empty staging table leaves the shown fuel file type as it is; otherwise the type stored
    // in the general settings is read and shown.
    if (!imp_.TTblImport.Active())
        imp_.TTblImport.Open();
    if (imp_.TTblImport.IsEmpty())
        return;
    dbe::TTable &einstellungen = dm_.TTblEinstellungenAllgem;
    if (!einstellungen.Active())
        einstellungen.Open();
    AktuellerTankdateiTyp = einstellungen.FieldByName(QStringLiteral("TankDateiTyp"))->AsString();
    TypAnzeigen(AktuellerTankdateiTyp);
}

bool TankImport::TankdateiKonfigLaden()
{
    TankdateiKonfiguration &k = Konfiguration;
    // Cleared first, so a missing table, a read error or no row of this type leaves Satzart empty
    // and the load reports false.
    k.Satzart.clear();
    k.Datumsformat.clear();
    k.NettoKostenZuordnen = false;
    dbe::TTable konfig(&dm_.TTblMain.Session());
    konfig.SetDatabaseName(kAliasFuhrpark);
    konfig.SetTableName(QStringLiteral("TKonfig.DB"));
    try {
        konfig.Open();
        for (konfig.First(); !konfig.Eof(); konfig.Next()) {
            // The stored type is upper-cased before the comparison, while AktuellerTankdateiTyp is
            // compared as it stands; the first matching row wins.
            if (text(konfig, "TankdateiTyp").toUpper() != AktuellerTankdateiTyp)
                continue;
            k.Satzart = text(konfig, "Satzart");
            k.Datumsformat = text(konfig, "Datumsformat");
            k.NettoKostenZuordnen = flagge(konfig, "NettoKostenZuordnen");
            // Warengruppe1 to WarengruppeN and Varkosten1 to VarkostenN, with N = kWarengruppen,
            // are read pairwise into the two arrays by index.
            for (int i = 0; i < kWarengruppen; ++i) {
                k.Warengruppe[i] = konfig.FieldByName(QStringLiteral("Warengruppe%1").arg(i + 1))->AsString();
                k.Varkosten[i] = konfig.FieldByName(QStringLiteral("Varkosten%1").arg(i + 1))->AsInteger();
            }
            break;
        }
    } catch (const std::exception &) {
        // An unreadable configuration counts as missing below.
    }
    return !k.Satzart.isEmpty();
}

bool TankImport::KonfigSatzSuchen()
{
    // Moves the import module's own configuration table to the row of the current type; true when
    // such a row exists.
    return imp_.TTblKonfig.Locate(QStringLiteral("TankdateiTyp"), AktuellerTankdateiTyp, 0);
}

QString TankImport::KennzeichenSuchen(const QString &kennzeichen)
{
    if (!fahrzeuge_.Active())
        fahrzeuge_.Open();
    // Each variant is tried in the order KennzeichenVarianten returns. A found key must also equal
    // KfzNr exactly; the first such variant is returned as the vehicle number, and an empty string
    // when none matches.
    for (const QString &v : KennzeichenVarianten(kennzeichen))
        if (fahrzeuge_.FindKey({v}) && text(fahrzeuge_, "KfzNr") == v)
            return v;
    return QString();
}

bool TankImport::ImportPruefen(PruefZaehler &z)
{
    // Counters start from zero. Each staged row is checked afresh, and its Fehlerhaft,
    // KennzNichtGefunden and NichtZugeordnet flags are rewritten.
    z = PruefZaehler();
    bool ergebnis = true;
    dbe::TTable &staging = imp_.TTblImport;
    ui::HourglassScope sanduhr;
    ControlsFrei frei(staging);
    kosten_.Open();
    try {
        for (staging.First(); !staging.Eof(); staging.Next()) {
            staging.Edit();
            setzen(staging, "Fehlerhaft", false);
            const QString kfz = KennzeichenSuchen(text(staging, "Kennzeichen"));
            setzen(staging, "KennzNichtGefunden", kfz.isEmpty());
            // A plate with no vehicle counts red and a product group with category 0 counts grey.
            // Both make the result false, but the row is still checked further.
            if (kfz.isEmpty()) {
                ++z.Rot;
                ergebnis = false;
            }
            const int kategorie = WarengruppeZuordnen(Konfiguration, text(staging, "Warengruppenschluessel"));
            setzen(staging, "NichtZugeordnet", kategorie == 0);
            if (kategorie == 0) {
                ++z.Grau;
                ergebnis = false;
            }
            const dbe::TField *datum = feld(staging, "Rechnungsdatum");
            // A row is faulty without a real invoice date, with category 1 and a missing or
            // non-positive quantity, or with a zero amount in the column the configuration books
            // (net or gross).
            bool fehler = datum->IsNull() || datum->AsDateTime() == MarkerDatum();
            const dbe::TField *menge = feld(staging, "Menge");
            // The form !(x > 0) also treats a NaN quantity as faulty.
            if (kategorie == 1 && (menge->IsNull() || !(menge->AsFloat() > 0)))
                fehler = true;
            if (feld(staging, Konfiguration.NettoKostenZuordnen ? "Netto" : "Brutto")->AsFloat() == 0)
                fehler = true;
            if (fehler) {
                setzen(staging, "Fehlerhaft", true);
                ergebnis = false;
            } else if (!kfz.isEmpty() && kategorie != 0) {
                const bool vorhanden = kosten_.FindKey({kfz, datum->Value(), text(staging, "Belegnummer")});
                const bool nichtBuchbar = vorhanden && !flagge(staging, "Gebucht");
                setzen(staging, "NichtBuchbar", nichtBuchbar);
                if (nichtBuchbar)
                    ++z.Tuerkis;
            }
            // Yellow counts every faulty row, whatever else was counted for it.
            if (fehler)
                ++z.Gelb;
            staging.Post();
        }
    } catch (...) {
        // On any exception the pending edit is cancelled and kosten_ is closed before the rethrow.
        abbrechen(staging);
        kosten_.Close();
        throw;
    }
    kosten_.Close();
    return ergebnis;
}

void TankImport::TankdateiTypMerken()
{
    try {
        // A failure to store the type only warns; the import goes on.
        EinstellungSpeichern(dm_.TTblEinstellungenAllgem, QStringLiteral("TankDateiTyp"),
                             AktuellerTankdateiTyp);
    } catch (const std::exception &) {
        ui::messages().warning(QStringLiteral("Tankdateityp konnte nicht dauerhaft gespeichert werden"));
    }
}

void TankImport::Importieren(const std::function<std::optional<QString>()> &dateiWaehlen)
{
    if (!ui::messages().question(QStringLiteral("Möchten Sie die Tankdaten jetzt importieren")))
        return;
    // Counters are reset only after the user agrees; a staging table that cannot be emptied stops
    // the import before any file is chosen.
    Importiert = 0;
    NichtGespeichert = 0;
    if (!TabelleLeeren(imp_.TTblImport)) {
        ui::messages().error(QStringLiteral(
            "Die Import-Tabelle konnte nicht geleert werden - der Tankdaten-Import wird abgebrochen"));
        return;
    }
    // The shown type is cleared while no file is loaded; a cancelled choice (empty optional)
    // leaves the staging table empty.
    TypAnzeigen(QString());
    const std::optional<QString> pfad = dateiWaehlen();
    if (!pfad)
        return;
    if (!importLauf(*pfad))
        return;
    PruefZaehler z;
    {
        // The check after the loop: back on the vehicle the user stood on.
        const QString vorher = dm_.TTblMain.Active() && !dm_.TTblMain.IsEmpty()
                                   ? dm_.TTblMain.FieldByName(QStringLiteral("KfzNr"))->AsString()
                                   : QString();
        // The check's return value is not used here; its counters feed the legend and the message.
        ImportPruefen(z);
        if (!vorher.isEmpty())
            dm_.TTblMain.Locate(QStringLiteral("KfzNr"), vorher, 0);
    }
    LegendeZeigen(z.irgendeiner());
    ui::messages().information(ImportMeldung(Importiert, z, NichtGespeichert));
}

bool TankImport::importLauf(const QString &pfad)
{
    // The chosen file's folder becomes the text table's database and the file name its table. The
    // upper-cased base name is the fuel file type, so a file abc.txt is handled as type ABC, and
    // the error names abc.SCH as the schema it needs.
    const QFileInfo datei(pfad);
    const QString verzeichnis = QDir::toNativeSeparators(datei.absolutePath()) + QDir::separator();
    const QString tabelle = datei.fileName();
    const QString basis = datei.completeBaseName();
    dbe::TTable &disk = imp_.TTblTankDisk;
    disk.Close();
    disk.SetDatabaseName(datei.absolutePath());
    disk.SetTableName(tabelle);
    AktuellerTankdateiTyp = basis.toUpper();
    // The configuration is checked before the schema, so an unknown type fails first; the type is
    // shown and stored only after both checks pass.
    if (!TankdateiKonfigLaden()) {
        ui::messages().error(
            QStringLiteral("Die Steuerdaten für den Tankdatei-Typ ") + basis +
            QStringLiteral(" konnten nicht gelesen werden - der Tankdaten-Import wird abgebrochen"));
        return false;
    }
    const QString schema = dbe::textfile::TextTable::findSchemaFile(datei.absolutePath(), tabelle);
    if (schema.isEmpty()) {
        ui::messages().error(
            QStringLiteral("Die füe den Import der Tankdatei ") + tabelle +
            QStringLiteral(" notwendige Schema-Datei ") + basis + QStringLiteral(".SCH") +
            QStringLiteral(" ist nicht im Import-Verzeichnis: ") + verzeichnis +
            QStringLiteral(
                "\r\rTIP: Vor einem erneuten Versuch kopieren Sie die notwendige Schema-Datei aus dem "
                "MORVIK Lager Datenbankverzeichnis \"Datenbk\" in das oben genannte Import-Verzeichnis"));
        return false;
    }
    TypAnzeigen(AktuellerTankdateiTyp);
    TankdateiTypMerken();
    try {
        disk.Open();
    } catch (const std::exception &) {
        ui::messages().error(QStringLiteral("Importdatei nicht gefunden - ") + verzeichnis + tabelle +
                             QStringLiteral(" - Importvorgang abgebrochen.."));
        return false;
    }
    // Every field of kTextFelder must exist in the schema; the first missing one closes the file
    // and stops the import with its name.
    for (const char *name : kTextFelder) {
        if (!disk.FindField(QString::fromLatin1(name))) {
            disk.Close();
            ui::messages().error(QStringLiteral("Das Feld \"") + QString::fromLatin1(name) +
                                 QStringLiteral("\" fehlt in der Schema-Datei ") +
                                 QFileInfo(schema).fileName() +
                                 QStringLiteral(" - der Tankdaten-Import wird abgebrochen"));
            return false;
        }
    }
    ui::HourglassScope sanduhr;
    ControlsFrei frei(imp_.TTblImport);
    try {
        // Only records whose Satzart equals the configured one, compared case-sensitively, are
        // staged; other record types are skipped.
        for (disk.First(); !disk.Eof(); disk.Next())
            if (text(disk, "Satzart") == Konfiguration.Satzart)
                zeileStagen();
    } catch (...) {
        // Rows staged so far stay in the staging table when an exception closes the file and is
        // rethrown.
        disk.Close();
        throw;
    }
    disk.Close();
    return true;
}

void TankImport::zeileStagen()
{
    dbe::TTable &disk = imp_.TTblTankDisk;
    dbe::TTable &staging = imp_.TTblImport;
    try {
        // Appends one staged row from the text table's current record.
        staging.Append();
        setzen(staging, "Kennzeichen", text(disk, "Kennzeichen"));
        feld(staging, "Rechnungsdatum")
            ->SetAsDateTime(TankDatumLesen(text(disk, "Rechnungsdatum"), Konfiguration.Datumsformat));
        setzen(staging, "Belegnummer", text(disk, "Belegnummer"));
        setzen(staging, "KmStand", KmStandLesen(text(disk, "Kmstand")));
        setzen(staging, "Warenbezeichnung", text(disk, "Artikelbezeichnung"));
        setzen(staging, "Warengruppenschluessel", text(disk, "Warengruppenschluessel"));
        // The quantity is stored unrounded, while the three amounts are rounded to four decimals.
        setzen(staging, "Menge", BetragLesen(text(disk, "Menge")));
        setzen(staging, "Netto", vierStellen(BetragLesen(text(disk, "Nettowarenwert"))));
        setzen(staging, "Umsatzsteuerbetrag", vierStellen(BetragLesen(text(disk, "Umsatzsteuerbetrag"))));
        setzen(staging, "Brutto", vierStellen(BetragLesen(text(disk, "Bruttowarenwert"))));
        // Bemerkungen gets the article text as well as Warenbezeichnung.
        setzen(staging, "Bemerkungen", text(disk, "Artikelbezeichnung"));
        feld(staging, "Importdatum")->SetAsDateTime(ui::now());
        // All five status flags start as an explicit false.
        for (const char *f :
             {"KennzNichtGefunden", "NichtZugeordnet", "Fehlerhaft", "Gebucht", "NichtBuchbar"})
            setzen(staging, f, false);
        staging.Post();
        // Importiert counts only rows that were posted.
        ++Importiert;
    } catch (const std::exception &) {
        // Counted and told in the result message.
        abbrechen(staging);
        // The import continues with the next record after a failing one.
        ++NichtGespeichert;
    }
}

bool TankImport::KostensatzBuchen(const QString &kfzNr, int kategorie)
{
    dbe::TTable &staging = imp_.TTblImport;
    dbe::TTable &kosten = dm_.TTblVarKosten;
    // Works on the staged row the staging cursor stands on; the date and document number come from
    // it.
    const QVariant datum = feld(staging, "Rechnungsdatum")->Value();
    const QString beleg = text(staging, "Belegnummer");
    // The document number that is still free: as delivered, else with a letter.
    QString nummer;
    // kosten_ is opened only if it is closed, and only then closed again, so a caller that keeps
    // it open, as Buchen does, finds it still open.
    const bool offen = kosten_.Active();
    if (!offen)
        kosten_.Open();
    // Candidates are the document number itself, then ten suffixed forms /A to /J; if "4711" is
    // taken for this vehicle and date, "4711/A" is tried next. The walk stops once a candidate is
    // longer than the BelegNummer field, since later ones are just as long; no free candidate
    // means false.
    for (int n = 0; n <= 10 && nummer.isEmpty(); ++n) {
        const QString kandidat = n == 0 ? beleg : beleg + QLatin1Char('/') + QChar(QLatin1Char('A' + n - 1));
        if (kandidat.size() > kosten_.FieldByName(QStringLiteral("BelegNummer"))->Size())
            break;
        if (!kosten_.FindKey({kfzNr, datum, kandidat}))
            nummer = kandidat;
    }
    if (!offen)
        kosten_.Close();
    if (nummer.isEmpty())
        return false;
    try {
        // The row goes into the data module's cost table, not into kosten_.
        kosten.Append();
        kosten.FieldByName(QStringLiteral("KfzNr"))->SetAsString(kfzNr);
        kosten.FieldByName(QStringLiteral("BelegDatum"))->SetValue(datum);
        kosten.FieldByName(QStringLiteral("Belegnummer"))->SetAsString(nummer);
        kosten.FieldByName(QStringLiteral("Personalnummer"))->SetAsString(text(staging, "Personalnummer"));
        kosten.FieldByName(QStringLiteral("Bemerkungen"))->SetAsString(text(staging, "Bemerkungen"));
        kosten.FieldByName(QStringLiteral("Mwst"))->SetValue(feld(staging, "KmStand")->Value());
        // BetragsFeld picks the amount column for the category, and the amount is the net or gross
        // value depending on NettoKostenZuordnen. Category 1 also records the quantity as litres.
        kosten.FieldByName(BetragsFeld(kategorie))
            ->SetValue(feld(staging, Konfiguration.NettoKostenZuordnen ? "Netto" : "Brutto")->Value());
        if (kategorie == 1)
            kosten.FieldByName(QStringLiteral("Benzin/Liter"))->SetValue(feld(staging, "Menge")->Value());
        // Set before Post, so it holds this row's reading while the post runs.
        ImportKmStand = feld(staging, "KmStand")->AsInteger();
        kosten.Post();
        return true;
    } catch (const std::exception &) {
        // Any failure cancels the append and returns false, which Buchen counts as a failed
        // booking.
        abbrechen(kosten);
        return false;
    }
}

void TankImport::kmStandAnheben(const QString &kfzNr, int km)
{
    dbe::TTable &haupt = dm_.TTblMain;
    // When the main table has a pending insert or edit of this very vehicle, the reading goes into
    // that open record and is not posted here; otherwise the class's own vehicle table is searched
    // and edited.
    const bool offen =
        haupt.State() == dbe::TDataSetState::dsEdit || haupt.State() == dbe::TDataSetState::dsInsert;
    // A pending edit of that vehicle in the main window takes the reading.
    dbe::TTable &ziel = offen && text(haupt, "KfzNr") == kfzNr ? haupt : fahrzeuge_;
    try {
        // Vehicle numbers not found are skipped.
        if (&ziel == &fahrzeuge_ && !fahrzeuge_.FindKey({kfzNr}))
            return;
        dbe::TField *stand = feld(ziel, "KfzKmStand");
        // The reading is only raised, never lowered. The stored value is rounded to whole km, so
        // 12000.4 stored against 12000 imported changes nothing, while 12001 replaces it.
        if (std::llround(stand->AsFloat()) >= km)
            return;
        if (&ziel == &haupt) {
            stand->SetValue(km);
            return;
        }
        fahrzeuge_.Edit();
        stand->SetValue(km);
        fahrzeuge_.Post();
    } catch (const std::exception &) {
        // Errors are swallowed; only the own table's pending edit is cancelled, and a pending
        // main-window edit is left as it is.
        if (&ziel == &fahrzeuge_)
            abbrechen(fahrzeuge_);
    }
}

void TankImport::Buchen()
{
    dbe::TTable &staging = imp_.TTblImport;
    // A closed or empty staging table only gets a message.
    if (!staging.Active() || staging.IsEmpty()) {
        ui::messages().information(QStringLiteral("Es befinden sich keine Tankdaten in der Tabelle.."));
        return;
    }
    // The configuration is reloaded for the current type; its return value is not checked.
    TankdateiKonfigLaden();
    dbe::TTable &haupt = dm_.TTblMain;
    const QString vorher = haupt.Active() && !haupt.IsEmpty() ? text(haupt, "KfzNr") : QString();
    PruefZaehler z;
    // The message shows only when the check found red, grey or yellow rows; the user then decides
    // whether to book anyway.
    if (!ImportPruefen(z))
        ui::messages().information(PruefMeldung(z));
    LegendeZeigen(z.irgendeiner());
    if (!ui::messages().question(QStringLiteral("Möchten Sie die Tankdaten jetzt buchen")))
        return;
    dbe::TTable &kosten = dm_.TTblVarKosten;
    // Vehicles are locked first; if that fails, the costs are not tried, and either failure
    // unlocks both before giving up.
    if (!TabelleSperren(haupt) || !TabelleSperren(kosten)) {
        TabelleEntsperren(haupt);
        TabelleEntsperren(kosten);
        ui::messages().information(QStringLiteral(
            "Dateien konnten nicht gesperrt werden - vermutlich werden Sie von anderen Anwendern "
            "benutzt. Versuchen sie es noch einmal.."));
        return;
    }
    Gebucht = 0;
    BuchenFehlgeschlagen = 0;
    // ImportBuchungslauf stays true for the whole run and ImportSatzBuchen only around each
    // KostensatzBuchen call; aufraeumen resets both.
    ImportBuchungslauf = true;
    // Runs at the normal end and before any exception is rethrown. It unlocks, re-enables
    // controls, refreshes the vehicle table back onto the remembered vehicle, closes the own
    // lookup tables and reports the booked and failed counts.
    auto aufraeumen = [&] {
        TabelleEntsperren(haupt);
        TabelleEntsperren(kosten);
        staging.EnableControls();
        try {
            haupt.Refresh();
            if (!vorher.isEmpty())
                haupt.Locate(QStringLiteral("KfzNr"), vorher, 0);
        } catch (const std::exception &) {
            // The vehicle may be gone meanwhile; the table stays where it is.
        }
        haupt.EnableControls();
        ImportBuchungslauf = false;
        ImportSatzBuchen = false;
        fahrzeuge_.Close();
        kosten_.Close();
        ui::messages().information(BuchungsMeldung(Gebucht, BuchenFehlgeschlagen));
    };
    staging.DisableControls();
    haupt.DisableControls();
    try {
        kosten_.Open();
        for (staging.First(); !staging.Eof(); staging.Next()) {
            // Rows already booked, faulty or not bookable are skipped without being counted.
            if (flagge(staging, "Gebucht") || flagge(staging, "Fehlerhaft") ||
                flagge(staging, "NichtBuchbar"))
                continue;
            const QString kfz = KennzeichenSuchen(text(staging, "Kennzeichen"));
            // A plate unknown at booking time is marked and skipped; it is not counted as a failed
            // booking.
            if (kfz.isEmpty()) {
                staging.Edit();
                setzen(staging, "KennzNichtGefunden", true);
                staging.Post();
                continue;
            }
            const int kategorie = WarengruppeZuordnen(Konfiguration, text(staging, "Warengruppenschluessel"));
            // Only categories 1 to 10 are booked; other rows are skipped silently.
            if (kategorie <= 0 || kategorie > 10)
                continue;
            ImportSatzBuchen = true;
            const bool ok = KostensatzBuchen(kfz, kategorie);
            ImportSatzBuchen = false;
            if (!ok) {
                ++BuchenFehlgeschlagen;
                continue;
            }
            // After a successful booking the odometer is raised, the row's status flags are
            // cleared and Gebucht is set, so a later run skips the row.
            kmStandAnheben(kfz, feld(staging, "KmStand")->AsInteger());
            ++Gebucht;
            staging.Edit();
            for (const char *f : {"KennzNichtGefunden", "NichtZugeordnet", "Fehlerhaft", "NichtBuchbar"})
                setzen(staging, f, false);
            setzen(staging, "Gebucht", true);
            staging.Post();
        }
    } catch (...) {
        // A pending staging edit is cancelled before cleanup and rethrow; cost rows posted earlier
        // stay booked.
        abbrechen(staging);
        aufraeumen();
        throw;
    }
    aufraeumen();
}

} // namespace fleet::tank
